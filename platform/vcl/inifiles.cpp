// The profile-file class.
#include "platform/vcl/inifiles.h"

#include <vector>

#include "platform/core/profile.h"

namespace vcl {

// The profile call copies at most the buffer's size, so longer values come back cut short; n is
// the count of characters it copied, so the result holds no terminating null.
AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                const AnsiString& defaultValue) const {
  std::vector<char> buffer(2048);
  win::DWORD n =
      win::GetPrivateProfileString(section.c_str(), ident.c_str(), defaultValue.c_str(), buffer.data(),
                                   static_cast<win::DWORD>(buffer.size()), FileName.c_str());
  return AnsiString(buffer.data(), n);
}

std::int32_t TIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident,
                                   std::int32_t defaultValue) const {
  // A missing key reads as the empty string, which fails to parse and so yields defaultValue, as
  // does text that is not a number; "$1F" and "0x1F" both read as 31.
  return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

bool TIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue) const {
  // Any non-zero integer reads as true, so "2" or "$FF" gives true; a missing or non-numeric key
  // falls back to the default through ReadInteger.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  if (!win::WritePrivateProfileString(section.c_str(), ident.c_str(), value.c_str(), FileName.c_str())) {
    throw Exception(Format("Unable to write to %s", FileName));
  }
}

void TIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, std::int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(const AnsiString& section) const {
  // With a null key name the call returns the section's key names; only whether any character came
  // back is tested, so a small buffer is enough.
  char buffer[16] = {};
  return win::GetPrivateProfileString(section.c_str(), nullptr, "", buffer, sizeof buffer, FileName.c_str()) >
         0;
}

void TIniFile::EraseSection(const AnsiString& section) {
  // A null key name removes the whole section; unlike WriteString, the result is not checked, so
  // nothing is raised.
  win::WritePrivateProfileString(section.c_str(), nullptr, nullptr, FileName.c_str());
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  win::WritePrivateProfileString(section.c_str(), ident.c_str(), nullptr, FileName.c_str());
}

}  // namespace vcl
