// Test fixture of the window family: a clean headless run and a window procedure that records.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/core/frames.h"
#include "platform/core/input.h"
#include "platform/core/sync.h"
#include "platform/win/user.h"

namespace wintest {

struct Seen {
  win::HWND hwnd;
  win::UINT message;
  win::WPARAM wParam;
  win::LPARAM lParam;
};

inline std::vector<Seen> g_seen;
// Per-message replacements of the default handling; return the procedure's result.
inline std::map<win::UINT, std::function<win::LRESULT(win::HWND, win::WPARAM, win::LPARAM)>> g_handlers;

inline win::LRESULT RecordingProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  g_seen.push_back({hwnd, message, wParam, lParam});
  auto it = g_handlers.find(message);
  if (it != g_handlers.end()) return it->second(hwnd, wParam, lParam);
  return win::DefWindowProc(hwnd, message, wParam, lParam);
}

// The messages seen, in order, leaving out those in `ignore`.
inline std::vector<win::UINT> Messages(win::HWND hwnd = nullptr, std::vector<win::UINT> ignore = {}) {
  std::vector<win::UINT> out;
  for (const Seen& s : g_seen) {
    if (hwnd && s.hwnd != hwnd) continue;
    bool skip = false;
    for (win::UINT i : ignore) skip = skip || i == s.message;
    if (!skip) out.push_back(s.message);
  }
  return out;
}

inline bool Same(const win::RECT& a, const win::RECT& b) { return win::EqualRect(&a, &b) != 0; }

inline const Seen* Last(win::UINT message) {
  for (auto it = g_seen.rbegin(); it != g_seen.rend(); ++it) {
    if (it->message == message) return &*it;
  }
  return nullptr;
}

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HAKO_BACKEND", "headless", 1);
    unsetenv("HAKO_INPUT");
    unsetenv("HAKO_FRAMES");
    unsetenv("HAKO_TRACE");
    unsetenv("HAKO_SHOTS");
    hako::env::ResetForTests();
    hako::clock::ResetForTests();
    hako::input::ResetForTests();
    hako::frames::ResetForTests();
    hako::desktop::ResetForTests();
    g_seen.clear();
    g_handlers.clear();
  }
  void TearDown() override {
    hako::desktop::ResetForTests();
    g_handlers.clear();
  }

  // Registers "TestClass" with the recording procedure.
  void Register(win::UINT style = 0, int extra = 0, const char* name = "TestClass") {
    win::WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = extra;
    wc.lpszClassName = name;
    ASSERT_NE(win::RegisterClass(&wc), 0);
  }
  win::HWND Make(win::DWORD style = win::WS_POPUP, int x = 0, int y = 0, int w = 320, int h = 240,
                 const char* title = "Test") {
    win::HWND hwnd =
        win::CreateWindow("TestClass", title, style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  // A shown, active window with its creation and activation messages forgotten.
  win::HWND Shown(win::DWORD style = win::WS_POPUP) {
    win::HWND hwnd = Make(style);
    win::ShowWindow(hwnd, win::SW_SHOWNORMAL);
    g_seen.clear();
    return hwnd;
  }
  // Presents one blank frame, so that the input script's events of the next frame apply.
  void Present() {
    static std::uint8_t pixels[4] = {};
    static win::PALETTEENTRY palette[256] = {};
    hako::frames::Picture p;
    p.pixels = pixels;
    p.width = 2;
    p.height = 2;
    p.pitch = 2;
    p.palette = palette;
    hako::frames::OnPresented(p);
  }
  void Script(const char* text) {
    std::string error;
    ASSERT_TRUE(hako::input::LoadScript(text, &error)) << error;
  }
  // Takes every message (PM_REMOVE) up to the first WM_PAINT, dispatching each one.
  std::vector<win::MSG> Drain() {
    std::vector<win::MSG> out;
    win::MSG msg;
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
      out.push_back(msg);
      if (msg.message == win::WM_PAINT || msg.message == win::WM_QUIT) break;
      win::TranslateMessage(&msg);
      win::DispatchMessage(&msg);
    }
    return out;
  }
};

}  // namespace wintest
