// setup's install tables and the reader of setup.ini that fills them, with the folder macros
// (%AppDir%, %WinDir%, %SysDir%) expanded when a value is used.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

inline constexpr int kMaxDisks = 99;                  // DiskRecord entries in use
inline constexpr int kMaxFiles = 99;                  // FileEntry entries of a disk
inline constexpr int kMaxMakeDirs = 99;               // MakeDir= values
inline constexpr int kMaxGroups = 99;                 // GroupRecord entries
inline constexpr int kMaxItems = 99;                  // items of a group
inline constexpr int kMaxAppExecs = 9;                // AppExec= values
inline constexpr std::size_t kMaxAppDirLength = 259;  // the longest Windows path

struct SetupSettings {
  int DiskCount = 0;
  int GroupCount = 0;
  std::string Title;
  std::string WinDir;
  std::string SysDir;
  std::string SrcDir;
  std::string AppDir;
  std::string DefDir;
  std::array<std::string, 5> StartMsg;
};

struct FileEntry {
  std::string CopyDir;  // macros not yet expanded
  std::string Source;   // relative to SrcDir
  std::string Dest;     // plain file name
};

struct DiskRecord {
  int Number = 0;
  int FileCount = 0;
  std::string CheckFile;  // relative to SrcDir; empty: never asked for
  std::string Label;
  std::vector<FileEntry> Files = std::vector<FileEntry>(kMaxFiles + 1);
};

struct GroupRecord {
  int ItemCount = 0;
  std::string Name;
  std::array<std::string, kMaxItems + 1> ItemName;
  std::array<std::string, kMaxItems + 1> Command;  // macros not yet expanded
};

// A line of setup.ini that was refused, with its line number (from 1).
struct SetupIniError {
  int Line = 0;
  std::string Message;
};

// Every table the reader fills.
struct SetupTables {
  SetupSettings Settings;
  std::vector<DiskRecord> Disks = std::vector<DiskRecord>(kMaxDisks + 1);
  int MakeDirCount = 0;
  std::array<std::string, kMaxMakeDirs + 1> MakeDir;
  std::vector<GroupRecord> Groups = std::vector<GroupRecord>(kMaxGroups + 1);
  int AppExecCount = 0;
  std::array<std::string, kMaxAppExecs + 1> AppExec;
  std::vector<SetupIniError> Errors;  // refused lines of the last read
  std::string Failure;                // why the last read failed, naming the file (Shift-JIS)
};

// The program's tables (the installer has one set).
SetupTables& Tables();

// Reads SrcDir + "\setup.ini" into `tables` (SrcDir, WinDir, SysDir and the drive in AppDir are
// set before). 0 when read; 1 when it cannot be opened, lacks "[Setting]" or "[Files]", or has a
// refused line (listed in Errors), such as a DefDir= that makes AppDir longer than kMaxAppDirLength.
// On 1 the tables' Failure says why, naming the file.
int ReadSetupIni(SetupTables& tables);
int ReadSetupIni();  // the program's tables
// The same over the file's bytes; `name` is the file's name in Failure.
int ReadSetupIniText(std::string_view content, SetupTables& tables, std::string_view name = "setup.ini");

// Replaces the first %AppDir%, %WinDir% and %SysDir% in one left-to-right pass; inserted text is
// never scanned again, and a second occurrence of a macro stays as it is.
void ExpandMacros(std::string& value, const SetupSettings& settings);
void ExpandMacros(std::string& value);  // the program's settings

}  // namespace setup
