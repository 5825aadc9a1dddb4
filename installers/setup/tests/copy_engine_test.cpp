// The copy step's pieces: the folder creator as a table over a temporary drive, and the answers of
// a scripted VerInstallFile with the warning dialog's buttons.
#include "installers/setup/tests/setup_fixture.h"

namespace setuptest {
namespace {

using Seq = std::vector<std::string>;

// Each test in this fixture starts from default tables and fixed folders: drive C holds the
// install and Windows folders, and drive D is the source medium, so sources read as
// D:\DATA\QORM1.DAT in the failure texts.
class CopyEngine : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    setup::SetupTables& t = setup::Tables();
    // Tables() returns the one static set used by the whole process, so counts and records left by
    // an earlier test would carry into this one without this reset.
    t = setup::SetupTables{};
    t.Settings.WinDir = "C:\\WINDOWS";
    t.Settings.SysDir = "C:\\WINDOWS\\SYSTEM";
    t.Settings.AppDir = "C:\\APP";
    t.Settings.SrcDir = "D:";
  }
};

// The cases run in order and share one drive, so the repeated C:\APP\A\B case meets the levels the
// earlier case made, and the lowercase case reaches the APP folder that already exists.
TEST_F(CopyEngine, CreateDirectoryTreeMakesEveryLevelInsideItsRootsOnly) {
  // Gives the Windows root a host folder before any case runs, so the FONTS\X case builds inside
  // an existing root.
  std::filesystem::create_directories(Host("C:\\WINDOWS"));
  // A plain file at the drive root; the last check points AppDir at it, and making a folder
  // beneath a file must report 1.
  std::ofstream(temp_ + "/root/c/FILE") << "x";
  std::filesystem::create_directories(temp_ + "/root/c/APP");
  // LINK points at the temporary folder itself, outside the drive; the LINK\X case must fail, and
  // a later check confirms that no X appeared at the link's target.
  std::filesystem::create_directory_symlink(temp_, temp_ + "/root/c/APP/LINK");
  struct Case {
    const char* path;
    int result;
    const char* made;  // host folder below the root that must exist afterwards
  } cases[] = {
      {"C:\\APP", 0, "c/APP"},
      {"C:\\APP\\A\\B", 0, "c/APP/A/B"},
      {"C:\\\\APP\\\\\\C\\", 0, "c/APP/C"},
      {"C:\\APP\\A\\B", 0, "c/APP/A/B"},  // existing levels are passed over
      {"C:\\WINDOWS\\FONTS\\X", 0, "c/windows/FONTS/X"},
      {"c:\\app\\lower", 0, "c/APP/lower"},
      {"", 1, nullptr},
      {"C:", 0, "c"},  // a drive root alone reports whether it exists
      {"C:\\", 0, "c"},
      {"Q:", 1, nullptr},
      {"APP\\REL", 1, nullptr},  // relative to the current folder: not made
      {"\\APP\\ROOTED", 1, nullptr},
      {"C:\\OTHER", 1, nullptr},  // outside the install and Windows folders
      {"C:\\APP\\..\\OTHER", 1, nullptr},
      {"C:\\APP\\CON", 1, nullptr},
      {"C:\\APP\\LINK\\X", 1, nullptr},
      {"D:\\APP", 1, nullptr},
  };
  // A case with a null `made` is checked only for its result.
  for (const Case& c : cases) {
    EXPECT_EQ(setup::CreateDirectoryTree(c.path), c.result) << c.path;
    if (c.made) {
      EXPECT_TRUE(std::filesystem::is_directory(temp_ + "/root/" + c.made)) << c.path;
    }
  }
  // Nothing may appear outside the two roots, neither from the C:\OTHER case nor from the ..\OTHER
  // case.
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/root/c/OTHER"));
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/X"));
  setup::Tables().Settings.AppDir = "C:\\FILE";
  EXPECT_EQ(setup::CreateDirectoryTree("C:\\FILE\\SUB"), 1);
}

// The scripted version functions: VerFindFile answers `g_found`; VerInstallFile gives the next
// answer of `g_answers` (success when they run out) and records its flags.
ver::DWORD g_found = 0;
// Consumed from the front, one answer per VerInstallFile call.
std::vector<ver::DWORD> g_answers;
std::vector<ver::DWORD> g_flags;

// Reports an empty current folder and the application folder it was passed as the destination, so
// the copy treats the file as new unless `g_found` says otherwise.
ver::DWORD FakeFind(ver::DWORD, const char*, const char*, const char* appDir, char* curDir,
                    win::UINT* curLength, char* destDir, win::UINT* destLength) {
  std::snprintf(curDir, *curLength, "%s", "");
  std::snprintf(destDir, *destLength, "%s", appDir);
  return g_found;
}

// Each call records its flags before answering, so a test can count how many install attempts were
// made and compare their flags.
ver::DWORD FakeInstall(ver::DWORD flags, const char*, const char*, const char*, const char*, const char*,
                       char*, win::UINT*) {
  g_flags.push_back(flags);
  if (g_answers.empty()) return 0;
  const ver::DWORD answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

// The copy step of `app` over the scripted version functions and the script's dialog answers.
int CopyWithFakes(setup::CSetupApp& app, ver::DWORD found, std::vector<ver::DWORD> answers,
                  const char* script) {
  g_found = found;
  g_answers = std::move(answers);
  g_flags.clear();
  // The debug log, the input state and the script are cleared before each run, so the warnings and
  // complaints a test reads come from this copy alone.
  hako::debug::Clear();
  hako::input::ResetForTests();
  std::string error;
  EXPECT_TRUE(hako::input::LoadScript(script, &error)) << error;
  // Only this app's function pointers are swapped out; a test that skips this helper runs the real
  // version functions.
  app.Version.VerFindFile = &FakeFind;
  app.Version.VerInstallFile = &FakeInstall;
  return app.CopyFiles();
}

// In the script, dialog 136 is the warning; button 1014 forces, 1013 skips and 1015 cancels, and
// Escape lets the copy go on. A forced or silent retry shows as a second entry in `flags`, and its
// value differs from the first call's.
TEST_F(CopyEngine, VersionAnswersDecideSilentlyOrThroughTheWarning) {
  using namespace ver;
  struct Case {
    const char* name;
    DWORD found;
    std::vector<DWORD> answers;
    const char* script;
    std::vector<DWORD> flags;  // of every VerInstallFile call
    int result;
    int warnings;
    const char* why = "";  // the failure the copy ends on
  } cases[] = {
      {"older source", 0, {VIF_SRCOLD | VIF_MISMATCH}, "", {2}, 0, 0},
      {"language alone", 0, {VIF_DIFFLANG | VIF_MISMATCH, 0}, "", {2, 3}, 0, 0},
      {"code page forced", 0, {VIF_DIFFCODEPG, 0}, "0 dialog 136 button 1014\n", {2, 3}, 0, 1},
      {"type forced twice",
       0,
       {VIF_DIFFTYPE, VIF_DIFFTYPE},
       "0 dialog 136 button 1014\n0 dialog 136 button 1014\n",
       {2, 3},
       0,
       2},
      {"type skipped", 0, {VIF_DIFFTYPE}, "0 dialog 136 button 1013\n", {2}, 0, 1},
      {"type cancelled",
       0,
       {VIF_DIFFTYPE},
       "0 dialog 136 button 1015\n",
       {2},
       1,
       1,
       "cannot install C:\\APP\\qorm1.dat: the file there is of another type"},
      {"type escaped", 0, {VIF_DIFFTYPE}, "0 dialog 136 key ESCAPE\n", {2}, 0, 1},
      {"drive full",
       0,
       {VIF_OUTOFSPACE},
       "0 dialog 136 button 1015\n",
       {2},
       1,
       1,
       "cannot install C:\\APP\\qorm1.dat: disk full"},
      {"no memory", 0, {VIF_OUTOFMEMORY}, "", {2}, 1, 1, "cannot install C:\\APP\\qorm1.dat: out of memory"},
      {"source unreadable skipped", 0, {VIF_CANNOTREADSRC}, "0 dialog 136 button 1013\n", {2}, 0, 1},
      {"source unreadable cancelled",
       0,
       {VIF_CANNOTREADSRC},
       "0 dialog 136 button 1015\n",
       {2},
       1,
       1,
       "cannot read D:\\DATA\\QORM1.DAT: it cannot be read"},
      {"write protected passed over",
       0,
       {VIF_WRITEPROT | VIF_MISMATCH},
       "",
       {2},
       0,
       0,
       "cannot install C:\\APP\\qorm1.dat: write protected"},
      {"old copy elsewhere kept", 0, {VIF_CANNOTDELETECUR}, "", {2}, 0, 0},
      {"in use: force is disabled, then skip",
       VFF_FILEINUSE,
       {},
       "0 dialog 136 button 1014\n0 dialog 136 button 1013\n",
       {},
       0,
       1},
      {"in use: escape goes on", VFF_FILEINUSE, {}, "0 dialog 136 key ESCAPE\n", {2}, 0, 1},
      {"in use: cancel",
       VFF_FILEINUSE,
       {},
       "0 dialog 136 button 1015\n",
       {},
       1,
       1,
       "cannot install C:\\APP\\qorm1.dat: it is in use"},
      {"buffer too small",
       VFF_BUFFTOOSMALL,
       {},
       "",
       {},
       1,
       1,
       "cannot install qorm1.dat: the system's folder names are too long for the installer"},
  };
  // The one-file disk is rebuilt on the shared tables each time, and a fresh app starts each case
  // with an empty Failure.
  for (const Case& c : cases) {
    setup::SetupTables& t = setup::Tables();
    t.Settings.SrcDir = "D:";
    t.Settings.DiskCount = 1;
    t.Disks[0].CheckFile.clear();
    t.Disks[0].FileCount = 1;
    t.Disks[0].Files[0] = {"%AppDir%", "DATA\\QORM1.DAT", "qorm1.dat"};
    setup::CSetupApp app;
    EXPECT_EQ(CopyWithFakes(app, c.found, c.answers, c.script), c.result) << c.name;
    EXPECT_EQ(g_flags, c.flags) << c.name;
    // Each time the warning is shown, its item 1000 receives one text, so the count of those texts
    // is the number of warnings.
    EXPECT_EQ(ItemTexts(136, 1000).size(), static_cast<std::size_t>(c.warnings)) << c.name;
    EXPECT_EQ(app.Failure, c.why) << c.name;
  }
}

// The answers the warning leaves out pass over their file in silence and the copy goes on; at its end
// the first file not written is named with its reason and how many more there were.
TEST_F(CopyEngine, FilesLeftUnwrittenAreCountedAndTheFirstIsNamed) {
  using namespace ver;
  // The script cancels any warning; none of these answers shows one except the disk-full case,
  // which ends the copy at b.dat.
  struct Case {
    std::vector<DWORD> answers;  // of the three files in turn
    int result;
    const char* why;
  } cases[] = {
      {{0, 0, 0}, 0, ""},
      {{0, VIF_SHARINGVIOLATION, 0}, 0, "cannot install C:\\APP\\b.dat: another program holds it open"},
      {{VIF_WRITEPROT, VIF_ACCESSVIOLATION, VIF_CANNOTCREATE},
       0,
       "cannot install C:\\APP\\a.dat: write protected (and 2 more files not installed)"},
      {{VIF_ACCESSVIOLATION | VIF_MISMATCH, 0, VIF_CANNOTRENAME},
       0,
       "cannot install C:\\APP\\a.dat: its folder is write protected (and 1 more files not installed)"},
      // A failure that ends the copy is said instead.
      {{VIF_WRITEPROT, VIF_OUTOFSPACE}, 1, "cannot install C:\\APP\\b.dat: disk full"},
  };
  for (const Case& c : cases) {
    setup::SetupTables& t = setup::Tables();
    t.Settings.DiskCount = 1;
    t.Disks[0].FileCount = 3;
    t.Disks[0].Files[0] = {"%AppDir%", "A.DAT", "a.dat"};
    t.Disks[0].Files[1] = {"%AppDir%", "B.DAT", "b.dat"};
    t.Disks[0].Files[2] = {"%AppDir%", "C.DAT", "c.dat"};
    setup::CSetupApp app;
    EXPECT_EQ(CopyWithFakes(app, 0, c.answers, "0 dialog 136 button 1015\n"), c.result) << c.why;
    // One install call per answer: every file is tried exactly once, and in the last case the copy
    // stops after the second file.
    EXPECT_EQ(g_flags.size(), c.answers.size()) << c.why;
    EXPECT_EQ(app.Failure, c.why);
  }
}

TEST_F(CopyEngine, TheWarningShowsItsLinesAndSwitchesItsButtons) {
  setup::SetupTables& t = setup::Tables();
  t.Settings.DiskCount = 1;
  t.Disks[0].FileCount = 1;
  t.Disks[0].Files[0] = {"%AppDir%\\DATA", "DATA\\QORM1.DAT", "qorm1.dat"};
  struct Case {
    ver::DWORD found;
    ver::DWORD answer;
    Seq lines;
    bool skip, force;
  } cases[] = {
      {ver::VFF_FILEINUSE,
       0,
       {"ｲﾝｽﾄｰﾙを行うﾌｧｲﾙが使用されています。", "全てのｱﾌﾟﾘｹｰｼｮﾝを終了して下さい。", "", "",
        "C:\\APP\\DATA\\qorm1.dat"},
       true,
       false},
      {0,
       ver::VIF_DIFFTYPE,
       {"ｲﾝｽﾄｰﾙするﾌｧｲﾙは、既に存在するﾌｧｲﾙと", "内部種別が違っています。", "強行するとWindowsの動作に影響が",
        "でる可能性があります。", "C:\\APP\\DATA\\qorm1.dat"},
       true,
       true},
      {0,
       ver::VIF_CANNOTREADSRC,
       {"転送元のﾌｧｲﾙが読み込めないか", "または、下記のﾌｧｲﾙが見つかりません。", "", "",
        "D:\\DATA\\QORM1.DAT"},
       true,
       false},
      {0,
       ver::VIF_OUTOFSPACE,
       {"ｲﾝｽﾄｰﾙ先のﾄﾞﾗｲﾌﾞの空き容量が不足", "しています。", "ｾｯﾄｱｯﾌﾟを継続することはできません。", "", ""},
       false,
       false},
  };
  for (const Case& c : cases) {
    setup::CSetupApp app;
    // Force, then skip, then cancel: a press on a disabled button only leaves a complaint in the
    // log, and the script goes on to its next line.
    CopyWithFakes(app, c.found, {c.answer},
                  "0 dialog 136 button 1014\n0 dialog 136 button 1013\n0 dialog 136 button 1015\n");
    for (int i = 0; i < 5; ++i) {
      const Seq texts = ItemTexts(136, 1000 + i);
      const std::string& line = c.lines[static_cast<std::size_t>(i)];
      // Item 1000 + i holds line i; an item that received no text counts as an empty line.
      EXPECT_EQ(texts.empty() ? std::string() : texts[0], line) << i;
    }
    const std::string log = hako::debug::Captured();
    // A button counts as enabled exactly when the log has no complaint about pressing it.
    EXPECT_EQ(log.find("item 1014 is not an enabled button") == std::string::npos, c.force) << c.lines[0];
    EXPECT_EQ(log.find("item 1013 is not an enabled button") == std::string::npos, c.skip) << c.lines[0];
  }
}

// The version functions are left unreplaced here, so the in-use report comes from the version
// layer's test hook rather than from a scripted answer.
TEST_F(CopyEngine, AFileInUseIsReportedByTheRealVersionFunctionsAndLeftWhole) {
  std::filesystem::create_directories(Host("C:\\APP"));
  std::ofstream(Host("C:\\APP\\qorm1.dat")) << "old";
  hako::version::SetFileInUseForTests("C:\\APP\\qorm1.dat");
  setup::SetupTables& t = setup::Tables();
  t.Settings.DiskCount = 1;
  t.Disks[0].FileCount = 1;
  t.Disks[0].Files[0] = {"%AppDir%", "DATA\\QORM1.DAT", "qorm1.dat"};
  Script("0 dialog 136 button 1015\n");
  setup::CSetupApp app;
  EXPECT_EQ(app.CopyFiles(), 1);
  // Cancelling the in-use warning leaves the old file untouched, and the folder still holds only
  // that one entry, with no other file left beside it.
  EXPECT_EQ(Read(Host("C:\\APP\\qorm1.dat")), "old");
  std::size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(Host("C:\\APP")))
    entries += 1 + 0 * e.is_regular_file();
  EXPECT_EQ(entries, 1u);
}

TEST_F(CopyEngine, ACopyFolderOutsideTheRootsOrEmptyEndsTheCopyWithTheErrorBox) {
  // An empty folder, escapes upward by .. from %AppDir% and from %SysDir%, and a folder outside
  // both roots.
  for (const char* folder : {"", "%AppDir%\\..\\..\\ESCAPE", "C:\\OTHER", "%SysDir%\\..\\..\\X"}) {
    setup::SetupTables& t = setup::Tables();
    t.Settings.DiskCount = 1;
    t.Disks[0].FileCount = 1;
    t.Disks[0].Files[0] = {folder, "DATA\\QORM1.DAT", "qorm1.dat"};
    hako::debug::Clear();
    setup::CSetupApp app;
    EXPECT_EQ(app.CopyFiles(), 1) << folder;
    // The copying dialog (132) opens first, then the error box; no warning is shown.
    EXPECT_EQ(Seen(), (Seq{"132", "box:ｲﾝｽﾄｰﾙ先のﾃﾞｨﾚｸﾄﾘの作成に失敗しました。"})) << folder;
    std::string named = folder;
    setup::ExpandMacros(named, t.Settings);
    // The failure names the folder after macro expansion, or says that no CopyDir= was given when
    // the folder is empty.
    EXPECT_EQ(app.Failure, *folder ? "cannot make the folder " + named + " for DATA\\QORM1.DAT"
                                   : "setup.ini gives no folder (CopyDir=) for DATA\\QORM1.DAT")
        << folder;
  }
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/root/ESCAPE"));
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/root/c/OTHER"));
}

}  // namespace
}  // namespace setuptest
