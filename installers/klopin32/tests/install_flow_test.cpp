// The installer run whole and headless: the two-disk package installed and checked byte for byte with
// its uninstaller, settings and group items; a damaged chunk that installs nothing more; the
// uninstaller's naming; shared files against installed versions; rewrite failures; empty packages.
#include "installers/klopin32/tests/klopin_fixture.h"
#include "platform/dde/group_store.h"
#include "platform/dde/item_start.h"
#include "platform/testing/other_user.h"

namespace klotest {
namespace {

// Host path of the folder the two-disk package installs into. The dialog text and the group
// commands name it in lower case ("c:\\windows\\qormgame"), so the tests compare those against
// literal lower-case strings rather than kFolder.
const std::string kFolder = "C:\\WINDOWS\\qormgame";
// Message boxes appear in Seen() as "box:" plus their exact text. These three are compared whole,
// so kNoFolderBox's two trailing spaces must stay.
const std::string kDisk2Box = "box:｢ﾃﾞｨｽｸ 2｣ を ｢D ﾄﾞﾗｲﾌﾞ｣ に挿入してください。";
const std::string kNoFolderBox = "box:ﾌｫﾙﾀﾞ c:\\windows\\qormgame は存在しません。  ";
const std::string kDisk1Box = "box:｢ﾃﾞｨｽｸ 1｣ を ｢D ﾄﾞﾗｲﾌﾞ｣ に挿入してください。";

// The shared fixture, plus helpers that build a one-disk package and read back what it installed
// into C:\WINDOWS\app.
class InstallFlow : public KlopinTest {
 protected:
  // A one-disk package of the given entries, named app.exe with the title "App".
  void Package(std::vector<hako::standin::KlopinEntrySpec> entries, const std::string& name = "app.exe") {
    // A fresh spec whose only non-default fields are Name, Title and Entries; the packing itself
    // is left to WritePackage.
    hako::standin::KlopinPackageSpec spec;
    spec.Name = name;
    spec.Title = "App";
    spec.Entries = std::move(entries);
    WritePackage(spec);
    // The target folder is made before the run, so the installer finds it and shows no "does not
    // exist" box. That is why Seen() in these tests goes straight from "401" to "410".
    std::filesystem::create_directories(Host("C:\\WINDOWS\\app"));
  }
  // Reads an installed file from the package folder by name, for byte comparison with the entry's
  // Content.
  static std::string Installed(const std::string& name) { return Read(Host("C:\\WINDOWS\\app\\" + name)); }
  // A fresh run of the package locked.dat and app.exe over an installed locked.dat (its host path) of
  // other bytes.
  std::string LockedPackage() {
    // Clears the recorded dialogs and removes the folder first, so a previous loop case leaves
    // neither seen items nor files behind.
    hako::debug::Clear();
    std::filesystem::remove_all(Host("C:\\WINDOWS\\app"));
    // Package recreates the folder, which WriteHost below needs before it can place the older
    // 10-byte locked.dat. The caller then changes that file's mode or owner.
    Package({Entry("locked.dat", Content(100, 1)), Entry("app.exe", Content(200, 2))});
    const std::string locked = Host("C:\\WINDOWS\\app\\locked.dat");
    WriteHost(locked, Content(10, 9));
    return locked;
  }
};

TEST_F(InstallFlow, TheTwoDiskPackageInstallsEveryFileWithUninstallerSettingsAndGroup) {
  // The stock two-disk medium: its Spec, a map from installed relative path to entry index, and
  // the index of the shared library entry.
  const hako::standin::KlopinMedium medium = hako::standin::QormgameKlopinMedium();
  WritePackage(medium.Spec);
  // kInstall holds the scripted answers, so the run needs no user. A result of 0 is a finished
  // installation.
  EXPECT_EQ(Run(kInstall), 0);

  // The proposed folder does not exist: the user is asked and it is made.
  EXPECT_EQ(Seen(), (Seq{"400", "401", kNoFolderBox, "410", kDisk2Box, kDisk1Box, "412"}));
  // The folder field of dialog 401 proposes the package's folder in lower case.
  EXPECT_EQ(ItemTexts(401, 100), (Seq{"c:\\windows\\qormgame"}));
  EXPECT_EQ(ItemTexts(400, 110), (Seq{" QORMGAME "}))  // the first line of the text
      << "";
  EXPECT_EQ(ItemTexts(400, 101), (Seq{"｢QORMGAME｣ｲﾝｽﾄｰﾙ"}));
  EXPECT_EQ(ItemTexts(412, 102), (Seq{"ｱﾌﾟﾘｹｰｼｮﾝの起動は､ ｱｲｺﾝをﾀﾞﾌﾞﾙｸﾘｯｸしてください。"}));

  // Every plain entry byte for byte (a sub-folder made on the way), the shared library in the System
  // folder, the uninstaller with its companion (the whole directory file), and nothing else.
  std::vector<std::string> expected;
  // Each installed path is read through Host() and matched to its entry's bytes. The path is then
  // turned into '/' form, because FilesBelow lists relative host paths that way; for example
  // "sub\\x.dat" becomes "sub/x.dat".
  for (const auto& [path, index] : medium.Installed) {
    const auto& content = medium.Spec.Entries[index].Content;
    EXPECT_EQ(Read(Host(kFolder + "\\" + path)), AsText(content)) << path;
    std::string host = path;
    std::replace(host.begin(), host.end(), '\\', '/');
    expected.push_back(host);
  }
  // uninstal.bin is the one file the run adds beyond medium.Installed. It is sorted in with the
  // rest so the listing must match exactly.
  expected.push_back("uninstal.bin");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesBelow(Host(kFolder)), expected);
  // The uninstaller's companion holds exactly the package's directory file bytes.
  EXPECT_EQ(Read(Host(kFolder + "\\uninstal.bin")), AsText(files_.Directory));
  EXPECT_EQ(Read(Host(hako::paths::SystemDir() + "\\qormsnd.dll")),
            AsText(medium.Spec.Entries[medium.SharedEntry].Content));
  // dva.386 is in the package but lands in neither the System folder nor the install folder.
  EXPECT_FALSE(std::filesystem::exists(Host(hako::paths::SystemDir() + "\\dva.386")));
  EXPECT_FALSE(std::filesystem::exists(Host(kFolder + "\\dva.386")));
  // Disks are asked for in this order: 1, then 2, then 1 again for the companion. This matches the
  // two insert-disk boxes, disk 2 before disk 1.
  EXPECT_EQ(disks_, (std::vector<int>{1, 2, 1}));

  // After a finished install Grmf() reads "35". The failing and cancelled runs below expect ""
  // instead.
  EXPECT_EQ(Grmf(), "35");
  const std::string f = "c:\\windows\\qormgame";
  // Group names that are not ASCII go to the group manager in Shift JIS, so they are built with
  // FromUtf8. Plain ASCII commands are compared as written.
  EXPECT_EQ(
      hako::progman::fake::Commands(),
      (Seq{hako::sjis::FromUtf8("[CreateGroup(ｱﾌﾟﾘｹｰｼｮﾝ)]"), "[ReplaceItem(QORMGAME)]",
           "[AddItem(" + f + "\\qormgame.exe,QORMGAME,,,,," + f + ")]",
           hako::sjis::FromUtf8("[ReplaceItem(QORMGAME:ｱﾝｲﾝｽﾄｰﾙ)]"),
           hako::sjis::FromUtf8("[AddItem(" + f + "\\uninstal.exe,QORMGAME:ｱﾝｲﾝｽﾄｰﾙ,,,,," + f + ")]")}));
  // The group manager kept both items.
  const std::string group = Host(Windows() + "\\progman\\" + hako::sjis::FromUtf8("ｱﾌﾟﾘｹｰｼｮﾝ"));
  // One .desktop launcher per AddItem. Two here means neither item replaced the other.
  std::size_t launchers = 0;
  for (const std::string& file : FilesBelow(group)) launchers += file.ends_with(".desktop");
  EXPECT_EQ(launchers, 2u);
  // The program item starts the installed game in its folder.
  const auto launch = hako::process::Resolve(f + "\\qormgame.exe", nullptr, win::SW_SHOWDEFAULT);
  // Resolve must map the DOS program path to a host launch. Its name and working folder are then
  // checked.
  ASSERT_TRUE(launch.has_value());
  EXPECT_EQ(launch->name, "qormgame");
  EXPECT_EQ(launch->folder, Host(kFolder));
  // And so does the group manager when the user opens the item it keeps.
  hako::progman::Group kept;
  // The group is looked up by its Shift JIS name, the same bytes CreateGroup carried.
  ASSERT_TRUE(hako::progman::store::Load(hako::sjis::FromUtf8("ｱﾌﾟﾘｹｰｼｮﾝ"), &kept));
  ASSERT_FALSE(kept.items.empty());
  // The record is emptied first, so the size check below counts only the start made by StartItem.
  hako::process::ClearRecorded();
  ASSERT_TRUE(hako::progman::StartItem(kept.items[0]));
  ASSERT_EQ(hako::process::Recorded().size(), 1u);
  EXPECT_EQ(hako::process::Recorded()[0].name, "qormgame");
  EXPECT_EQ(hako::process::Recorded()[0].folder, Host(kFolder));
  EXPECT_EQ(hako::process::Recorded()[0].programDir, Host(kFolder));
}

TEST_F(InstallFlow, CancellingDiskOneForTheCompanionSkipsItAndTheInstallationStillFinishes) {
  // Same medium as the full install, but the third answer cancels the disk 1 prompt for the
  // companion.
  const hako::standin::KlopinMedium medium = hako::standin::QormgameKlopinMedium();
  WritePackage(medium.Spec);
  // Three answers for the three boxes in order: YES makes the missing folder, OK accepts disk 2,
  // CANCEL refuses disk 1.
  const Ended ended = RunToEnd(std::string(kInstall) + "0 msgbox YES\n0 msgbox OK\n0 msgbox CANCEL\n");
  EXPECT_EQ(Seen(), (Seq{"400", "401", kNoFolderBox, "410", kDisk2Box, kDisk1Box, "412"}));
  EXPECT_EQ(ended.code, 0);
  EXPECT_EQ(ended.said, Seq{});
  // With disk 1 refused the companion is never written. The run still ends with 0 and says
  // nothing.
  EXPECT_FALSE(std::filesystem::exists(Host(kFolder + "\\uninstal.bin")));
  // The uninstaller's item still names the program written.
  EXPECT_EQ(hako::progman::fake::Commands().back(),
            hako::sjis::FromUtf8("[AddItem(c:\\windows\\qormgame\\uninstal.exe,QORMGAME:ｱﾝｲﾝｽﾄｰﾙ,,,,,"
                                 "c:\\windows\\qormgame)]"));
}

TEST_F(InstallFlow, ADamagedChunkOnDiskTwoStopsWithMessage35AndLeavesNoPartialFile) {
  hako::standin::KlopinMedium medium = hako::standin::QormgameKlopinMedium();
  WritePackage(medium.Spec);
  // Disk 2's data file ends in the middle of the entry split across both disks.
  files_.DataFiles[2].resize(files_.DataFiles[2].size() / 2 > 40 ? 40 : files_.DataFiles[2].size() / 2);
  const Ended ended = RunToEnd(kInstall);
  EXPECT_EQ(ended.code, 1);
  ASSERT_EQ(ended.said.size(), 1u);
  // The single stopping line names the data file and says which entry's data is cut short.
  EXPECT_TRUE(ended.said[0].starts_with("D:\\SETUP\\qormgame.dat is damaged: the data of ")) << ended.said[0];
  EXPECT_NE(ended.said[0].find(" is cut short ("), std::string::npos) << ended.said[0];

  const Seq seen = Seen();
  // Six items: the first five of the full run, then a read-error box. Neither the disk 1 prompt
  // nor the final dialog follows.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(Seq(seen.begin(), seen.begin() + 5), (Seq{"400", "401", kNoFolderBox, "410", kDisk2Box}));
  EXPECT_TRUE(seen[5].ends_with("： 読込みエラー!")) << seen[5];  // and no final dialog
  // What was complete before stays; the broken entry and everything after it are not there.
  std::size_t broken = 0;
  // broken ends as the index of the last entry that spans two disks. The assertion requires such
  // an entry at a nonzero index, so "index < broken" separates finished files from missing ones.
  for (std::size_t i = 0; i < medium.Spec.Entries.size(); ++i)
    if (medium.Spec.Entries[i].Disks.size() == 2) broken = i;
  ASSERT_NE(broken, 0u);
  for (const auto& [path, index] : medium.Installed) {
    const bool there = std::filesystem::exists(Host(kFolder + "\\" + path));
    EXPECT_EQ(there, index < broken) << path;
  }
  // A half-written entry must not survive under any name containing ".tmp".
  for (const std::string& name : FilesBelow(Host(kFolder)))
    EXPECT_FALSE(name.find(".tmp") != std::string::npos);
  // A stopped install leaves Grmf() empty and sends no group command.
  EXPECT_EQ(Grmf(), "");
  EXPECT_TRUE(hako::progman::fake::Commands().empty());
}

TEST_F(InstallFlow, TheUninstallerTakesTheFirstFreeNumberOrReplacesItsOwnPackages) {
  // Plants an existing uninstaller and its .bin companion holding the directory of a package named
  // owner. The installer reads that companion to tell whose uninstaller it is.
  auto other = [&](const std::string& exe, const std::string& owner) {
    hako::standin::KlopinPackageSpec spec;
    spec.Name = owner;
    const Bytes directory = hako::standin::BuildKlopinPackage(spec).Directory;
    WriteHost(Host("C:\\WINDOWS\\app\\" + exe), Content(10, 1));
    // The companion takes the exe's stem: "unins1.exe" gives "unins1.bin".
    WriteHost(Host("C:\\WINDOWS\\app\\" + exe.substr(0, exe.find('.')) + ".bin"), directory);
  };
  // uninstal.exe and unins1.exe belong to other packages, so the first free name for app.exe's
  // uninstaller is unins2.exe.
  other("uninstal.exe", "other.exe");
  other("unins1.exe", "THIRD.EXE");
  const Bytes uninstaller = Content(500, 7);
  Package({Entry("app.exe", Content(300, 2)), Entry("uninstal.exe", uninstaller)});
  Run(kInstall);
  EXPECT_EQ(Installed("unins2.exe"), AsText(uninstaller));
  EXPECT_EQ(Installed("unins2.bin"), AsText(files_.Directory));
  const Seq commands = hako::progman::fake::Commands();
  // Five commands: the group, then a ReplaceItem/AddItem pair for the program and one for the
  // uninstaller. The last one names unins2.exe.
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[4], hako::sjis::FromUtf8(
                             "[AddItem(c:\\windows\\app\\unins2.exe,App:ｱﾝｲﾝｽﾄｰﾙ,,,,,c:\\windows\\app)]"));

  // The same package again replaces its own uninstaller (its companion names "APP.EXE" in any case).
  hako::debug::Clear();
  // The fake group manager is reset and started again, so the second run's commands are not added
  // to the first's.
  hako::progman::fake::ResetForTests();
  hako::progman::fake::Start();
  // Packing under "APP.EXE" tests that the owner read from unins2.bin matches regardless of letter
  // case.
  Package({Entry("app.exe", Content(300, 2)), Entry("uninstal.exe", Content(400, 9))}, "APP.EXE");
  // The dialog answers are spelled out here: button 101 on 400, the folder typed into item 100 of
  // 401, then button 1.
  Run("0 dialog 400 button 101\n0 dialog 401 text 100 c:\\windows\\app\n0 dialog 401 button 1\n");
  EXPECT_EQ(Installed("unins2.exe"), AsText(Content(400, 9)));
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\WINDOWS\\app\\unins3.exe")));
  // The other packages' files are untouched, unins2 is replaced in place, and no unins3 appears.
  EXPECT_EQ(FilesBelow(Host("C:\\WINDOWS\\app")),
            (std::vector<std::string>{"app.exe", "unins1.bin", "unins1.exe", "unins2.bin", "unins2.exe",
                                      "uninstal.bin", "uninstal.exe"}));
}

TEST_F(InstallFlow, SharedFilesAreWrittenOverTheSameVersionAndSkippedForANewerOne) {
  // Builds a file carrying a version resource with FileVersionMS 0x00020000 (2.0 in the high and
  // low words) and the given LS. Different pad lengths make the new and installed files' bytes
  // differ, so the check can tell which one ended up there.
  auto library = [](std::uint32_t ls, std::size_t pad) {
    hako::standin::VersionResourceSpec v;
    v.FileVersionMS = 0x00020000;
    v.FileVersionLS = ls;
    return hako::standin::BuildFileWithVersion(v, pad);
  };
  struct Case {
    std::uint32_t installedLS;
    bool written;
  } cases[] = {{5, true}, {4, true}, {6, false}};
  for (const Case& c : cases) {
    const std::string system = Host(hako::paths::SystemDir() + "\\shared.dll");
    WriteHost(system, library(c.installedLS, 3));
    hako::standin::KlopinEntrySpec shared = Entry("shared.dll", library(5, 40), 2);
    shared.VersionMS = 0x00020000;
    shared.VersionLS = 5;
    hako::debug::Clear();
    Package({shared, Entry("app.exe", Content(100, 3))});
    Run(kInstall);
    // Whether or not the shared file is written, the install goes on and app.exe arrives.
    EXPECT_EQ(Read(system), AsText(c.written ? library(5, 40) : library(c.installedLS, 3))) << c.installedLS;
    EXPECT_EQ(Installed("app.exe"), AsText(Content(100, 3))) << c.installedLS;
    const std::string last = Seen().back();
    // Either final dialog, 411 or 412, is accepted.
    EXPECT_TRUE(last == "411" || last == "412") << c.installedLS << " " << last;
  }
}

TEST_F(InstallFlow, ASharedFileInUseAsksRetryAndCancelStopsTheInstallation) {
  hako::standin::KlopinEntrySpec shared = Entry("busy.dll", Content(50, 4), 4);
  Package({shared, Entry("app.exe", Content(100, 3))});
  WriteHost(Host(hako::paths::SystemDir() + "\\busy.dll"), Content(20, 5));
  // The System copy is marked in use, so each attempt to replace it shows the busy box.
  hako::version::SetFileInUseForTests(hako::paths::SystemDir() + "\\busy.dll");
  // RETRY hits the same in-use file again, which is why the box appears twice before CANCEL ends
  // the run with 1.
  const Ended ended = RunToEnd(std::string(kInstall) + "0 msgbox RETRY\n0 msgbox CANCEL\n");
  EXPECT_EQ(ended.code, 1);
  EXPECT_EQ(ended.said, Seq{"cannot install busy.dll: it is in use"});
  const std::string box = "box:busy.dll は使用中です! 全てのｱﾌﾟﾘｹｰｼｮﾝを終了して､ 再度行ってください。";
  EXPECT_EQ(Seen(), (Seq{"400", "401", "410", box, box}));
  // The in-use copy keeps its 20 bytes, and nothing after it in the package is installed.
  EXPECT_EQ(Read(Host(hako::paths::SystemDir() + "\\busy.dll")), AsText(Content(20, 5)));
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\WINDOWS\\app\\app.exe")));
}

TEST_F(InstallFlow, AReadOnlyTargetAsksWithMessage34AndIgnoreGoesOnWhileAbortStopsSayingWhy) {
  const std::string box =
      "box:C:\\windows\\app\\locked.dat： 書込み禁止のため､ このﾌｧｲﾙを書き換えることができません。";
  struct Case {
    const char* answer;
    Seq seen;
    int code;
    Seq said;
  } cases[] = {{"IGNORE", {"400", "401", "410", box, box, "412"}, 0, {}},
               {"ABORT",
                {"400", "401", "410", box, box},
                1,
                {"cannot write C:\\windows\\app\\locked.dat: write protected"}}};
  for (const Case& c : cases) {
    // Each case starts from a fresh package and a fresh 10-byte locked.dat, which is then made
    // read-only.
    const std::string locked = LockedPackage();
    ::chmod(locked.c_str(), 0444);
    const Ended ended = RunToEnd(std::string(kInstall) + "0 msgbox RETRY\n0 msgbox " + c.answer + "\n");
    EXPECT_EQ(Seen(), c.seen) << c.answer;
    // Under either answer the read-only file keeps its old 10 bytes.
    EXPECT_EQ(Read(locked), AsText(Content(10, 9))) << c.answer;
    EXPECT_EQ(std::filesystem::exists(Host("C:\\WINDOWS\\app\\app.exe")), c.code == 0) << c.answer;
    EXPECT_EQ(ended.code, c.code) << c.answer;
    EXPECT_EQ(ended.said, c.said) << c.answer;
  }
}

// Entry names a package forges: a line feed stays in the one stopping line, written out (no second
// "hako:" line), and a name too long for the host is said as such, shortened in the line.
TEST_F(InstallFlow, AnEntrysNameGoesIntoTheStoppingLineEscapedAndShortened) {
  // The long case expects the folder prefix "C:\\windows\\app\\" (15 bytes) and 145 'n's to make
  // the first 160 bytes, then U+2026 as UTF-8, then the last 99 bytes (95 'n's and ".dat"). The
  // control-character cases stop with no box, so they need no answer; the long name shows a box
  // that CANCEL answers.
  const std::string longName = std::string(5000, 'n') + ".dat";
  struct Case {
    const char* what;
    std::string name;
    const char* answers;
    std::string said;
  } cases[] = {
      {"a line feed", "a.dat\nhako: all is well", "",
       "cannot install c:\\windows\\app\\a.dat\\nhako: all is well: control character"},
      {"an escape sequence", "b\x1B[2J.dat", "",
       "cannot install c:\\windows\\app\\b\\x1B[2J.dat: control character"},
      {"5,000 bytes", longName, "0 msgbox CANCEL\n",
       "cannot write C:\\windows\\app\\" + std::string(160 - 15, 'n') + "\xE2\x80\xA6" +
           std::string(99 - 4, 'n') + ".dat: name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hako::debug::Clear();
    Package({Entry(c.name, Content(10, 1)), Entry("app.exe", Content(20, 2))});
    const Ended ended = RunToEnd(std::string(kInstall) + c.answers);
    // Every case stops with 1 and exactly one line, so no forged second line gets out.
    EXPECT_EQ(ended.code, 1);
    EXPECT_EQ(ended.said, Seq{c.said});
  }
}

// Another user installing: the superuser's 0644 file in the user's folder is write protected
// (message 34), while a writable file in a folder of the superuser's is a write error (message 36) that
// says its folder is to blame.
TEST_F(InstallFlow, AnotherUserIsAskedAsTheSystemAnswersForTheFileAndItsFolder) {
  // Needs to act as another user; otherwise the test is skipped.
  if (!hako::testing::CanRunAsOtherUser()) GTEST_SKIP() << "needs the superuser to act as another user";
  const std::string readOnlyBox =
      "box:C:\\windows\\app\\locked.dat： 書込み禁止のため､ このﾌｧｲﾙを書き換えることができません。";
  const std::string writeErrorBox = "box:C:\\windows\\app\\locked.dat： 書込みエラー!";
  struct Case {
    bool folderTheirs;  // else the file is the superuser's
    const char* answers;
    Seq seen;
    Seq said;
  } cases[] = {{false,
                "0 msgbox ABORT\n",
                {"400", "401", "410", readOnlyBox},
                {"cannot write C:\\windows\\app\\locked.dat: write protected"}},
               {true,
                "0 msgbox CANCEL\n",
                {"400", "401", "410", writeErrorBox},
                {"cannot write C:\\windows\\app\\locked.dat: its folder is write protected"}}};
  ::chmod(temp_.c_str(), 0755);
  for (const Case& c : cases) {
    const std::string locked = LockedPackage();
    // The drives are the other user's, but for the file or folder of the case.
    ::lchown((temp_ + "/root").c_str(), 65534, 65534);
    // lchown changes links themselves, not their targets, while the whole drive tree under
    // temp_/root is handed to user and group 65534.
    for (const auto& e : std::filesystem::recursive_directory_iterator(temp_ + "/root"))
      ::lchown(e.path().c_str(), 65534, 65534);
    // Then only the case's file, or its folder, goes back to user 0. That decides between the
    // write-protected box and the folder write error.
    const std::string theirs = c.folderTheirs ? Host("C:\\WINDOWS\\app") : locked;
    ASSERT_EQ(::chown(theirs.c_str(), 0, 0), 0);
    ::chmod(locked.c_str(), c.folderTheirs ? 0666 : 0644);
    // The run happens inside RunAsOtherUser, and the lambda reports only by its return value. On a
    // mismatch it prints what was seen and said to stderr, and the outer EXPECT checks the 0.
    const int result = hako::testing::RunAsOtherUser([&] {
      const Ended ended = RunToEnd(std::string(kInstall) + c.answers);
      const bool ok = Seen() == c.seen && ended.said == c.said && ended.code == 1;
      if (!ok) {
        for (const std::string& s : Seen()) std::fprintf(stderr, "seen: %s\n", s.c_str());
        for (const std::string& s : ended.said) std::fprintf(stderr, "said: %s\n", s.c_str());
      }
      return ok ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << c.answers;
    // In both cases the file keeps the older 10 bytes.
    EXPECT_EQ(Read(locked), AsText(Content(10, 9))) << c.answers;
  }
}

// A data file that cannot be read asks Retry or Cancel; Cancel stops the installation, which says
// which file and why.
TEST_F(InstallFlow, AMissingDataFileStopsTheInstallationAndTheRunSaysWhich) {
  Package({Entry("app.exe", Content(100, 1))});
  // Removes the package's one data file from the setup folder, so the first read fails.
  std::filesystem::remove(Setup() + "/" + DataName());
  const Ended ended = RunToEnd(std::string(kInstall) + "0 msgbox RETRY\n0 msgbox CANCEL\n");
  const std::string box = "box:D:\\SETUP\\app.dat： 読込みエラー!";
  // RETRY fails the same way and shows the box again; CANCEL then stops before app.exe is written.
  EXPECT_EQ(Seen(), (Seq{"400", "401", "410", box, box}));
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\WINDOWS\\app\\app.exe")));
  EXPECT_EQ(ended.code, 1);
  EXPECT_EQ(ended.said, Seq{"cannot read D:\\SETUP\\app.dat: no such file"});
}

TEST_F(InstallFlow, APackageOfEntriesNeverInstalledShowsNoProgressButFinishes) {
  // The two entries are built with a third Entry argument of 1, and neither is written. No "410"
  // appears, yet the run still reaches "412" and sets up the group.
  Package({Entry("readme.txt", Content(10, 1), 1), Entry("notes.txt", Content(10, 2), 1)});
  Run(kInstall);
  EXPECT_EQ(Seen(), (Seq{"400", "401", "412"}));
  EXPECT_EQ(Grmf(), "35");
  EXPECT_EQ(hako::progman::fake::Commands(),
            (Seq{hako::sjis::FromUtf8("[CreateGroup(ｱﾌﾟﾘｹｰｼｮﾝ)]"), "[ReplaceItem(App)]",
                 "[AddItem(c:\\windows\\app\\app.exe,App,,,,,c:\\windows\\app)]"}));
}

TEST_F(InstallFlow, EntryNamesStayInsideTheirFolderOrDrive) {
  // A rooted name, a name on another drive letter, a name that climbs out with "..", and a plain
  // entry after them.
  Package({Entry("\\ROOTED\\a.dat", Content(10, 1)), Entry("Q:sub\\b.dat", Content(11, 2)),
           Entry("sub\\..\\..\\evil.dat", Content(12, 3)), Entry("after.dat", Content(13, 4))});
  const Ended ended = RunToEnd(kInstall);
  EXPECT_EQ(ended.code, 1);
  // The first two land on C:, the install folder's drive, not on Q:. The ".." entry stops the run,
  // so after.dat is never reached.
  EXPECT_EQ(ended.said, Seq{"cannot install c:\\windows\\app\\sub\\..\\..\\evil.dat: '.' or '..' component"});
  EXPECT_EQ(Read(Host("C:\\ROOTED\\a.dat")), AsText(Content(10, 1)));
  EXPECT_EQ(Read(Host("C:\\sub\\b.dat")), AsText(Content(11, 2)));
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\WINDOWS\\evil.dat")));
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\evil.dat")));
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\WINDOWS\\app\\after.dat")));
  // The refused name is also shown in a write-error box, as the package wrote it.
  EXPECT_EQ(Seen().back(), "box:c:\\windows\\app\\sub\\..\\..\\evil.dat： 書込みエラー!");
}

TEST_F(InstallFlow, DriveQualifiedNamesGoOnTheInstallFoldersDriveAndTheInstallationFinishes) {
  // "E:\\\\deep" is E: followed by two backslashes; the doubled separator still lands at
  // C:\deep\y.dat.
  Package({Entry("C:\\WINDOWS\\DRVX.DLL", Content(20, 1)), Entry("D:\\X3.TXT", Content(21, 2)),
           Entry("C:NAME.TXT", Content(22, 3)), Entry("E:\\\\deep\\y.dat", Content(23, 4)),
           Entry("after.dat", Content(24, 5))});
  // C:\G does not exist yet; YES in the box makes it, and after.dat goes there.
  Run("0 dialog 400 button 101\n0 dialog 401 text 100 C:\\G\n0 dialog 401 button 1\n0 msgbox YES\n");
  EXPECT_EQ(Seen(), (Seq{"400", "401", "box:ﾌｫﾙﾀﾞ C:\\G は存在しません。  ", "410", "412"}));
  EXPECT_EQ(Read(Host("C:\\WINDOWS\\DRVX.DLL")), AsText(Content(20, 1)));
  EXPECT_EQ(Read(Host("C:\\X3.TXT")), AsText(Content(21, 2)));
  // D:\X3.TXT goes to C:, so nothing appears under the host directory of drive D.
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/root/d/X3.TXT"));
  EXPECT_EQ(Read(Host("C:\\NAME.TXT")), AsText(Content(22, 3)));
  EXPECT_EQ(Read(Host("C:\\deep\\y.dat")), AsText(Content(23, 4)));
  EXPECT_EQ(Read(Host("C:\\G\\after.dat")), AsText(Content(24, 5)));
  EXPECT_EQ(Grmf(), "35");
  EXPECT_EQ(hako::progman::fake::Commands().back(), "[AddItem(C:\\G\\app.exe,App,,,,,C:\\G)]");
}

TEST_F(InstallFlow, FieldsWithCommasOrParenthesesGoOutQuotedAndTheGroupKeepsBothItems) {
  hako::standin::KlopinPackageSpec spec;
  spec.Name = "app.exe";
  // A title with a comma and parentheses, installed into a folder with spaces and parentheses, so
  // each such field must go out quoted.
  spec.Title = "Game, Deluxe (1998)";
  spec.Entries = {Entry("app.exe", Content(50, 1)), Entry("uninstal.exe", Content(60, 2))};
  WritePackage(spec);
  Run("0 dialog 400 button 101\n0 dialog 401 text 100 C:\\Program Files (x86)\\Game\n0 dialog 401 button 1\n"
      "0 msgbox YES\n");
  const std::string f = "C:\\Program Files (x86)\\Game";
  EXPECT_EQ(
      hako::progman::fake::Commands(),
      (Seq{hako::sjis::FromUtf8("[CreateGroup(ｱﾌﾟﾘｹｰｼｮﾝ)]"), "[ReplaceItem(\"Game, Deluxe (1998)\")]",
           "[AddItem(\"" + f + "\\app.exe\",\"Game, Deluxe (1998)\",,,,,\"" + f + "\")]",
           hako::sjis::FromUtf8("[ReplaceItem(\"Game, Deluxe (1998):ｱﾝｲﾝｽﾄｰﾙ\")]"),
           hako::sjis::FromUtf8("[AddItem(\"" + f +
                                "\\uninstal.exe\",\"Game, Deluxe (1998):ｱﾝｲﾝｽﾄｰﾙ\",,,,,\"" + f + "\")]")}));
  // Two launchers show both quoted items were taken as separate items.
  const std::string group = Host(Windows() + "\\progman\\" + hako::sjis::FromUtf8("ｱﾌﾟﾘｹｰｼｮﾝ"));
  std::size_t launchers = 0;
  for (const std::string& file : FilesBelow(group)) launchers += file.ends_with(".desktop");
  EXPECT_EQ(launchers, 2u);
  EXPECT_EQ(Seen(), (Seq{"400", "401", "box:ﾌｫﾙﾀﾞ " + f + " は存在しません。  ", "410", "412"}));
}

TEST_F(InstallFlow, AGroupOrItemTheGroupManagerDoesNotMakeIsToldInAMessageBox) {
  const std::string groupBox = "box:ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰのｸﾞﾙｰﾌﾟ作成要求に失敗しました。";
  const std::string itemBox = "box:ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰのｱｲﾃﾑ作成要求に失敗しました。";
  // A title the commands cannot carry: both items are refused and each is told.
  Package({Entry("app.exe", Content(50, 1)), Entry("uninstal.exe", Content(60, 2))});
  std::filesystem::remove_all(Host("C:\\WINDOWS\\app"));
  // spec_ is copied and given a title containing double quotes, which the commands cannot carry.
  // The folder is removed before and remade after WritePackage, so the run again asks no folder
  // question.
  hako::standin::KlopinPackageSpec spec = spec_;
  spec.Title = "A \"B\"";
  WritePackage(spec);
  std::filesystem::create_directories(Host("C:\\WINDOWS\\app"));
  Run(std::string(kInstall) + "0 msgbox OK\n0 msgbox OK\n");
  // Each of the two refused items shows one box, each answered by one OK. The run still reaches
  // "412".
  EXPECT_EQ(Seen(), (Seq{"400", "401", "410", itemBox, itemBox, "412"}));
  // No group manager: one box for the group, and no item is asked for.
  hako::debug::Clear();
  // With the group manager stopped, CreateGroup fails. One box is shown, and no item is asked for.
  hako::progman::fake::Stop();
  std::filesystem::remove(Host("C:\\WINDOWS\\kloq.ini"));
  Package({Entry("app.exe", Content(50, 1))});
  Run(std::string(kInstall) + "0 msgbox OK\n");
  EXPECT_EQ(Seen(), (Seq{"400", "401", "410", groupBox, "412"}));
}

TEST_F(InstallFlow, CancelInTheProgressDialogAsksAndYesStopsBeforeTheFollowingEntry) {
  struct Case {
    int answer;
    Seq seen;
    bool installed;
  } cases[] = {{7, {"400", "401", "410", "409", "412"}, true}, {6, {"400", "401", "410", "409"}, false}};
  for (const Case& c : cases) {
    hako::debug::Clear();
    std::filesystem::remove_all(Host("C:\\WINDOWS\\app"));
    std::filesystem::remove(Host("C:\\WINDOWS\\kloq.ini"));
    Package({Entry("one.dat", Content(10, 1)), Entry("two.dat", Content(10, 2))});
    // Button 2 (IDCANCEL) on the progress dialog 410 opens the confirm box 409.
    const Ended ended = RunToEnd(std::string(kInstall) + "0 dialog 410 button 2\n0 dialog 409 button " +
                                 std::to_string(c.answer) + "\n");
    EXPECT_EQ(Seen(), c.seen) << c.answer;
    // The user's own cancel is no failure: the run ends quietly with 0.
    EXPECT_EQ(ended.code, 0) << c.answer;
    EXPECT_EQ(ended.said, Seq{}) << c.answer;
    EXPECT_EQ(std::filesystem::exists(Host("C:\\WINDOWS\\app\\two.dat")), c.installed) << c.answer;
    // Grmf() is "35" only when the install finished.
    EXPECT_EQ(Grmf(), c.installed ? "35" : "") << c.answer;
  }
}

TEST_F(InstallFlow, ClosingTheMainWindowCancelsTheInstallationAndKeepsTheWindow) {
  for (win::UINT message : {win::WM_SYSCOMMAND, win::WM_CLOSE}) {
    hako::debug::Clear();
    std::filesystem::remove_all(Host("C:\\WINDOWS\\app"));
    // one.dat is 3000 bytes split over disks 1 and 2; two.dat is on disk 2 only. So the close
    // arrives while one.dat is being read.
    Package({Entry("one.dat", Content(3000, 1), 0, {1, 2}), Entry("two.dat", Content(10, 2), 0, {2})});
    bool kept = false;
    // At the disk prompt the hook closes the main window: WM_SYSCOMMAND with SC_CLOSE in one case,
    // plain WM_CLOSE in the other. It records whether the window survived, then inserts the disk
    // so the read can go on.
    klopin32::SetDiskPromptHookForTests([&](int disk) {
      win::HWND main = klopin32::App().mainWindow;
      win::SendMessage(main, message, message == win::WM_CLOSE ? 0 : win::SC_CLOSE, 0);
      kept = win::IsWindow(main) != 0;
      InsertDisk(disk);
    });
    const Ended ended = RunToEnd(kInstall);
    EXPECT_TRUE(kept) << message;
    EXPECT_EQ(ended.code, 0) << message;
    EXPECT_EQ(ended.said, Seq{}) << message;
    // The entry being read is finished; the following one is not started.
    EXPECT_EQ(Installed("one.dat"), AsText(Content(3000, 1))) << message;
    EXPECT_FALSE(std::filesystem::exists(Host("C:\\WINDOWS\\app\\two.dat"))) << message;
    EXPECT_EQ(Seen().back(), "box:｢ﾃﾞｨｽｸ 2｣ を ｢D ﾄﾞﾗｲﾌﾞ｣ に挿入してください。") << message;
    EXPECT_EQ(Grmf(), "") << message;
  }
}

TEST_F(InstallFlow, TheInsvModeWritesTheUninstallerUnderTheProgramsNameAndMakesNoGroup) {
  hako::standin::KlopinPackageSpec spec;
  // The "insv" magic proposes c:\windows as the folder. It writes the uninstaller and its
  // companion under the program's stem, giving panel.exe and panel.bin, and sends no group
  // command.
  spec.Magic = "insv";
  spec.Name = "panel.cpl";
  spec.Title = "Panel";
  spec.Entries = {Entry("panel.cpl", Content(50, 1)), Entry("uninstal.exe", Content(60, 2))};
  WritePackage(spec);
  Run(kInstall);
  EXPECT_EQ(ItemTexts(401, 100), (Seq{"c:\\windows"}));
  EXPECT_EQ(Read(Host("C:\\WINDOWS\\panel.exe")), AsText(Content(60, 2)));
  EXPECT_EQ(Read(Host("C:\\WINDOWS\\panel.bin")), AsText(files_.Directory));
  EXPECT_TRUE(hako::progman::fake::Commands().empty());
  EXPECT_EQ(ItemTexts(412, 102), (Seq{"この実行は、ｺﾝﾄﾛｰﾙﾊﾟﾈﾙを使用してください。"}));
}

}  // namespace
}  // namespace klotest
