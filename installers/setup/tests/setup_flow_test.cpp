// The installer run whole and headless: the wizard's cancel and back loops, the install folder as
// typed, an install of the two-disk medium checked file by file with its group, and a cancelled copy.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "installers/setup/tests/setup_fixture.h"
#include "platform/core/signals.h"

namespace setuptest {
namespace {

using Seq = std::vector<std::string>;
const std::string kDoneBox = "box:セットアップが終了しました。";
const std::string kAppDirBox = "box:ｲﾝｽﾄｰﾙ先のﾃﾞｨﾚｸﾄﾘの作成に失敗しました。";

bool Contains(const Seq& seq, const std::string& what) {
  return std::find(seq.begin(), seq.end(), what) != seq.end();
}

class SetupFlow : public SetupTest {};

TEST_F(SetupFlow, CancelThenBackReturnsToTheSamePageAndEndEndsWithNothingInstalled) {
  Run("0 dialog 129 button 2\n0 dialog 134 button 2\n0 dialog 129 key ESCAPE\n0 dialog 134 button 2\n"
      "0 dialog 129 button 1\n"
      "0 dialog 130 button 2\n0 dialog 134 button 2\n0 dialog 130 button 1\n"
      "0 dialog 131 button 2\n0 dialog 134 button 2\n0 dialog 131 button 2\n0 dialog 134 button 1\n");
  EXPECT_EQ(Seen(),
            (Seq{"102", "129", "134", "129", "134", "129", "130", "134", "130", "131", "134", "131", "134"}));
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\QORMGAME")));
  EXPECT_TRUE(hako::progman::fake::Commands().empty());
  EXPECT_TRUE(hako::process::Recorded().empty());
}

TEST_F(SetupFlow, TheInstallFolderAsTypedLosesOneTrailingBackslash) {
  struct Case {
    const char* typed;
    const char* confirmed;
  } cases[] = {{"C:\\GAMES\\QORM\\", "C:\\GAMES\\QORM"},
               {"C:\\GAMES\\\\\\", "C:\\GAMES\\"},
               {"C:\\GAMES", "C:\\GAMES"}};
  for (const Case& c : cases) {
    hako::debug::Clear();
    // Back from the confirmation shows the folder as last accepted; then the user ends.
    Run(std::string("0 dialog 129 button 1\n0 dialog 130 text 1003 ") + c.typed +
        "\n0 dialog 130 button 1\n0 dialog 131 button 1004\n0 dialog 130 button 2\n0 dialog 134 button 1\n");
    EXPECT_EQ(Seen(), (Seq{"102", "129", "130", "131", "130", "134"})) << c.typed;
    EXPECT_EQ(ItemTexts(131, 1006), (Seq{c.confirmed})) << c.typed;
    EXPECT_EQ(ItemTexts(130, 1003), (Seq{"C:\\QORMGAME", c.confirmed})) << c.typed;
  }
}

TEST_F(SetupFlow, AnInstallFolderThatCannotBeMadeShowsTheErrorAndTheDestinationAgain) {
  // Empty, relative, with a dot component, and below a file: each is refused, then one that works.
  std::ofstream(Host("C:\\FILE")) << "x";
  Run("0 dialog 129 button 1\n"
      "0 dialog 130 text 1003 \"\"\n0 dialog 130 button 1\n0 dialog 131 button 1\n0 msgbox OK\n"
      "0 dialog 130 text 1003 GAMES\n0 dialog 130 button 1\n0 dialog 131 button 1\n0 msgbox OK\n"
      "0 dialog 130 text 1003 C:\\A\\..\\..\\ETC\n0 dialog 130 button 1\n0 dialog 131 button 1\n0 msgbox OK\n"
      "0 dialog 130 text 1003 C:\\FILE\\SUB\n0 dialog 130 button 1\n0 dialog 131 button 1\n0 msgbox OK\n"
      "0 dialog 130 button 2\n0 dialog 134 button 1\n");
  EXPECT_EQ(Seen(), (Seq{"102", "129", "130", "131", kAppDirBox, "130", "131", kAppDirBox, "130", "131",
                         kAppDirBox, "130", "131", kAppDirBox, "130", "134"}));
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/root/ETC"));
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/root/c/GAMES"));
}

TEST_F(SetupFlow, AnInstallFolderOnTheHostsOwnFilesIsRefusedAndNothingIsWrittenThere) {
  // Z: is the host's file system: an existing host folder, a new one below it and its root.
  std::filesystem::create_directories(temp_ + "/host");
  std::string host = "Z:" + temp_ + "/host";
  std::replace(host.begin(), host.end(), '/', '\\');
  std::string script = "0 dialog 129 button 1\n";
  for (const std::string& typed : {host, host + "\\new", std::string("Z:\\"), std::string("Z:")})
    script +=
        "0 dialog 130 text 1003 " + typed + "\n0 dialog 130 button 1\n0 dialog 131 button 1\n0 msgbox OK\n";
  Run(script + "0 dialog 130 button 2\n0 dialog 134 button 1\n");
  EXPECT_EQ(Seen(), (Seq{"102", "129", "130", "131", kAppDirBox, "130", "131", kAppDirBox, "130", "131",
                         kAppDirBox, "130", "131", kAppDirBox, "130", "134"}));
  EXPECT_TRUE(std::filesystem::is_empty(temp_ + "/host"));
}

TEST_F(SetupFlow, TheTwoDiskMediumInstallsEveryFileItsFoldersGroupAndStart) {
  Run(std::string(kThroughWizard) + kDisk2 + "0 msgbox OK\n");
  EXPECT_EQ(Seen(), (Seq{"102", "129", "130", "131", "132", "133", "138", kDoneBox}));
  EXPECT_EQ(ItemTexts(133, 1010), (Seq{"'QORMGAME DISK 2'"}));
  EXPECT_EQ(ItemTexts(133, 1011), (Seq{"D:\\"}));

  const hako::standin::SetupMedium medium = hako::standin::QormgameMedium();
  for (const auto& [path, index] : medium.Installed) {
    const auto& content = medium.Files[index].Content;
    EXPECT_EQ(Read(Host("C:\\QORMGAME\\" + path)), std::string(content.begin(), content.end())) << path;
  }
  // Nothing else lands in the install folder: no temporary files are left.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Host("C:\\QORMGAME")))
    files += e.is_regular_file();
  EXPECT_EQ(files, medium.Installed.size());
  EXPECT_TRUE(std::filesystem::is_directory(Host("C:\\QORMGAME\\SAVE")));

  EXPECT_EQ(
      hako::progman::fake::Commands(),
      (Seq{"[ShowGroup(\"QORMGAME\",1)]", "[CreateGroup(\"QORMGAME\")]", "[ReplaceItem(\"QORMGAME\")]",
           "[AddItem(C:\\QORMGAME\\qormgame.exe,\"QORMGAME\",\"\",0,,,\"\",0,0)]",
           "[ReplaceItem(\"QORMGAME OPTION\")]",
           "[AddItem(C:\\QORMGAME\\option.exe,\"QORMGAME OPTION\",\"\",0,,,\"\",0,0)]", "[ExitProgman(1)]"}));
  EXPECT_FALSE(hako::progman::fake::Running());
  EXPECT_TRUE(std::filesystem::exists(GroupsFolder() + "/QORMGAME/QORMGAME.desktop"));
  EXPECT_TRUE(std::filesystem::exists(GroupsFolder() + "/QORMGAME/QORMGAME OPTION.desktop"));
  EXPECT_EQ(Read(GroupsFolder() + "/QORMGAME/.order"), "QORMGAME\nQORMGAME OPTION\n");

  const auto launches = hako::process::Recorded();
  ASSERT_EQ(launches.size(), 2u);  // the group manager, then the game
  EXPECT_EQ(launches[0].name, "progman");
  EXPECT_EQ(launches[1].name, "qormgame");
  EXPECT_EQ(launches[1].programDir, Host("C:\\QORMGAME"));

  // Running it again shows the existing group and replaces its items in place.
  hako::debug::Clear();
  hako::progman::fake::ResetForTests();
  Run(std::string(kThroughWizard) + kDisk2 + "0 msgbox OK\n");
  const Seq again = hako::progman::fake::Commands();
  ASSERT_GE(again.size(), 2u);
  EXPECT_EQ(again[0], "[ShowGroup(\"QORMGAME\",1)]");
  EXPECT_EQ(again[1], "[ReplaceItem(\"QORMGAME\")]");
  EXPECT_EQ(Read(GroupsFolder() + "/QORMGAME/.order"), "QORMGAME\nQORMGAME OPTION\n");
}

TEST_F(SetupFlow, ACopyCancelledAtTheDiskPromptSendsNoCommandStartsNothingAndSaysNothing) {
  Run(std::string(kThroughWizard) +
      "0 dialog 133 button 2\n0 dialog 134 button 2\n0 dialog 133 key ESCAPE\n"
      "0 dialog 134 button 1\n");
  const Seq seen = Seen();
  EXPECT_EQ(seen, (Seq{"102", "129", "130", "131", "132", "133", "134", "133", "134"}));
  EXPECT_FALSE(Contains(seen, kDoneBox));
  EXPECT_TRUE(hako::progman::fake::Commands().empty());
  EXPECT_TRUE(hako::process::Recorded().empty());
  // Disk 1 stays installed; of disk 2 nothing, not even part of a file.
  EXPECT_TRUE(std::filesystem::exists(Host("C:\\QORMGAME\\qormgame.exe")));
  std::size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Host("C:\\QORMGAME")))
    files += e.is_regular_file();
  EXPECT_EQ(files, 4u);
}

TEST_F(SetupFlow, AnInsertDiskPromptLeftToItsDefaultEndsTheRunInsteadOfLoopingForever) {
  // The default 継続 looks for the missing disk again and the prompt comes back, unanswered.
  EXPECT_EXIT(Run(kThroughWizard), ::testing::ExitedWithCode(hako::input::kBadScriptExitCode),
              "hako: Dialog 133: not answered by the script 100 times in a row");
}

// An install folder on the host's files, left to the defaults: the destination, the confirmation and
// the refusal box come round again and again, each a different prompt; the run still ends.
TEST_F(SetupFlow, ALoopOfDifferentPromptsLeftToTheirDefaultsEndsTheRun) {
  std::string ini = Read(temp_ + "/root/d/setup.ini");
  const std::size_t at = ini.find("DefDir=QORMGAME");
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, 15, "DefDir=Z:\\x");
  std::ofstream(temp_ + "/root/d/setup.ini", std::ios::binary) << ini;
  EXPECT_EXIT(
      Run("0 dialog 129 button 1\n"), ::testing::ExitedWithCode(hako::input::kBadScriptExitCode),
      "hako: 100 prompts in a row not answered by the script \\(Dialog 130, Dialog 131, MessageBox: ");
}

// SIGTERM while the welcome page waits: the page closes as the program quits, and the cancel path's
// question, asked after that, ends the run at once with the signal's exit code (not the pages again
// until the last-resort timeout ends it).
TEST_F(SetupFlow, AnEndSignalEndsTheRunAtTheCancelQuestionInsteadOfShowingThePagesAgain) {
  EXPECT_EXIT(
      {
        hako::signals::Install();
        ::kill(::getpid(), SIGTERM);
        Run("");
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "opened a prompt after the signal asked it to close");
}

TEST_F(SetupFlow, AnUnreadableSetupIniShowsTheFailureBoxWithoutTheBackdropAndEndsSayingWhy) {
  struct Case {
    const char* ini;  // null: no file; "/": a folder of that name
    const char* line;
  } cases[] = {{nullptr, "cannot read D:\\setup.ini: no such file"},
               {"/", "cannot read D:\\setup.ini: "},
               {"", "D:\\setup.ini is empty"},
               {"[Files]\nDisk=1\n", "D:\\setup.ini has no [Setting] section"},
               {"[Setting]\nTitle=X\n", "D:\\setup.ini has no [Files] section"},
               {"[Setting]\n[Files]\nDisk=1\nCopyDir=%AppDir%\nFile=..\\..\\etc\\passwd,passwd\n",
                "D:\\setup.ini is refused at line 5: File=: the source must lie inside the setup medium: "
                "..\\..\\etc\\passwd"},
               {"[Setting]\n[Files]\nDisk=1\nCopyDir=C:\\OTHER\nFile=A,A\nCopyDir=C:\\X\n",
                "D:\\setup.ini is refused at line 4: CopyDir=: the folder must lie in %AppDir%, %WinDir% or "
                "%SysDir%: C:\\OTHER (and 1 more refused lines)"}};
  for (const Case& c : cases) {
    const std::string what = c.ini ? c.ini : "(missing)";
    hako::debug::Clear();
    std::filesystem::remove_all(temp_ + "/root/d/setup.ini");
    if (c.ini && std::string(c.ini) == "/") {
      std::filesystem::create_directory(temp_ + "/root/d/setup.ini");
    } else if (c.ini) {
      std::ofstream(temp_ + "/root/d/setup.ini") << c.ini;
    }
    const Ended ended = RunToEnd("");
    EXPECT_EQ(Seen(), (Seq{"box:初期化ファイル(SETUP.INI)の読み込みに失敗しました。"})) << what;
    EXPECT_EQ(ended.code, 1) << what;
    ASSERT_EQ(ended.said.size(), 1u) << what;
    EXPECT_TRUE(ended.said[0].starts_with(c.line)) << what << ": " << ended.said[0];
  }
}

// A copy that ends on a failure says why and ends the program with 1; one the user ends says nothing
// and ends it with 0, like an installation that ran to its end.
TEST_F(SetupFlow, ACopyEndedByAFailureSaysWhyAndOneTheUserEndsSaysNothing) {
  std::filesystem::remove(temp_ + "/root/d/DISK2/DATA/QORM3.DAT");
  struct Case {
    const char* what;
    std::string script;
    int code;
    Seq said;
  } cases[] = {
      {"a source missing, cancelled",
       std::string(kThroughWizard) + kDisk2 + "0 dialog 136 button 1015\n",
       1,
       {"cannot read D:\\DISK2\\DATA\\QORM3.DAT: no such file"}},
      {"ended at the disk prompt",
       std::string(kThroughWizard) + "0 dialog 133 button 2\n0 dialog 134 button 1\n",
       0,
       {}},
      {"ended at the welcome page", "0 dialog 129 button 2\n0 dialog 134 button 1\n", 0, {}},
  };
  for (const Case& c : cases) {
    hako::debug::Clear();
    const Ended ended = RunToEnd(c.script);
    EXPECT_EQ(ended.code, c.code) << c.what;
    EXPECT_EQ(ended.said, c.said) << c.what;
    EXPECT_FALSE(Contains(Seen(), kDoneBox)) << c.what;
  }
  // A whole installation says nothing either.
  std::filesystem::remove_all(temp_ + "/root/d");
  ASSERT_TRUE(hako::standin::WriteQormgameMedium(temp_ + "/root/d"));
  const Ended done = RunToEnd(std::string(kThroughWizard) + kDisk2 + "0 msgbox OK\n");
  EXPECT_EQ(done.code, 0);
  EXPECT_EQ(done.said, Seq{});
  EXPECT_TRUE(Contains(Seen(), kDoneBox));
}

// Files the version functions leave unwritten (one write protected, two in use) do not stop the
// installation: the others are installed, the group made and the closing message shown, and then the
// program names the first file, its reason and how many more, and ends with 1.
TEST_F(SetupFlow, FilesLeftUnwrittenAreSaidAtTheEndAfterTheRestIsInstalled) {
  std::filesystem::create_directories(Host("C:\\QORMGAME"));
  std::ofstream(Host("C:\\QORMGAME") + "/vantor.ini") << "old";
  ::chmod((Host("C:\\QORMGAME") + "/vantor.ini").c_str(), 0444);
  hako::version::SetFileInUseForTests("C:\\QORMGAME\\DATA\\qorm2.dat");
  hako::version::SetFileInUseForTests("C:\\QORMGAME\\DATA\\qorm3.dat");
  const Ended ended = RunToEnd(std::string(kThroughWizard) + kDisk2 + "0 msgbox OK\n");
  EXPECT_EQ(Seen(), (Seq{"102", "129", "130", "131", "132", "133", "138", kDoneBox}));
  EXPECT_EQ(ended.code, 1);
  EXPECT_EQ(ended.said,
            Seq{"cannot install C:\\QORMGAME\\vantor.ini: write protected (and 2 more files not installed)"});
  EXPECT_EQ(Read(Host("C:\\QORMGAME\\vantor.ini")), "old");
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\QORMGAME\\DATA\\qorm2.dat")));
  for (const char* installed : {"qormgame.exe", "option.exe", "DATA\\qorm1.dat"})
    EXPECT_TRUE(std::filesystem::exists(Host(std::string("C:\\QORMGAME\\") + installed))) << installed;
  EXPECT_FALSE(hako::progman::fake::Commands().empty());
  EXPECT_EQ(hako::process::Recorded().size(), 2u);
}

}  // namespace
}  // namespace setuptest
