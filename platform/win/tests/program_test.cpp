// Program entry: the command line the entry sees and the values it is called with.
#include "platform/win/program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/end_line.h"
#include "platform/core/msgbox.h"
#include "platform/core/resources.h"
#include "platform/win/window.h"

namespace {

std::string g_line;
win::HINSTANCE g_instance = nullptr;
win::HINSTANCE g_previous = reinterpret_cast<win::HINSTANCE>(1);
int g_show = -1;

int Entry(win::HINSTANCE instance, win::HINSTANCE previous, char* line, int show) {
  g_line = line;
  g_instance = instance;
  g_previous = previous;
  g_show = show;
  return 42;
}

TEST(ProgramTest, EntryGetsModuleCommandLineAndShowDefault) {
  char a0[] = "prog", a1[] = "-x", a2[] = "two words", a3[] = "";
  char* argv[] = {a0, a1, a2, a3, nullptr};
  EXPECT_EQ(hako::RunProgram(4, argv, &Entry), 42);
  EXPECT_EQ(g_line, "-x \"two words\" \"\"");
  EXPECT_EQ(g_instance, win::GetModuleHandle(nullptr));
  EXPECT_EQ(g_previous, nullptr);
  EXPECT_EQ(g_show, win::SW_SHOWDEFAULT);
}

TEST(ProgramTest, NoArgumentsGiveAnEmptyLine) {
  char a0[] = "prog";
  char* argv[] = {a0, nullptr};
  EXPECT_EQ(hako::RunProgram(1, argv, &Entry), 42);
  EXPECT_EQ(g_line, "");
  EXPECT_EQ(hako::RunProgram(1, argv, nullptr), -1);
}

// A failing exit code gets one line on stderr: the program's own when it said why, else one naming
// the program and the code; a program that ends well says nothing.
int g_code = 0;
const char* g_reason = nullptr;
int EndingEntry(win::HINSTANCE, win::HINSTANCE, char*, int) {
  return g_reason ? hako::endline::EndWith(g_code, g_reason) : g_code;
}

TEST(ProgramTest, AFailingEndIsSaidOnceOnStderr) {
  struct Case {
    int code;
    const char* reason;
    const char* said;
  } cases[] = {{0, nullptr, ""},
               {3, nullptr, "hako: game ended with exit code 3\n"},
               {-11, nullptr, "hako: game ended with exit code -11\n"},
               {-1, "the main window could not be made", "hako: the main window could not be made\n"},
               {2, "the start dialog was closed", "hako: the start dialog was closed\n"}};
  char a0[] = "/opt/games/game";
  char* argv[] = {a0, nullptr};
  for (const Case& c : cases) {
    g_code = c.code;
    g_reason = c.reason;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(hako::RunProgram(1, argv, &EndingEntry), c.code);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.code;
  }
  // A line said in an earlier run does not keep the next one from getting its own.
  g_reason = nullptr;
  g_code = 5;
  ::testing::internal::CaptureStderr();
  hako::RunProgram(1, argv, &EndingEntry);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "hako: game ended with exit code 5\n");
}

// A program with a window and a PeekMessage loop; whatever ends the loop, the exit code says how:
// 7 when WM_CLOSE reached the window and the loop saw WM_QUIT, 1 when the loop ran out.
int g_signal = 0;
bool g_boxFirst = false;
int g_boxAnswer = 0;

win::LRESULT ClosingProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  if (message == win::WM_CLOSE) {
    win::DestroyWindow(window);
    return 0;
  }
  if (message == win::WM_DESTROY) {
    win::PostQuitMessage(7);
    return 0;
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

int WindowLoop(win::HINSTANCE instance, win::HINSTANCE, char*, int) {
  win::WNDCLASS c;
  c.lpfnWndProc = ClosingProc;
  c.hInstance = instance;
  c.lpszClassName = "SignalTest";
  win::RegisterClass(&c);
  win::HWND window =
      win::CreateWindow("SignalTest", "t", win::WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, instance, nullptr);
  if (!window) return 2;
  ::kill(::getpid(), g_signal);
  if (g_boxFirst) g_boxAnswer = win::MessageBox(window, "a", "b", win::MB_YESNO);
  for (int i = 0; i < 100000; ++i) {
    win::MSG msg;
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
      if (msg.message == win::WM_QUIT) return g_boxAnswer == win::IDNO || !g_boxFirst ? 7 : 3;
      win::DispatchMessage(&msg);
    }
  }
  return 1;
}

// Runs WindowLoop headless in a child process; its wait status.
int RunChild(int signal, bool boxFirst) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("HAKO_BACKEND", "headless", 1);
    g_signal = signal;
    g_boxFirst = boxFirst;
    char a0[] = "prog";
    char* argv[] = {a0, nullptr};
    ::_exit(hako::RunProgram(1, argv, &WindowLoop));
  }
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return status;
}

// SIGTERM and SIGINT close the program as its close box does: WM_CLOSE, then the loop's WM_QUIT; a
// message box asked while the signal is pending is closed unanswered (No).
TEST(ProgramTest, EndSignalsCloseTheProgramAsItsCloseBox) {
  for (int signal : {SIGTERM, SIGINT}) {
    for (bool box : {false, true}) {
      const int status = RunChild(signal, box);
      ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal << " box " << box;
      EXPECT_EQ(WEXITSTATUS(status), 7) << "signal " << signal << " box " << box;
    }
  }
}

}  // namespace
