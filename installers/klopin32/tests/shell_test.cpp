// The installer's shell: single instance, start-up failures, the graphic-mode setting, the
// destination's acceptance rules (drive, network, own folder, free space), the gradient's rows and
// the group manager's commands refused for unsafe names.
#include <algorithm>
#include <functional>

#include "installers/klopin32/tests/klopin_fixture.h"
#include "platform/gdi/display.h"

namespace klotest {
namespace {

// The box each refused destination brings up; the tests below expect it once per refused entry,
// after which the destination dialog stays open for the script's next text line.
const std::string kBadFolder = "box:不当なﾌｫﾙﾀﾞです!";

// Every test starts from a one-entry package named app.exe and titled App; later tests read the
// installed app.exe back against Content(2000, 1), and the title App appears in the group
// manager's AddItem command.
class Shell : public KlopinTest {
 protected:
  void SetUp() override {
    KlopinTest::SetUp();
    hako::standin::KlopinPackageSpec spec;
    spec.Name = "app.exe";
    spec.Title = "App";
    spec.Entries = {Entry("app.exe", Content(2000, 1))};
    WritePackage(spec);
  }
  // Installs a package of two entries and calls `seen` at the prompt for the second disk, half-way,
  // with the main window's client size and its top-left position on the screen.
  void RunToDiskPrompt(const std::function<void(const win::RECT& client, const win::POINT& origin)>& seen) {
    // Replaces the package SetUp wrote, so the callers see a run of two entries and not one.
    hako::standin::KlopinPackageSpec spec;
    spec.Name = "app.exe";
    // two.dat is the entry that needs the second disk, so the prompt comes once one.dat is done,
    // half-way through.
    spec.Entries = {Entry("one.dat", Content(100, 1)), Entry("two.dat", Content(100, 2), 0, {2})};
    WritePackage(spec);
    // The default destination (c:\windows\app, as the destination dialog shows) is made in
    // advance, so no box asks to create it and the install reaches the disk prompt with an empty
    // script.
    std::filesystem::create_directories(Host("C:\\WINDOWS\\app"));
    // The hook runs inside Run, so capturing `seen` by reference holds; it inserts the requested
    // disk after calling `seen` so the install goes on to its end.
    klopin32::SetDiskPromptHookForTests([&](int disk) {
      win::RECT client;
      win::GetClientRect(klopin32::App().mainWindow, &client);
      // Converting the client point (0, 0) gives the client area's top-left on the screen, which
      // the callers use to index the framebuffer.
      win::POINT origin{0, 0};
      win::ClientToScreen(klopin32::App().mainWindow, &origin);
      seen(client, origin);
      InsertDisk(disk);
    });
    Run(kInstall);
  }
  // The value goes to key grmf of section setup in kloq.ini, where Grmf() reads the stored choice
  // back.
  static void StoreGrmf(const char* value) {
    win::WritePrivateProfileString("setup", "grmf", value, "kloq.ini");
  }
};

// A minimised window of class QuibClass stands for a copy already running: the second start must
// restore it, show no dialog or box and return 0.
TEST_F(Shell, ASecondStartBringsTheFirstToTheFrontAndEnds) {
  win::WNDCLASS wc;
  wc.lpfnWndProc = &wintest::RecordingProc;
  wc.lpszClassName = "QuibClass";
  ASSERT_TRUE(win::RegisterClass(&wc));
  win::HWND first = win::CreateWindow("QuibClass", "first", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0, 0,
                                      200, 100, nullptr, nullptr, nullptr, nullptr);
  win::ShowWindow(first, win::SW_MINIMIZE);
  ASSERT_TRUE(win::IsIconic(first));
  EXPECT_EQ(Run(""), 0);
  EXPECT_FALSE(win::IsIconic(first));
  EXPECT_TRUE(Seen().empty());
  // The window and class are removed so that later tests do not find a first instance.
  win::DestroyWindow(first);
  win::UnregisterClass("QuibClass", nullptr);
}

// Each case leaves klopin32.bin in a different state; each must bring up exactly one box, end with
// code 1 and say exactly one line.
TEST_F(Shell, StartUpFailuresAreShownOnceAndNothingIsOfferedAndTheRunEndsSayingWhy) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    std::string box;
    std::string line;
  } cases[] = {
      {"missing", [](const std::string&) {}, "box:D:\\SETUP\\KLOPIN32.bin が見つかりません!",
       "cannot read D:\\SETUP\\KLOPIN32.bin: no such file"},
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
       "box:D:\\SETUP\\KLOPIN32.bin が見つかりません!", "cannot read D:\\SETUP\\KLOPIN32.bin: "},
      {"cut short", [](const std::string& path) { WriteHost(path, Bytes(100, 0)); },
       "box:D:\\SETUP\\KLOPIN32.bin： 読込みエラー!",
       "D:\\SETUP\\KLOPIN32.bin is damaged: cut short (100 of 346 bytes)"},
      {"an entry past its end",
       [](const std::string& path) {
         // 346 bytes are as many as the cut-short case lacks, so this file passes the length check
         // and fails only on the entry check.
         Bytes bytes(346 + 4, 0);
         bytes[4] = 'a';  // the program's name
         bytes[344] = 1;  // one entry, in a directory of 4 bytes
         WriteHost(path, bytes);
       },
       "box:D:\\SETUP\\KLOPIN32.bin： 読込みエラー!",
       "D:\\SETUP\\KLOPIN32.bin is damaged: entry 0 lies beyond the directory"},
  };
  for (const Case& c : cases) {
    hako::debug::Clear();
    // remove_all and not remove, since the previous case may have left a folder at this path.
    std::filesystem::remove_all(Setup() + "/klopin32.bin");
    c.make(Setup() + "/klopin32.bin");
    const Ended ended = RunToEnd("");
    EXPECT_EQ(Seen(), (Seq{c.box})) << c.what;
    EXPECT_EQ(ended.code, 1) << c.what;
    ASSERT_EQ(ended.said.size(), 1u) << c.what;
    // starts_with, because the folder case's expected line stops at the colon and leaves the
    // reason after it open.
    EXPECT_TRUE(ended.said[0].starts_with(c.line)) << c.what << ": " << ended.said[0];
  }
}

// The main window is on the screen before the package is read: a box about a missing package comes
// after the first presented frame, so it takes the script's answer for that frame.
TEST_F(Shell, TheMainWindowIsShownBeforeABoxAboutThePackage) {
  std::filesystem::remove_all(Setup() + "/klopin32.bin");
  const Ended ended = RunToEnd("1 msgbox OK\n");
  EXPECT_EQ(Seen(), (Seq{"box:D:\\SETUP\\KLOPIN32.bin が見つかりません!"}));
  EXPECT_EQ(ended.code, 1);
  // A default of -1 coming back shows that the script's queue held no unused answer.
  EXPECT_EQ(hako::input::NextMessageBoxAnswer(-1), -1) << "the answer for frame 1 was left over";
}

TEST_F(Shell, TheGraphicModeShowsTheStoredDriverAndStoresTheChoice) {
  // Without a setting (or with 100) the button is disabled: a first installation.
  for (const char* stored : {"", "100"}) {
    hako::debug::Clear();
    if (*stored) StoreGrmf(stored);
    Run("0 dialog 400 button 102\n0 dialog 400 button 2\n");
    EXPECT_TRUE(Logged("Dialog 400: item 102 is not an enabled button")) << stored;
    EXPECT_EQ(Seen(), (Seq{"400"})) << stored;
  }
  // Radios 101, 102 and 103 store 35, 3 and 67; with no radio clicked the stored value is kept,
  // 243 still lets the dialog open, and the cancel case picks 103 first to show that the pick is
  // dropped.
  struct Case {
    const char* stored;
    const char* answer;  // the radio chosen, "" for none, "cancel"
    const char* expected;
  } cases[] = {{"35", "", "35"},    {"67", "", "67"},    {"3", "", "3"},      {"35", "102", "3"},
               {"35", "103", "67"}, {"67", "101", "35"}, {"243", "102", "3"}, {"35", "cancel", "35"}};
  for (const Case& c : cases) {
    StoreGrmf(c.stored);
    // Button 102 of dialog 400 opens dialog 403, where the choice is made.
    std::string script = "0 dialog 400 button 102\n";
    if (std::string(c.answer) == "cancel") {
      script += "0 dialog 403 radio 103\n0 dialog 403 button 2\n";
    } else {
      if (*c.answer) script += std::string("0 dialog 403 radio ") + c.answer + "\n";
      script += "0 dialog 403 button 1\n";
    }
    // Cleared after StoreGrmf: the stored setting must survive while the previous case's log and
    // boxes are dropped.
    hako::debug::Clear();
    Run(script);
    EXPECT_EQ(Seen(), (Seq{"400", "403"})) << c.stored << " " << c.answer;
    EXPECT_EQ(Grmf(), c.expected) << c.stored << " " << c.answer;
  }
}

TEST_F(Shell, TheDestinationRefusesShortPathsAndItsOwnFolderAndTakesADriveRoot) {
  Run("0 dialog 400 button 101\n"
      "0 dialog 401 text 100 D:\n0 dialog 401 button 1\n"
      "0 dialog 401 text 100 d:\\setup\\\n0 dialog 401 button 1\n"
      "0 dialog 401 text 100 app\n0 dialog 401 button 1\n"
      "0 dialog 401 text 100 C:\\a\\..\\b\n0 dialog 401 button 1\n"
      "0 dialog 401 text 100 D:\\\n0 dialog 401 button 1\n");
  EXPECT_EQ(Seen(), (Seq{"400", "401", kBadFolder, kBadFolder, kBadFolder, kBadFolder, "410", "412"}));
  // root/d is the host folder behind drive D:.
  EXPECT_EQ(Read(temp_ + "/root/d/app.exe"), AsText(Content(2000, 1)));
  // The item's path joins the root and the name with a single backslash, and the root itself is
  // the working folder.
  EXPECT_EQ(hako::progman::fake::Commands().back(), "[AddItem(D:\\app.exe,App,,,,,D:\\)]");
}

TEST_F(Shell, AFolderOnTheHostsOwnFilesIsRefusedAndNothingIsWrittenThere) {
  // Z: is the host's file system: an existing host folder, a new one below it and its root.
  std::filesystem::create_directories(temp_ + "/host");
  // Z: followed by the host's absolute path, with its slashes turned into backslashes, names the
  // host folder through drive Z:.
  std::string host = "Z:" + temp_ + "/host";
  std::replace(host.begin(), host.end(), '/', '\\');
  Run("0 dialog 400 button 101\n"
      "0 dialog 401 text 100 " +
      host +
      "\n0 dialog 401 button 1\n"
      "0 dialog 401 text 100 " +
      host +
      "\\new\n0 dialog 401 button 1\n0 msgbox YES\n"
      "0 dialog 401 text 100 Z:\\\n0 dialog 401 button 1\n"
      "0 dialog 401 text 100 C:\\G\n0 dialog 401 button 1\n0 msgbox YES\n");
  EXPECT_EQ(Seen(), (Seq{"400", "401", kBadFolder, kBadFolder, kBadFolder,
                         "box:ﾌｫﾙﾀﾞ C:\\G は存在しません。  ", "410", "412"}));
  // A refused Z: path must leave the host folder untouched; no "new" folder appears in it.
  EXPECT_TRUE(std::filesystem::is_empty(temp_ + "/host"));
  EXPECT_EQ(Read(Host("C:\\G\\app.exe")), AsText(Content(2000, 1)));
}

TEST_F(Shell, ANetworkFolderIsInstalledIntoThroughThePathLayerAndAMissingShareCannotBeMade) {
  // (a doubled backslash in a script line stands for one)
  Run("0 dialog 400 button 101\n"
      "0 dialog 401 text 100 \\\\\\\\server\\nothere\\games\n0 dialog 401 button 1\n0 msgbox YES\n0 msgbox "
      "OK\n"
      "0 dialog 401 text 100 \\\\\\\\server\\share\\games\n0 dialog 401 button 1\n0 msgbox YES\n");
  // The missing share fails at the create step after its YES; the existing share's folder is
  // created and installed into.
  EXPECT_EQ(Seen(), (Seq{"400", "401", "box:ﾌｫﾙﾀﾞ \\\\server\\nothere\\games は存在しません。  ",
                         "box:\\\\server\\nothere\\games を作成できません!",
                         "box:ﾌｫﾙﾀﾞ \\\\server\\share\\games は存在しません。  ", "410", "412"}));
  EXPECT_EQ(Read(temp_ + "/root/unc/server/share/games/app.exe"), AsText(Content(2000, 1)));
  // The failed creation leaves nothing behind under the unc root.
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/root/unc/server/nothere"));
  EXPECT_EQ(hako::progman::fake::Commands().back(),
            "[AddItem(\\\\server\\share\\games\\app.exe,App,,,,,\\\\server\\share\\games)]");
}

TEST_F(Shell, FreeSpaceIsReckonedInWrappingKbAndTooLittleAsksAbortRetryIgnore) {
  struct Case {
    std::uint32_t bytesPerSector, sectorsPerCluster, freeClusters, kb;
  } cases[] = {{512, 64, 65535, 2097120}, {512, 1, 100, 50},    {4096, 8, 1000, 32000},
               {128, 1, 1000, 0},         {65536, 65536, 7, 0}, {512, 64, 0xFFFFFFFFu, 0x3FFFFFE0u}};
  // The plain cases multiply out: 512 × 1 × 100 = 51200 bytes, 50 Kb. The cases with 128-byte
  // sectors, with 65536 × 65536 and with 0xFFFFFFFF clusters pin the results the wrapping
  // arithmetic gives.
  for (const Case& c : cases)
    EXPECT_EQ(klopin32::FreeKbOf(c.bytesPerSector, c.sectorsPerCluster, c.freeClusters), c.kb)
        << c.bytesPerSector;

  hako::files::SetDiskFreeSpaceForTests('C', {1, 512, 2, 100});  // 1 Kb free; the package needs 2
  // ABORT returns to the still open destination dialog, RETRY asks again, and IGNORE goes on to
  // the box about the missing default folder and then the install.
  Run("0 dialog 400 button 101\n0 dialog 401 button 1\n0 msgbox ABORT\n0 dialog 401 button 1\n0 msgbox "
      "RETRY\n"
      "0 msgbox IGNORE\n");
  const std::string low = "box:目的のﾌｫﾙﾀﾞには､ ﾃﾞｨｽｸに充分な空きがありません。 実行してみますか?";
  EXPECT_EQ(Seen(), (Seq{"400", "401", low, low, low, "box:ﾌｫﾙﾀﾞ c:\\windows\\app は存在しません。  ", "410",
                         "412"}));
  // Item 101 shows the space the package needs and item 102 the free space of the folder.
  EXPECT_EQ(ItemTexts(401, 101), (Seq{"2 Kb"}));
  EXPECT_EQ(ItemTexts(401, 102), (Seq{"1 Kb"}));
}

TEST_F(Shell, TheGradientRunsFromBrightBlueAtTheTopToNearBlackAtTheBottom) {
  struct Case {
    int y, height, blue;
  } cases[] = {{0, 480, 255}, {1, 480, 255}, {2, 480, 254}, {240, 480, 128},
               {479, 480, 1}, {0, 1, 255},   {99, 100, 3},  {50, 100, 128}};
  for (const Case& c : cases)
    EXPECT_EQ(klopin32::GradientBlue(c.y, c.height), c.blue) << c.y << "/" << c.height;
}

TEST_F(Shell, TheProgressBarFillsItsShareInBlueAndTheMainWindowItsGradient) {
  // Seen at the disk prompt, half-way through a package of two entries.
  std::vector<int> bar, rows;
  int percent = -1, width = 0, height = 0;
  RunToDiskPrompt([&](const win::RECT& client, const win::POINT& main) {
    const klopin32::AppState& app = klopin32::App();
    percent = app.percent;
    // The frame of item 102 is the progress bar; row r.top + 1 and columns r.left + 1 to r.right -
    // 2 lie just inside its frame.
    win::RECT r = klopin32::PaintFrameArea(app.progressDialog, 102);
    win::POINT origin{0, 0};
    win::ClientToScreen(app.progressDialog, &origin);
    const std::uint8_t* px = hako::display::Pixels();
    const int w = hako::display::Width();
    for (int x = r.left + 1; x < r.right - 1; ++x)
      bar.push_back(px[(origin.y + r.top + 1) * w + origin.x + x]);
    width = client.right;
    height = client.bottom;
    for (int y = 0; y < height; ++y) rows.push_back(px[(main.y + y) * w + main.x]);
  });
  ASSERT_EQ(percent, 50);
  ASSERT_FALSE(bar.empty());
  // The framebuffer holds palette indexes, so the expected colours are compared as the nearest
  // palette entry.
  auto nearest = [](int r, int g, int b) {
    return static_cast<int>(hako::gdi::NearestIndex(hako::display::Palette(), 256, r, g, b));
  };
  // With 50 percent, a bar of 100 inner pixels has its first 50 in blue 0xC0 and the rest white.
  const std::size_t blue = static_cast<std::size_t>(bar.size() * 50 / 100);
  for (std::size_t i = 0; i < bar.size(); ++i)
    EXPECT_EQ(bar[i], i < blue ? nearest(0, 0, 0xC0) : nearest(255, 255, 255)) << i;
  // The main window's left column, clear of the dialogs: each row its own blue, as on a true-colour
  // screen; only the darkest rows share blues once the framebuffer's 256 entries are all in use.
  ASSERT_GT(width, 0);
  const win::PALETTEENTRY* palette = hako::display::Palette();
  for (int y = 0; y < height; ++y) {
    const win::PALETTEENTRY& e = palette[rows[y]];
    const int want = klopin32::GradientBlue(y, height);
    // Every row must be pure blue, with no red or green.
    EXPECT_EQ(e.peRed + e.peGreen, 0) << y;
    // From blue 32 up each row must be exact; below it the palette may already be full, so a
    // neighbour's blue within 16 is allowed.
    if (want >= 32)
      EXPECT_EQ(e.peBlue, want) << y;
    else
      EXPECT_NEAR(e.peBlue, want, 16) << y;
  }
}

TEST_F(Shell, TheGradientGradesTheWholeClientDownToItsLastRow) {
  // The main window's left 16 columns, clear of the dialogs, once the installation has started: its
  // blues outnumber the framebuffer's free entries, and the darkest rows still grade towards black
  // (their colours dithered from the entries there are) instead of going flat and then black.
  std::vector<double> rowBlue;
  RunToDiskPrompt([&](const win::RECT& client, const win::POINT& main) {
    const std::uint8_t* px = hako::display::Pixels();
    const win::PALETTEENTRY* palette = hako::display::Palette();
    const int w = hako::display::Width();
    for (int y = 0; y < client.bottom; ++y) {
      int sum = 0;
      // Averaging 16 columns evens out the dither across a row.
      for (int x = 0; x < 16; ++x) sum += palette[px[(main.y + y) * w + main.x + x]].peBlue;
      rowBlue.push_back(sum / 16.0);
    }
  });
  ASSERT_GT(rowBlue.size(), 256u);  // more rows than the framebuffer has entries
  // Each block of four rows (the dither's height) averages the blue of its rows.
  const int height = static_cast<int>(rowBlue.size());
  // Comparing 4-row blocks and not single rows lets a dithered row sit above or below its value as
  // long as the block averages to it within 2.0.
  for (int top = 0; top + 4 <= height; top += 4) {
    double seen = 0, want = 0;
    for (int y = top; y < top + 4; ++y) {
      seen += rowBlue[y] / 4;
      want += klopin32::GradientBlue(y, height) / 4.0;
    }
    EXPECT_NEAR(seen, want, 2.0) << "rows " << top << "-" << top + 3;
  }
  // The darkest three rows together must not be black, so the grading reaches the client's bottom.
  EXPECT_GT(rowBlue[height - 1] + rowBlue[height - 2] + rowBlue[height - 3], 0.0)
      << "the last rows hold blue";
}

TEST_F(Shell, LeavingTheFolderFieldShowsTheFreeSpaceOfTheFolderTyped) {
  // The dialog is built alone, with no installation run: the app state is reset and a bare main
  // window is made to be its owner.
  klopin32::ResetApp();
  klopin32::RegisterKlopinDialogs();
  klopin32::AppState& app = klopin32::App();
  app.package.Directory.Header.Name = "app.exe";
  win::WNDCLASS wc;
  wc.lpfnWndProc = &wintest::RecordingProc;
  wc.lpszClassName = "KlopinTestMain";
  ASSERT_TRUE(win::RegisterClass(&wc));
  app.mainWindow = win::CreateWindow("KlopinTestMain", "main", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0,
                                     0, 640, 480, nullptr, nullptr, nullptr, nullptr);
  // 1 × 512 × 4000 = 2,048,000 bytes, 2000 Kb on C:; on D:, 2 × 512 × 40 = 40,960 bytes, 40 Kb.
  hako::files::SetDiskFreeSpaceForTests('C', {1, 512, 4000, 8000});  // 2000 Kb
  hako::files::SetDiskFreeSpaceForTests('D', {2, 512, 40, 100});     // 40 Kb
  win::HWND dialog = win::CreateDialog(nullptr, win::MAKEINTRESOURCE(klopin32::IDD_DESTINATION),
                                       app.mainWindow, &klopin32::DestinationDlgProc);
  ASSERT_NE(dialog, nullptr);
  auto text = [&](int item) {
    char buffer[64] = {};
    win::GetDlgItemText(dialog, item, buffer, sizeof buffer);
    return std::string(buffer);
  };
  // The dialog opens on the default folder and shows C:'s free space for it.
  EXPECT_EQ(text(100), "c:\\windows\\app");
  EXPECT_EQ(text(102), "2000 Kb");
  win::HWND edit = win::GetDlgItem(dialog, 100);
  win::SetFocus(edit);
  win::SetWindowText(edit, "D:\\games");
  EXPECT_EQ(text(102), "2000 Kb");  // typing alone changes nothing
  // Moving focus out of the edit field is what updates item 102 to D:'s 40 Kb.
  win::SetFocus(win::GetDlgItem(dialog, 1));
  EXPECT_EQ(text(102), "40 Kb");
  win::DestroyWindow(dialog);
  win::DestroyWindow(app.mainWindow);
  win::UnregisterClass("KlopinTestMain", nullptr);
  // Resetting again leaves no dialog state for the next test.
  klopin32::ResetApp();
}

TEST_F(Shell, TheUninstallerNameSkipsOtherPackagesUpToUnins999) {
  klopin32::ResetApp();
  klopin32::AppState& app = klopin32::App();
  app.package.Directory.Header.Name = "app.exe";
  const std::string folder = "C:\\APP\\";
  const std::string host = Host("C:\\APP");
  std::filesystem::create_directories(host);
  // The owner's name goes at byte 4, where the package header keeps the program's name (as the
  // damaged file in the start-up test shows); a full companion is padded to the 346-byte header, a
  // short one ends just after the name's zero.
  auto companion = [&](const std::string& name, const std::string& owner, bool full) {
    std::string raw = "XXXX" + owner;
    raw.resize(full ? 346 : raw.size() + 1, '\0');
    WriteHost(host + "/" + name, Bytes(raw.begin(), raw.end()));
  };
  EXPECT_EQ(klopin32::ChooseUninstallerName(folder), "uninstal.exe");
  // An uninstal.exe without a companion belongs to another package, so the next candidate,
  // unins1.exe, is chosen.
  WriteHost(host + "/uninstal.exe", Content(5, 1));  // no companion: another package's
  EXPECT_EQ(klopin32::ChooseUninstallerName(folder), "unins1.exe");
  WriteHost(host + "/unins1.exe", Content(5, 1));
  companion("unins1.bin", "APP.EXE", false);  // a short companion still names its package
  // APP.EXE matches app.exe, so the name comparison ignores case and unins1.exe is reused.
  EXPECT_EQ(klopin32::ChooseUninstallerName(folder), "unins1.exe");
  companion("unins1.bin", "other.exe", true);
  // With unins1 to unins998 all owned by other.exe, unins999.exe is the first free name.
  for (int n = 2; n <= 998; ++n) {
    WriteHost(host + "/unins" + std::to_string(n) + ".exe", Content(5, 1));
    companion("unins" + std::to_string(n) + ".bin", "other.exe", true);
  }
  EXPECT_EQ(klopin32::ChooseUninstallerName(folder), "unins999.exe");
  // With Insv set the uninstaller takes the package's own name, and a .cpl name has its extension
  // changed to .exe.
  app.package.Directory.Insv = true;
  EXPECT_EQ(klopin32::ChooseUninstallerName(folder), "app.exe");
  app.package.Directory.Header.Name = "panel.cpl";
  EXPECT_EQ(klopin32::ChooseUninstallerName(folder), "panel.exe");
  klopin32::ResetApp();
}

TEST_F(Shell, GroupManagerCommandsAreNotSentForNamesThatWouldBreakThem) {
  klopin32::ResetApp();
  klopin32::AppState& app = klopin32::App();
  app.package.Directory.Header.Name = "app.exe";
  app.installFolder = "c:\\x\\";
  app.uninstallerName = "uninstal.exe";
  // Commands are compared as Shift JIS bytes, so the expected group command is converted from
  // UTF-8.
  const std::string group = hako::sjis::FromUtf8("[CreateGroup(ｱﾌﾟﾘｹｰｼｮﾝ)]");
  app.package.Directory.Header.Title = "A \"B\"";
  // A title with a quote or a closing bracket leaves only the group command; the other four stay
  // empty.
  EXPECT_EQ(klopin32::ProgmanCommands(), (Seq{group, "", "", "", ""}));
  app.package.Directory.Header.Title = "A]B";
  EXPECT_EQ(klopin32::ProgmanCommands(), (Seq{group, "", "", "", ""}));
  app.package.Directory.Header.Title = "Good";
  // A folder holding brackets drops the two commands that would carry the folder, and keeps the
  // two ReplaceItem commands, which name only the title.
  app.installFolder = "c:\\x[1]\\";
  EXPECT_EQ(klopin32::ProgmanCommands(), (Seq{group, "[ReplaceItem(Good)]", "",
                                              hako::sjis::FromUtf8("[ReplaceItem(Good:ｱﾝｲﾝｽﾄｰﾙ)]"), ""}));
  klopin32::ResetApp();
}

}  // namespace
}  // namespace klotest
