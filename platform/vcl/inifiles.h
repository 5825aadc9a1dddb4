// The profile-file class over the profile functions: a name without a directory is the Windows
// folder's file, as those functions look it up.
#pragma once
#include <cstdint>

#include "platform/vcl/classes.h"

namespace vcl {

class TIniFile : public TObject {
 public:
  explicit TIniFile(AnsiString fileName) : FileName(std::move(fileName)) {}

  AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                        const AnsiString& defaultValue) const;
  // Decimal, "$" or "0x" hexadecimal; anything else (or no key) gives the default.
  std::int32_t ReadInteger(const AnsiString& section, const AnsiString& ident,
                           std::int32_t defaultValue) const;
  bool ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue) const;
  // A failed write raises Exception ("Unable to write to <file>").
  void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
  void WriteInteger(const AnsiString& section, const AnsiString& ident, std::int32_t value);
  void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);
  bool SectionExists(const AnsiString& section) const;
  void EraseSection(const AnsiString& section);
  void DeleteKey(const AnsiString& section, const AnsiString& ident);

  const AnsiString FileName;
};

}  // namespace vcl
