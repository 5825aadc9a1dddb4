// setup.ini reader: sections and passes, key and comment rules, fields, limits, refused lines,
// the file on a setup medium, and macro expansion.
#include "installers/setup/setup_ini.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/env.h"
#include "platform/core/sjis.h"
#include "standin/setup_medium.h"

namespace {

using setup::SetupTables;

// Sets AppDir to "C:" first because each DefDir= line appends to it; result, when given, receives
// ReadSetupIniText's return value.
std::unique_ptr<SetupTables> Read(const std::string& ini, int* result = nullptr) {
  auto t = std::make_unique<SetupTables>();
  t->Settings.AppDir = "C:";
  int r = setup::ReadSetupIniText(ini, *t);
  if (result) *result = r;
  return t;
}

// The result is 0 only when both [Setting] and [Files] are found. The headers match
// case-sensitively, also inside a ';' remark and with CRLF endings, but not after a Ctrl-Z, where
// the text ends.
TEST(SetupIni, RequiredSectionsDecideTheResult) {
  struct Case {
    const char* ini;
    int result;
  } cases[] = {
      {"", 1},
      {"[Files]\n", 1},
      {"[Setting]\n", 1},
      {"[Setting]\n[Files]\n", 0},
      {"[Files]\r\n[Setting]\r\n", 0},
      {"; [Setting] in a remark still counts\n[Files]\n", 0},
      {"[setting]\n[Files]\n", 1},      // case-sensitive
      {"[Setting]\n\x1A[Files]\n", 1},  // the text ends at Ctrl-Z
  };
  for (const Case& c : cases) {
    int result = -1;
    auto t = Read(c.ini, &result);
    EXPECT_EQ(result, c.result) << c.ini;
    // With no Disk=, MakeGroup=, MakeDir= or AppExec= lines, every count of the fresh tables stays
    // 0.
    if (result == 0) {
      EXPECT_EQ(t->Settings.DiskCount, 0);
      EXPECT_EQ(t->Settings.GroupCount, 0);
      EXPECT_EQ(t->MakeDirCount, 0);
      EXPECT_EQ(t->AppExecCount, 0);
    }
  }
}

TEST(SetupIni, KeysCommentsAndBlanks) {
  struct Case {
    const char* lines;
    const char* title;
  } cases[] = {
      {";Title=Hidden\n", ""},
      {"Title=Word ;remark\n", "Word"},
      {"Title=  Two  \n", "  Two"},
      {"MyTitle=Found anywhere\n", "Found anywhere"},
      {"Title=First\nTitle=Second\n", "Second"},
      {"Title=a;b\n", "a"},
      {"Title=tab\t\r\n", "tab"},
  };
  // Traced by the cases: a key is found anywhere in the line (MyTitle= matches), ';' ends a value,
  // trailing blanks, tabs and CR are trimmed but leading ones kept, the last line wins, and a line
  // that starts with ';' is skipped.
  for (const Case& c : cases) {
    auto t = Read(std::string("[Setting]\n") + c.lines + "[Files]\n");
    EXPECT_EQ(t->Settings.Title, c.title) << c.lines;
  }
  // A Ctrl-Z right after the last value ends the file; it is not part of the value.
  int result = -1;
  auto z = Read("[Setting]\nTitle=Game\n[Files]\nDisk=1\nFile=GAME.EXE,GAME.EXE\x1A\r\n", &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(z->Disks[0].Files[0].Dest, "GAME.EXE");
  auto t = Read("[Setting]\nDefDir=A\nDefDir=B\nStartMsg1=one\nStartMsg5=five\n[Files]\n");
  // DefDir keeps only the last value, while AppDir grows by a backslash and each value: "C:" then
  // "C:\A" then "C:\A\B".
  EXPECT_EQ(t->Settings.DefDir, "B");
  EXPECT_EQ(t->Settings.AppDir, "C:\\A\\B");
  // StartMsgN fills index N-1, so StartMsg5 lands in StartMsg[4] and the indexes between stay
  // empty.
  EXPECT_EQ(t->Settings.StartMsg[0], "one");
  EXPECT_EQ(t->Settings.StartMsg[4], "five");
}

TEST(SetupIni, PassesReadToTheEndButOnlyAfterTheirOwnHeader) {
  // The [Setting] pass reads the whole text. Every other section's pass starts at its own header
  // and reads to the end, so the MakeDir= line above [MakeDir] is not counted.
  auto t = Read(
      "MakeDir=before its header\n"
      "[Setting]\nTitle=Old\n[Files]\n"
      "[MakeDir]\nMakeDir=%AppDir%\\SAVE\n"
      "[ProgMan]\nMakeGroup=Games\nMakeItem=Play,%AppDir%\\GAME.EXE Title=New\n");
  // The MakeItem= line also holds Title=, which the first pass sees.
  EXPECT_EQ(t->Settings.Title, "New");
  ASSERT_EQ(t->MakeDirCount, 1);
  EXPECT_EQ(t->MakeDir[0], "%AppDir%\\SAVE");
  ASSERT_EQ(t->Settings.GroupCount, 1);
  EXPECT_EQ(t->Groups[0].Name, "Games");
  EXPECT_EQ(t->Groups[0].ItemName[0], "Play");
  // An item's command is everything after its first comma, kept whole, including the Title= text.
  EXPECT_EQ(t->Groups[0].Command[0], "%AppDir%\\GAME.EXE Title=New");
}

TEST(SetupIni, DisksFilesAndFields) {
  // Empty fields are skipped rather than counted, and leading blanks before a number are skipped.
  // A third File= field is ignored.
  auto t = Read(
      "[Setting]\n[Files]\n"
      "File=LOST.TXT,LOST.TXT\n"  // before any Disk= line: dropped by the first Disk=
      "Disk=1,DISK1.ID,Disk One\n"
      "File=README.TXT,README.TXT\n"
      "CopyDir=%AppDir%\n"
      "File=DATA\\STAGE1.DAT,STAGE1.DAT,ignored\n"
      "Disk=  -2,,Label only\n"
      "File=,,A.BIN,,B.BIN,\n"
      "Disk=7\n"
      "CopyDir=%SysDir%\n"
      "File=X.DLL,X.DLL\n");
  // Disks are recorded in the order their lines appear, whatever their numbers, so Disk=7 fills
  // record 2.
  ASSERT_EQ(t->Settings.DiskCount, 3);
  const auto& d = t->Disks;
  EXPECT_EQ(d[0].Number, 1);
  EXPECT_EQ(d[0].CheckFile, "DISK1.ID");
  EXPECT_EQ(d[0].Label, "Disk One");
  ASSERT_EQ(d[0].FileCount, 2);
  // A File= line before any CopyDir= gets an empty CopyDir.
  EXPECT_EQ(d[0].Files[0].CopyDir, "");
  EXPECT_EQ(d[0].Files[0].Source, "README.TXT");
  EXPECT_EQ(d[0].Files[1].CopyDir, "%AppDir%");
  EXPECT_EQ(d[0].Files[1].Source, "DATA\\STAGE1.DAT");
  EXPECT_EQ(d[0].Files[1].Dest, "STAGE1.DAT");
  EXPECT_EQ(d[1].Number, -2);
  EXPECT_EQ(d[1].CheckFile, "Label only");  // empty fields close up
  EXPECT_EQ(d[1].Label, "");
  ASSERT_EQ(d[1].FileCount, 1);
  EXPECT_EQ(d[1].Files[0].Source, "A.BIN");
  EXPECT_EQ(d[1].Files[0].Dest, "B.BIN");
  EXPECT_EQ(d[1].Files[0].CopyDir, "%AppDir%");  // CopyDir= stays current across disks
  EXPECT_EQ(d[2].Number, 7);
  EXPECT_EQ(d[2].CheckFile, "");
  EXPECT_EQ(d[2].Files[0].CopyDir, "%SysDir%");

  // Long fields are kept whole, never cut or merged with their neighbours.
  std::string longName(200, 'N');
  // A 200-character source and destination come back whole, with no fixed field width.
  auto l = Read("[Setting]\n[Files]\nDisk=1\nFile=" + longName + "," + longName + ".DAT\n");
  EXPECT_EQ(l->Disks[0].Files[0].Source, longName);
  EXPECT_EQ(l->Disks[0].Files[0].Dest, longName + ".DAT");
}

// Builds n copies of line, each ending in a newline, numbered from 1 when asked: Repeat("Disk=",
// 3, true) gives Disk=1, Disk=2 and Disk=3 on their own lines.
std::string Repeat(const std::string& line, int n, bool numbered = false) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += line + (numbered ? std::to_string(i) : "") + "\n";
  return out;
}

TEST(SetupIni, LimitsEndTheirPass) {
  // The 99th disk ends the pass: it gets no files, and nothing after it is read.
  auto t = Read("[Setting]\n[Files]\n" + Repeat("Disk=", 99, true) + "File=A,A\nDisk=100\n");
  EXPECT_EQ(t->Settings.DiskCount, 99);
  EXPECT_EQ(t->Disks[98].FileCount, 0);
  // The 99th file of a disk is kept and ends the pass; later disks are not read.
  std::string files;
  for (int i = 1; i <= 100; ++i) files += "File=F" + std::to_string(i) + ",D\n";
  // With 100 File= lines, F99 fills the last slot and ends the pass, so F100 and Disk=2 are never
  // read and DiskCount stays 1.
  t = Read("[Setting]\n[Files]\nDisk=1\n" + files + "Disk=2\n");
  EXPECT_EQ(t->Settings.DiskCount, 1);
  EXPECT_EQ(t->Disks[0].FileCount, 99);
  EXPECT_EQ(t->Disks[0].Files[98].Source, "F99");
  // Groups and items likewise.
  t = Read("[Setting]\n[Files]\n[ProgMan]\n" + Repeat("MakeGroup=G", 100, true));
  EXPECT_EQ(t->Settings.GroupCount, 99);
  // The 99th item ends the pass, so MakeGroup=H after the 100 items is never read and GroupCount
  // stays 1.
  t = Read("[Setting]\n[Files]\n[ProgMan]\nMakeGroup=G\n" + Repeat("MakeItem=I,C", 100, true) +
           "MakeGroup=H\n");
  EXPECT_EQ(t->Settings.GroupCount, 1);
  EXPECT_EQ(t->Groups[0].ItemCount, 99);
  // MakeDir= keeps 99 values, AppExec= 9.
  t = Read("[Setting]\n[Files]\n[MakeDir]\n" + Repeat("MakeDir=%AppDir%\\D", 100, true) + "[InstallDone]\n" +
           Repeat("AppExec=P", 10, true));
  EXPECT_EQ(t->MakeDirCount, 99);
  EXPECT_EQ(t->MakeDir[98], "%AppDir%\\D99");
  EXPECT_EQ(t->AppExecCount, 9);
  EXPECT_EQ(t->AppExec[8], "P9");
  // An item without a comma has an empty command line.
  t = Read("[Setting]\n[Files]\n[ProgMan]\nMakeGroup=G\nMakeItem=Only\n");
  EXPECT_EQ(t->Groups[0].Command[0], "");
}

TEST(SetupIni, ReadingAgainStartsRecordZeroEmpty) {
  // Lines before the first Disk= and MakeGroup= fill record 0 up to its limit in the first read.
  std::string full = "[Setting]\n[Files]\n";
  for (int i = 1; i <= 99; ++i) full += "File=F" + std::to_string(i) + ",D\n";
  full += "[ProgMan]\n" + Repeat("MakeItem=I,C", 99, true);
  // With no Disk= or MakeGroup= line, files and items go straight into record 0 of each table.
  auto t = Read(full);
  ASSERT_EQ(t->Disks[0].FileCount, 99);
  ASSERT_EQ(t->Groups[0].ItemCount, 99);
  // A second read into the same tables starts those records from nothing.
  ASSERT_EQ(setup::ReadSetupIniText("[Setting]\n[Files]\nFile=A,B\n[ProgMan]\nMakeItem=X,Y\n", *t), 0);
  EXPECT_EQ(t->Disks[0].FileCount, 1);
  EXPECT_EQ(t->Disks[0].Files[0].Source, "A");
  EXPECT_EQ(t->Groups[0].ItemCount, 1);
  EXPECT_EQ(t->Groups[0].ItemName[0], "X");
}

// Traced by the cases: a destination must be a bare name, not '..' and not a device name such as
// NUL, and two fields are required. A source or check file must stay relative, with no drive,
// leading backslash or '..'. CopyDir= must be empty or start with %AppDir%, %WinDir% or %SysDir%
// followed by a backslash or the end, without '..'.
TEST(SetupIni, UnsafeFileAndDiskLinesAreRefusedWithTheirLineNumbers) {
  struct Case {
    const char* line;
    bool refused;
  } cases[] = {
      {"File=GAME.EXE,GAME.EXE", false},
      {"File=SUB\\GAME.EXE,GAME.EXE", false},
      {"File=GAME.EXE,SUB\\GAME.EXE", true},
      {"File=GAME.EXE,..", true},
      {"File=GAME.EXE,NUL.TXT", true},
      {"File=GAME.EXE", true},
      {"File=..\\..\\secret,GAME.EXE", true},
      {"File=C:\\AUTOEXEC.BAT,A.BAT", true},
      {"File=\\ROOT.TXT,A.TXT", true},
      {"Disk=1,..\\ID", true},
      {"Disk=1,\\ID", true},
      {"Disk=1,SUB\\ID,Label", false},
      {"CopyDir=%AppDir%", false},
      {"CopyDir=%WinDir%\\FONTS\\", false},
      {"CopyDir=", false},
      {"CopyDir=C:\\OTHER", true},
      {"CopyDir=%AppDir%\\..\\..\\X", true},
      {"CopyDir=%SysDir%X", true},
      {"CopyDir=\\\\server\\share", true},
  };
  for (const Case& c : cases) {
    int result = -1;
    auto t = Read(std::string("[Setting]\n[Files]\nDisk=1\n") + c.line + "\n", &result);
    EXPECT_EQ(result, c.refused ? 1 : 0) << c.line;
    // Each refused line records exactly one error carrying its 1-based line number, and the read
    // returns 1.
    if (c.refused) {
      ASSERT_EQ(t->Errors.size(), 1u) << c.line;
      EXPECT_EQ(t->Errors[0].Line, 4) << c.line;
    }
  }
  int result = -1;
  auto t =
      Read("[Setting]\n[Files]\n[MakeDir]\nMakeDir=%AppDir%\\SAVE\nMakeDir=%AppDir%\\..\\..\\X\n", &result);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(t->Errors.size(), 1u);
  EXPECT_EQ(t->Errors[0].Line, 5);
}

TEST(SetupIni, AnApplicationFolderPastThePathLimitIsAnErrorOfItsLine) {
  struct Case {
    std::string lines;
    int errorLine;  // 0: none
    std::string appDir;
  } cases[] = {
      {"DefDir=" + std::string(256, 'a') + "\n", 0, "C:\\" + std::string(256, 'a')},
      {"DefDir=" + std::string(257, 'a') + "\n", 2, "C:"},
      {"DefDir=" + std::string(200, 'a') + "\nDefDir=" + std::string(56, 'b') + "\n", 3,
       "C:\\" + std::string(200, 'a')},
      {"DefDir=" + std::string(200, 'a') + "\nDefDir=" + std::string(55, 'b') + "\n", 0,
       "C:\\" + std::string(200, 'a') + "\\" + std::string(55, 'b')},
  };
  // AppDir may reach 259 characters. "C:\" plus 256 letters is 259 and is kept, while 257 letters
  // would make 260 and are refused, leaving "C:". The same holds for the 200-plus-56 case (203 + 1
  // + 56 = 260, refused) and the 200-plus-55 case (259, kept).
  for (const Case& c : cases) {
    int result = -1;
    auto t = Read("[Setting]\n" + c.lines + "[Files]\n", &result);
    EXPECT_EQ(t->Settings.AppDir, c.appDir) << c.lines;
    EXPECT_EQ(result, c.errorLine ? 1 : 0) << c.lines;
    if (c.errorLine) {
      ASSERT_EQ(t->Errors.size(), 1u) << c.lines;
      EXPECT_EQ(t->Errors[0].Line, c.errorLine) << c.lines;
    }
  }
  // 60,000 DefDir= lines: the folder stops growing at the limit and every further line is refused.
  int result = -1;
  auto t = Read("[Setting]\n" + Repeat("DefDir=ABCDEFGHIJ", 60000, false) + "[Files]\n", &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(t->Settings.AppDir.size(), 2u + 23u * 11u);
  EXPECT_EQ(t->Settings.DefDir, "ABCDEFGHIJ");
  ASSERT_EQ(t->Errors.size(), 60000u - 23u);
  EXPECT_EQ(t->Errors[0].Line, 2 + 23);
}

TEST(SetupIni, ReadsShiftJisSetupIniFromTheMedium) {
  char pattern[] = "/tmp/hako-setup-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  std::string temp = pattern;
  ::setenv("HAKO_ROOT", (temp + "/root").c_str(), 1);
  // Resetting after setenv makes the next lookup see the new HAKO_ROOT, under which A:\INST maps
  // to root/a/inst.
  hako::env::ResetForTests();
  ASSERT_TRUE(hako::standin::WriteSetupMedium(
      "[Setting]\nTitle=ゲーム集\nStartMsg1=ようこそ\n[Files]\nDisk=1,ID,ディスク１\nCopyDir=%AppDir%\n"
      "File=表\\データ.DAT,データ.DAT\n",
      {{1, "表\\データ.DAT", {1, 2, 3}}}, {temp + "/root/a/inst"}));
  // ReadSetupIni reads setup.ini from SrcDir into the shared Tables(), and values keep their Shift
  // JIS bytes.
  SetupTables& t = setup::Tables();
  t.Settings.SrcDir = "A:\\INST";
  t.Settings.AppDir = "C:";
  ASSERT_EQ(setup::ReadSetupIni(), 0);
  EXPECT_EQ(t.Settings.Title, hako::sjis::FromUtf8("ゲーム集"));
  EXPECT_EQ(t.Disks[0].Label, hako::sjis::FromUtf8("ディスク１"));
  // 表 ends in the byte '\': the path still splits into its two components.
  EXPECT_EQ(t.Disks[0].Files[0].Source, hako::sjis::FromUtf8("表\\データ.DAT"));
  EXPECT_TRUE(std::filesystem::exists(temp + "/root/a/inst/" + hako::sjis::FromUtf8("表") + "/" +
                                      hako::sjis::FromUtf8("データ.DAT")));
  t.Settings.SrcDir = "A:\\MISSING";
  // A SrcDir without setup.ini makes the read return 1.
  EXPECT_EQ(setup::ReadSetupIni(), 1);
  std::filesystem::remove_all(temp);
}

TEST(SetupIni, MacrosExpandOnceEachInOnePass) {
  setup::SetupSettings s;
  s.AppDir = "C:\\GAME";
  s.WinDir = "C:\\WINDOWS";
  s.SysDir = "C:\\WINDOWS\\SYSTEM";
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"%AppDir%\\SAVE", "C:\\GAME\\SAVE"},
      {"%WinDir%;%SysDir%;%AppDir%", "C:\\WINDOWS;C:\\WINDOWS\\SYSTEM;C:\\GAME"},
      {"%AppDir%\\%AppDir%", "C:\\GAME\\%AppDir%"},
      {"%appdir%\\X", "%appdir%\\X"},
      {"no macro", "no macro"},
      {"%AppDir", "%AppDir"},
  };
  // One left-to-right scan replaces only the first occurrence of each case-sensitive name, so a
  // second %AppDir% stays as text. Lowercase names and an unclosed %AppDir are left alone.
  for (const Case& c : cases) {
    std::string v = c.in;
    setup::ExpandMacros(v, s);
    EXPECT_EQ(v, c.out) << c.in;
  }
  // Text inserted by a macro is never scanned again.
  s.AppDir = "D:\\%WinDir%";
  std::string v = "%AppDir% %WinDir%";
  setup::ExpandMacros(v, s);
  EXPECT_EQ(v, "D:\\%WinDir% C:\\WINDOWS");
}

}  // namespace
