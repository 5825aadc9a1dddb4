// A program the prompt key tests run on an X server of their own: it shows message boxes or dialogs
// for the test to answer with keys, or a message box over its real window for the test to close that
// window, and writes each answer (and "quit" once its message loop ends) as a line to a file.
//   prompt_probe OUT boxes TYPE...   message boxes of the types, captioned "Box 1", "Box 2", ...
//   prompt_probe OUT dialogs         three dialogs, "Dialog 1" to "Dialog 3" (see DialogProc)
//   prompt_probe OUT close           a Yes/No box "Box 1" over the program's real window
//   prompt_probe OUT long            OK boxes with long texts, "Box 1" to "Box 3" (see LongTexts)
//   prompt_probe OUT owned           over its real window an OK/Cancel box "Box 1", then the dialog
//                                    "Dialog 1"; first and after each it waits for a key pressed in
//                                    the real window and writes "key"
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/msgbox.h"
#include "platform/core/sdl_thread.h"
#include "platform/core/sjis.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_template.h"
#include "platform/win/program.h"
#include "platform/win/sdl_host.h"
#include "platform/win/user.h"

namespace {

using namespace win;

int g_argc = 0;
char** g_argv = nullptr;

void Write(const std::string& line) {
  if (FILE* out = std::fopen(g_argv[1], "a")) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
  }
}

// Every dialog: an edit field first (it takes the focus), then push buttons 10, 11 and Cancel, none
// of them the default; the dialog made with 11 names that one with DM_SETDEFID.
INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (lParam != 0) SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(lParam), 0);
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

int Dialogs() {
  for (int n = 1; n <= 3; ++n) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 200;
    t.cy = 60;
    t.caption = "Dialog " + std::to_string(n);
    t.items = {EditText(100, 7, 7, 180, 12), PushButton("A", 10, 7, 30, 50, 14),
               PushButton("B", 11, 70, 30, 50, 14), PushButton("Cancel", IDCANCEL, 133, 30, 50, 14)};
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(n), t);
    Write(std::to_string(DialogBoxParam(nullptr, MAKEINTRESOURCE(n), nullptr, DialogProc, n == 2 ? 11 : 0)));
  }
  return 0;
}

// The program's main window, shown in a real window "Probe window" of its own; null when that window
// cannot be made.
HWND MakeMain(SDL_Window** host) {
  WNDCLASS c{};
  c.lpfnWndProc = MainProc;
  c.lpszClassName = "Probe";
  RegisterClass(&c);
  HWND main = CreateWindow("Probe", "Probe", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                           nullptr);
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the real backend starts
  hako::sdlthread::Call([&] { *host = SDL_CreateWindow("Probe window", 0, 0, 320, 240, SDL_WINDOW_SHOWN); });
  if (!*host) return nullptr;
  hako::desktop::SetHostWindow(*host);
  return main;
}

void DropMain(SDL_Window* host) {
  hako::desktop::SetHostWindow(nullptr);
  hako::sdlthread::Call([&] { SDL_DestroyWindow(host); });
}

int Close() {
  SDL_Window* host = nullptr;
  HWND main = MakeMain(&host);
  if (!main) return 2;
  Write(std::to_string(MessageBox(main, "The window's close ends the program", "Box 1", MB_YESNO)));
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  Write("quit");
  DropMain(host);
  return 0;
}

// Waits for a key pressed in the real window; false when the program's loop ends first.
bool KeyInWindow() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_KEYDOWN) return true;
    DispatchMessage(&msg);
  }
  return false;
}

int Owned() {
  SDL_Window* host = nullptr;
  HWND main = MakeMain(&host);
  if (!main) return 2;
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 200;
  t.cy = 60;
  t.caption = "Dialog 1";
  t.items = {EditText(100, 7, 7, 180, 12), PushButton("Cancel", IDCANCEL, 133, 30, 50, 14)};
  hako::dialogs::AddTemplate(MAKEINTRESOURCE(1), t);
  const std::function<int()> prompts[] = {
      [&] { return MessageBox(main, "Which one?", "Box 1", MB_OKCANCEL); },
      [&] { return static_cast<int>(DialogBoxParam(nullptr, MAKEINTRESOURCE(1), main, DialogProc, 0)); }};
  bool keys = KeyInWindow();
  for (const auto& prompt : prompts) {
    if (!keys) break;
    Write("key");
    Write(std::to_string(prompt()));
    keys = KeyInWindow();
  }
  if (keys) Write("key");
  DropMain(host);
  return 0;
}

// Texts that would make a box wider or taller than the screen: a file in a folder whose path is 230
// characters long, 16 KB of words, and one word of 300 characters.
int LongTexts() {
  std::string folder = "C:";
  while (folder.size() < 230) folder += "\\Installer Folder " + std::to_string(folder.size());
  std::string words;
  while (words.size() < 16 * 1024)
    words += "C:\\Program Files\\Qorm Game\\qormgame.exe -" + std::to_string(words.size()) + " ";
  const std::string texts[] = {
      hako::sjis::FromUtf8(folder.substr(0, 230) + "\\klopin32.bin が見つかりません!"), words,
      std::string(300, 'W')};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const std::string caption = "Box " + std::to_string(i + 1);
    Write(std::to_string(MessageBox(nullptr, texts[i].c_str(), caption.c_str(), MB_OK | MB_ICONWARNING)));
  }
  return 0;
}

int Entry(HINSTANCE, HINSTANCE, char*, int) {
  if (g_argc < 3) return 3;
  const std::string mode = g_argv[2];
  if (mode == "dialogs") return Dialogs();
  if (mode == "close") return Close();
  if (mode == "long") return LongTexts();
  if (mode == "owned") return Owned();
  for (int i = 3; i < g_argc; ++i) {
    const std::string caption = "Box " + std::to_string(i - 2);
    Write(std::to_string(
        MessageBox(nullptr, "Which one?", caption.c_str(), std::strtoul(g_argv[i], nullptr, 0))));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  return hako::RunProgram(argc, argv, Entry);
}
