// Message boxes and dialogs answered from the keyboard, and a message box over the program's real
// window when that window is closed, in a program of their own on an X server of the test's own
// (skipped without Xvfb or without the server's test extension): keys come through the server as a
// user's do, the close as the window manager's request.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/msgbox.h"
#include "platform/win/tests/win_fixture.h"
// Last: the X11 headers define macros that clash with the ones above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/testing/x_server.h"

namespace wintest {
namespace {

using namespace win;

using hako::testing::WaitFor;

// The user at the display, who also reads a window's pixels.
struct User : hako::testing::FakeUser {
  using FakeUser::FakeUser;

  // The window's pixels in a rectangle, 0xRRGGBB row by row (none when it cannot be read).
  std::vector<std::uint32_t> Pixels(::Window window, int x, int y, int w, int h) {
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }
};

class PromptKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.display.empty()) GTEST_SKIP() << "needs Xvfb";
    if (!user_.Ready()) GTEST_SKIP() << "needs the X server's test extension";
    dir_ = std::filesystem::temp_directory_path() / ("hako-prompt-keys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "home");
  }
  void TearDown() override {
    if (probe_ > 0) {
      ::kill(probe_, SIGKILL);
      ::waitpid(probe_, nullptr, 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  void Start(std::vector<std::string> args) {
    args.insert(args.begin(), {HAKO_PROMPT_PROBE, Out()});
    probe_ = hako::testing::Spawn(args, {"DISPLAY=" + server_.display, "HOME=" + (dir_ / "home").string()},
                                  {"HAKO_BACKEND", "HAKO_WINDOWED"}, true);
    ASSERT_GT(probe_, 0);
  }
  std::string Out() const { return (dir_ / "answers").string(); }
  std::vector<std::string> Lines() const {
    std::ifstream in(Out());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Whether the probe has ended within `seconds`.
  bool Ended(double seconds) {
    const bool ended = WaitFor([&] { return ::waitpid(probe_, nullptr, WNOHANG) == probe_; }, seconds);
    if (ended) probe_ = 0;
    return ended;
  }
  // Presses the keys on the shown window titled `title`: all but the last leave it unanswered. The
  // test gives the window the focus first, or else leaves the keys to go where the focus is.
  void Answer(const std::string& title, const std::vector<KeySym>& keys, const std::string& what,
              bool giveFocus = true) {
    const std::size_t before = Lines().size();
    ::Window window = None;
    ASSERT_TRUE(WaitFor([&] { return (window = user_.Shown(title)) != None; })) << what << ": not shown";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // drawn and taking keys
    auto press = [&](KeySym key) {
      if (giveFocus) {
        user_.Press(window, key);
      } else {
        user_.Type(key);
      }
    };
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      press(keys[i]);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_EQ(Lines().size(), before) << what << ": key " << i << " answered";
      ASSERT_NE(user_.Shown(title), None) << what << ": key " << i << " closed it";
    }
    press(keys.back());
    ASSERT_TRUE(WaitFor([&] { return Lines().size() > before; })) << what << ": the last key left it open";
  }

  hako::testing::OwnServer server_;
  User user_{server_.display};
  std::filesystem::path dir_;
  pid_t probe_ = 0;
};

// Enter presses the focused button, the box's default one when it opens; Escape answers Cancel where
// the box has it, OK in an OK box, and nothing in Yes/No and Abort/Retry/Ignore boxes.
TEST_F(PromptKeysTest, MessageBoxesTakeEnterAndEscapeAsWindowsDoes) {
  struct Case {
    UINT type;
    std::vector<KeySym> keys;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, {XK_Return}, IDOK},
      {MB_OK | MB_ICONINFORMATION, {XK_Escape}, IDOK},
      {MB_OKCANCEL, {XK_Return}, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, {XK_Escape}, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, {XK_Return}, IDCANCEL},
      {MB_OKCANCEL, {XK_Tab, XK_Return}, IDCANCEL},
      {MB_YESNO, {XK_Escape, XK_Return}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {XK_Return}, IDNO},
      {MB_YESNOCANCEL | MB_ICONWARNING, {XK_Return}, IDYES},
      {MB_YESNOCANCEL, {XK_Escape}, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {XK_KP_Enter}, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_ICONSTOP, {XK_Escape, XK_Return}, IDABORT},
      {MB_RETRYCANCEL, {XK_Return}, IDRETRY},
      {MB_RETRYCANCEL, {XK_Escape}, IDCANCEL},
  };
  std::vector<std::string> args{"boxes"};
  for (const Case& c : cases) args.push_back(std::to_string(c.type));
  Start(args);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string what = "box " + std::to_string(i + 1) + " type " + std::to_string(cases[i].type);
    Answer("Box " + std::to_string(i + 1), cases[i].keys, what);
    if (HasFatalFailure()) return;
    expected.push_back(std::to_string(cases[i].answer));
    EXPECT_EQ(Lines(), expected) << what;
  }
  EXPECT_TRUE(Ended(10));
}

// A dialog without a default button takes Enter as IDOK, one that named its default with DM_SETDEFID
// as that button, and Escape as IDCANCEL.
TEST_F(PromptKeysTest, DialogsTakeEnterAsTheirDefaultAndEscapeAsCancel) {
  Start({"dialogs"});
  const struct {
    const char* title;
    KeySym key;
    const char* what;
  } steps[] = {{"Dialog 1", XK_Return, "no default"},
               {"Dialog 2", XK_Return, "DM_SETDEFID"},
               {"Dialog 3", XK_Escape, "Escape"}};
  for (const auto& step : steps) {
    Answer(step.title, {step.key}, step.what);
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(Ended(10));
  EXPECT_EQ(Lines(), (std::vector<std::string>{std::to_string(IDOK), "11", std::to_string(IDCANCEL)}));
}

// Message boxes whose texts would make them wider or taller than the screen (a 230-character path, a
// 16 KB text, a 300-character word) lie wholly on the screen, frame included, with and without a
// window manager: their texts wrap to at most three quarters of the screen's width and are cut
// above their button, which stays clear of the text and takes Enter.
TEST_F(PromptKeysTest, BoxesWithLongTextsStayOnTheScreenWithTheirButton) {
  for (const bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "with a window manager" : "without a window manager");
    if (managed && !server_.StartWindowManager()) GTEST_SKIP() << "needs openbox";
    std::filesystem::remove(Out());
    Start({"long"});
    const int screenW = DisplayWidth(user_.display, 0), screenH = DisplayHeight(user_.display, 0);
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE("box " + std::to_string(n));
      const std::string title = "Box " + std::to_string(n);
      ::Window box = None;
      ASSERT_TRUE(WaitFor([&] { return (box = user_.Shown(title)) != None; }));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));  // placed and drawn
      const hako::testing::Placement client = user_.Placed(box), frame = user_.Placed(user_.TopLevel(box));
      EXPECT_GE(frame.x, 0);
      EXPECT_GE(frame.y, 0);
      EXPECT_LE(frame.x + frame.w, screenW);
      EXPECT_LE(frame.y + frame.h, screenH);
      EXPECT_LE(client.w, screenW * 3 / 4);
      // The button's row: its frame and label below a band of bare face colour the text stays above.
      const std::vector<std::uint32_t> bottom = user_.Pixels(box, 0, client.h - 50, client.w, 50);
      ASSERT_EQ(bottom.size(), static_cast<std::size_t>(client.w) * 50);
      const std::uint32_t face = bottom[static_cast<std::size_t>(client.w) * 49];
      auto rowIsFace = [&](int row) {
        for (int x = 0; x < client.w; ++x)
          if (bottom[static_cast<std::size_t>(row * client.w + x)] != face) return false;
        return true;
      };
      for (int row = 0; row < 12; ++row) EXPECT_TRUE(rowIsFace(row)) << "the text reaches row " << row;
      int buttonRows = 0;
      for (int row = 15; row < 38; ++row) buttonRows += rowIsFace(row) ? 0 : 1;
      EXPECT_GT(buttonRows, 15) << "no button";
      const std::size_t before = Lines().size();
      user_.Press(box, XK_Return);
      ASSERT_TRUE(WaitFor([&] { return Lines().size() > before; })) << "unanswered";
    }
    EXPECT_TRUE(Ended(10));
    EXPECT_EQ(Lines(), std::vector<std::string>(3, std::to_string(IDOK)));
  }
}

// With no window manager and the pointer away from them, message boxes still take the keys: a box
// takes the keyboard focus itself when nobody gives it.
TEST_F(PromptKeysTest, MessageBoxesTakeTheKeysWithNoWindowManagerGivingTheFocus) {
  ASSERT_FALSE(hako::testing::HasWindowManager(user_.display));
  user_.PointerAway();
  Start({"boxes", std::to_string(MB_OKCANCEL), std::to_string(MB_YESNOCANCEL | MB_ICONWARNING)});
  Answer("Box 1", {XK_Return}, "OK/Cancel", false);
  if (HasFatalFailure()) return;
  Answer("Box 2", {XK_Escape}, "Yes/No/Cancel", false);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Ended(10));
  EXPECT_EQ(Lines(), (std::vector<std::string>{std::to_string(IDOK), std::to_string(IDCANCEL)}));
}

// A box and a dialog over the program's real window, which holds the focus, with no window manager:
// each takes the keys, and once it is answered the real window has the focus and the keys again.
TEST_F(PromptKeysTest, BoxAndDialogOverTheRealWindowTakeTheKeysAndGiveThemBack) {
  user_.PointerAway();
  Start({"owned"});
  ::Window host = None;
  ASSERT_TRUE(WaitFor([&] { return (host = user_.Shown("Probe window")) != None; })) << "the real window";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  user_.Press(host, XK_space);  // the focus where the program's window had it
  ASSERT_TRUE(WaitFor([&] { return Lines().size() == 1; })) << "the real window takes no keys";
  const struct {
    const char* title;
    KeySym key;
  } prompts[] = {{"Box 1", XK_Return}, {"Dialog 1", XK_Escape}};
  for (const auto& prompt : prompts) {
    Answer(prompt.title, {prompt.key}, prompt.title, false);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(WaitFor([&] { return user_.Focus() == host; }, 5))
        << prompt.title << ": the focus is not given back";
    const std::size_t before = Lines().size();
    user_.Type(XK_space);
    ASSERT_TRUE(WaitFor([&] { return Lines().size() > before; }))
        << prompt.title << ": the real window takes no keys";
  }
  EXPECT_TRUE(Ended(10));
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"key", std::to_string(IDOK), "key", std::to_string(IDCANCEL), "key"}));
}

// The program's real window closed while a message box is up over it: the box closes unanswered (No)
// and the program ends as closing the window ends it otherwise.
TEST_F(PromptKeysTest, ClosingTheRealWindowUnderAMessageBoxEndsTheProgram) {
  Start({"close"});
  ::Window window = None;
  ASSERT_TRUE(WaitFor([&] { return user_.Shown("Box 1") != None; })) << "the box";
  ASSERT_TRUE(WaitFor([&] { return (window = user_.Shown("Probe window")) != None; })) << "the real window";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  user_.Close(window);
  EXPECT_TRUE(Ended(5)) << "the program goes on after its window was closed";
  EXPECT_EQ(Lines(), (std::vector<std::string>{std::to_string(IDNO), "quit"}));
}

}  // namespace
}  // namespace wintest
