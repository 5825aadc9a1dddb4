// Reader of setup.ini: five passes over the file, one per section, each reading on to the end of
// the file, with the limits of the install tables applied by ending a pass.
#include "installers/setup/setup_ini.h"

#include <climits>
#include <memory>

#include "platform/core/files.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"

namespace setup {
namespace {

// First occurrence of `needle` starting at a character boundary of `text` (never inside a
// double-byte character).
std::size_t FindText(std::string_view text, std::string_view needle) {
  if (needle.empty()) return 0;
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
    if (text.compare(i, needle.size(), needle) == 0) return i;
    if (hako::sjis::IsLead(static_cast<unsigned char>(text[i]))) ++i;
  }
  return std::string_view::npos;
}

// The file as the text-mode runtime gives it: a carriage return before a line feed dropped, and
// the text ending at a Ctrl-Z (the end mark DOS editors leave).
class TextFile {
 public:
  explicit TextFile(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    text_.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
      text_ += bytes[i];
    }
  }
  void Rewind() {
    pos_ = 0;
    line_ = 1;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  int Line() const { return line_; }
  // The following piece of a line: at most `limit` bytes, up to and including a line feed. Like
  // the C string it lands in, it ends at a zero byte.
  std::string_view ReadPiece(std::size_t limit) {
    std::size_t start = pos_;
    while (pos_ < text_.size() && pos_ - start < limit) {
      if (text_[pos_++] == '\n') {
        ++line_;
        break;
      }
    }
    std::string_view piece(text_.data() + start, pos_ - start);
    return piece.substr(0, piece.find('\0'));
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// 0 when the header was found; the file then stands after the piece that holds it.
int FindSection(TextFile& file, std::string_view header) {
  file.Rewind();
  while (!file.AtEnd()) {
    if (FindText(file.ReadPiece(255), header) != std::string_view::npos) return 0;
  }
  return 1;
}

// The value cut at its first ';' and first line feed, trailing white space removed.
void CutComment(std::string& text) {
  std::size_t cut = text.find_first_of(";\n");  // neither can be a trail byte
  if (cut != std::string::npos) text.resize(cut);
  while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r')))
    text.pop_back();
}

int GetKeyValue(std::string_view line, std::string_view key, std::string& value) {
  std::size_t at = FindText(line, key);
  if (at == std::string_view::npos) return 1;
  std::size_t semicolon = line.find(';');
  if (semicolon < at) return 1;
  value.assign(line.substr(at + key.size()));
  CutComment(value);
  return 0;
}

// Fields between commas; runs of commas and commas at either end give no empty fields.
std::vector<std::string> SplitCommaList(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    if (comma > start) fields.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return fields;
}

std::string Field(const std::vector<std::string>& fields, std::size_t k) {
  return k < fields.size() ? fields[k] : std::string();
}

// Leading white space skipped, an optional sign, digits up to the first other character.
int ParseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

void AddError(SetupTables& t, int line, std::string message) {
  t.Errors.push_back({line, std::move(message)});
}

// A folder the installer may make or write into: empty (refused when used), or one of the folder
// macros followed by nothing or by a backslash and a relative path of plain names.
bool IsInstallFolder(std::string_view value) {
  if (value.empty()) return true;
  for (std::string_view macro : {"%AppDir%", "%WinDir%", "%SysDir%"}) {
    if (!value.starts_with(macro)) continue;
    std::string_view rest = value.substr(macro.size());
    if (rest.empty()) return true;
    if (rest[0] != '\\') return false;
    rest.remove_prefix(1);
    return rest.empty() || hako::safepath::CheckRelativePath(rest) == hako::safepath::Status::Ok;
  }
  return false;
}

void ReadSettingPass(TextFile& file, SetupTables& t) {
  static constexpr std::string_view kStartKeys[5] = {
      "StartMsg1=", "StartMsg2=", "StartMsg3=", "StartMsg4=", "StartMsg5="};
  SetupSettings& s = t.Settings;
  std::string value;
  while (!file.AtEnd()) {
    int lineNumber = file.Line();
    std::string_view line = file.ReadPiece(1023);
    if (GetKeyValue(line, "Title=", value) == 0) {
      s.Title = value;
    } else if (GetKeyValue(line, "DefDir=", value) == 0) {
      if (s.AppDir.size() + 1 + value.size() > kMaxAppDirLength) {
        AddError(t, lineNumber,
                 "DefDir=: the application folder would be longer than " + std::to_string(kMaxAppDirLength) +
                     " characters");
        continue;
      }
      s.DefDir = value;
      s.AppDir += "\\" + value;
    } else {
      for (int n = 0; n < 5; ++n) {
        if (GetKeyValue(line, kStartKeys[n], value) == 0) {
          s.StartMsg[n] = value;
          break;
        }
      }
    }
  }
}

void ReadFilesPass(TextFile& file, SetupTables& t) {
  int current = 0;
  std::string copyDir;
  std::string value;
  while (!file.AtEnd()) {
    int lineNumber = file.Line();
    std::string_view line = file.ReadPiece(1023);
    if (GetKeyValue(line, "Disk=", value) == 0) {
      std::vector<std::string> fields = SplitCommaList(value);
      std::string check = Field(fields, 1);
      if (!check.empty() && hako::safepath::CheckRelativePath(check) != hako::safepath::Status::Ok) {
        AddError(t, lineNumber, "Disk=: the check file must lie inside the setup medium: " + check);
        continue;
      }
      DiskRecord& d = t.Disks[t.Settings.DiskCount];
      d.Number = ParseNumber(Field(fields, 0));
      d.FileCount = 0;
      d.CheckFile = check;
      d.Label = Field(fields, 2);
      current = t.Settings.DiskCount;
      if (++t.Settings.DiskCount >= kMaxDisks) return;
    } else if (GetKeyValue(line, "CopyDir=", value) == 0) {
      if (!IsInstallFolder(value)) {
        AddError(t, lineNumber, "CopyDir=: the folder must lie in %AppDir%, %WinDir% or %SysDir%: " + value);
        continue;
      }
      copyDir = value;
    } else if (GetKeyValue(line, "File=", value) == 0) {
      std::vector<std::string> fields = SplitCommaList(value);
      std::string source = Field(fields, 0);
      std::string dest = Field(fields, 1);
      if (hako::safepath::CheckRelativePath(source) != hako::safepath::Status::Ok) {
        AddError(t, lineNumber, "File=: the source must lie inside the setup medium: " + source);
        continue;
      }
      if (hako::safepath::CheckFileName(dest) != hako::safepath::Status::Ok) {
        AddError(t, lineNumber, "File=: the destination must be a plain file name: " + dest);
        continue;
      }
      DiskRecord& d = t.Disks[current];
      FileEntry& f = d.Files[d.FileCount];
      f.CopyDir = copyDir;
      f.Source = source;
      f.Dest = dest;
      if (++d.FileCount >= kMaxFiles) return;
    }
  }
}

void ReadMakeDirPass(TextFile& file, SetupTables& t) {
  std::string value;
  while (!file.AtEnd()) {
    int lineNumber = file.Line();
    if (GetKeyValue(file.ReadPiece(1023), "MakeDir=", value) == 0) {
      if (!IsInstallFolder(value)) {
        AddError(t, lineNumber, "MakeDir=: the folder must lie in %AppDir%, %WinDir% or %SysDir%: " + value);
        continue;
      }
      t.MakeDir[t.MakeDirCount] = value;
      if (++t.MakeDirCount >= kMaxMakeDirs) return;
    }
  }
}

void ReadProgManPass(TextFile& file, SetupTables& t) {
  int current = 0;
  std::string value;
  while (!file.AtEnd()) {
    std::string_view line = file.ReadPiece(1023);
    if (GetKeyValue(line, "MakeGroup=", value) == 0) {
      GroupRecord& g = t.Groups[t.Settings.GroupCount];
      g.ItemCount = 0;
      g.Name = value;
      current = t.Settings.GroupCount;
      if (++t.Settings.GroupCount >= kMaxGroups) return;
    } else if (GetKeyValue(line, "MakeItem=", value) == 0) {
      std::vector<std::string> fields = SplitCommaList(value);
      GroupRecord& g = t.Groups[current];
      g.ItemName[g.ItemCount] = Field(fields, 0);
      g.Command[g.ItemCount] = Field(fields, 1);
      if (++g.ItemCount >= kMaxItems) return;
    }
  }
}

void ReadInstallDonePass(TextFile& file, SetupTables& t) {
  std::string value;
  while (!file.AtEnd()) {
    if (GetKeyValue(file.ReadPiece(1023), "AppExec=", value) == 0) {
      t.AppExec[t.AppExecCount] = value;
      if (++t.AppExecCount >= kMaxAppExecs) return;
    }
  }
}

}  // namespace

SetupTables& Tables() {
  static const std::unique_ptr<SetupTables> tables = std::make_unique<SetupTables>();
  return *tables;
}

int ReadSetupIniText(std::string_view content, SetupTables& t, std::string_view name) {
  t.Settings.DiskCount = 0;
  t.Settings.GroupCount = 0;
  t.MakeDirCount = 0;
  t.AppExecCount = 0;
  // Lines before the first Disk= or MakeGroup= land in record 0; a count left by an earlier read
  // must not carry over into this one.
  for (DiskRecord& d : t.Disks) d.FileCount = 0;
  for (GroupRecord& g : t.Groups) g.ItemCount = 0;
  t.Errors.clear();
  t.Failure.clear();
  const auto fail = [&](std::string why) {
    t.Failure = std::string(name) + " " + why;
    return 1;
  };
  TextFile file(content);
  if (file.AtEnd()) return fail("is empty");
  if (FindSection(file, "[Setting]") != 0) return fail("has no [Setting] section");
  ReadSettingPass(file, t);
  if (FindSection(file, "[Files]") != 0) return fail("has no [Files] section");
  ReadFilesPass(file, t);
  if (FindSection(file, "[MakeDir]") == 0) ReadMakeDirPass(file, t);
  if (FindSection(file, "[ProgMan]") == 0) ReadProgManPass(file, t);
  if (FindSection(file, "[InstallDone]") == 0) ReadInstallDonePass(file, t);
  if (t.Errors.empty()) return 0;
  const SetupIniError& first = t.Errors.front();
  std::string why = "line " + std::to_string(first.Line) + ": " + first.Message;
  if (t.Errors.size() > 1) why += " (and " + std::to_string(t.Errors.size() - 1) + " more refused lines)";
  return fail("is refused at " + why);
}

int ReadSetupIni(SetupTables& t) {
  std::string path = t.Settings.SrcDir + "\\setup.ini";
  auto bytes = hako::files::ReadWholeFile(path.c_str());
  if (!bytes) {
    t.Failure = "cannot read " + path + ": " + hako::files::OpenFailure();
    return 1;
  }
  return ReadSetupIniText(std::string(bytes->begin(), bytes->end()), t, path);
}

int ReadSetupIni() { return ReadSetupIni(Tables()); }

void ExpandMacros(std::string& value, const SetupSettings& settings) {
  struct Macro {
    std::string_view name;
    const std::string* text;
    bool done;
  };
  Macro macros[] = {{"%AppDir%", &settings.AppDir, false},
                    {"%WinDir%", &settings.WinDir, false},
                    {"%SysDir%", &settings.SysDir, false}};
  std::string out;
  out.reserve(value.size());
  std::string_view in = value;
  for (std::size_t i = 0; i < in.size();) {
    bool replaced = false;
    if (in[i] == '%') {
      for (Macro& m : macros) {
        if (!m.done && in.compare(i, m.name.size(), m.name) == 0) {
          out += *m.text;
          i += m.name.size();
          m.done = true;
          replaced = true;
          break;
        }
      }
    }
    if (replaced) continue;
    std::size_t width = hako::sjis::IsLead(static_cast<unsigned char>(in[i])) && i + 1 < in.size() ? 2 : 1;
    out.append(in.substr(i, width));
    i += width;
  }
  value = std::move(out);
}

void ExpandMacros(std::string& value) { ExpandMacros(value, Tables().Settings); }

}  // namespace setup
