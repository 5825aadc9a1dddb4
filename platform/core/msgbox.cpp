// Message boxes: the installed toolkit's (else an SDL message box), or headless a line in the debug
// sink answered by the input script.
#include "platform/core/msgbox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/env.h"
#include "platform/core/input.h"
#include "platform/core/prompt_guard.h"
#include "platform/core/sjis.h"

namespace {

struct Button {
  int id;
  const char* label;
};

std::vector<Button> ButtonsOf(win::UINT type) {
  switch (type & 0xF) {
    case win::MB_OKCANCEL:
      return {{win::IDOK, "OK"},
              {win::IDCANCEL, "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB"}};
    case win::MB_ABORTRETRYIGNORE:
      return {{win::IDABORT, "\xE4\xB8\xAD\xE6\xAD\xA2(&A)"},
              {win::IDRETRY, "\xE5\x86\x8D\xE8\xA9\xA6\xE8\xA1\x8C(&R)"},
              {win::IDIGNORE, "\xE7\x84\xA1\xE8\xA6\x96(&I)"}};
    case win::MB_YESNOCANCEL:
      return {{win::IDYES, "\xE3\x81\xAF\xE3\x81\x84(&Y)"},
              {win::IDNO, "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88(&N)"},
              {win::IDCANCEL, "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB"}};
    case win::MB_YESNO:
      return {{win::IDYES, "\xE3\x81\xAF\xE3\x81\x84(&Y)"},
              {win::IDNO, "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88(&N)"}};
    case win::MB_RETRYCANCEL:
      return {{win::IDRETRY, "\xE5\x86\x8D\xE8\xA9\xA6\xE8\xA1\x8C(&R)"},
              {win::IDCANCEL, "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB"}};
    default:
      return {{win::IDOK, "OK"}};
  }
}

std::atomic<hako::msgbox::Toolkit> g_toolkit{nullptr};

// Windows' own caption when none is given.
constexpr const char* kDefaultCaption = "\x83\x47\x83\x89\x81\x5B";  // "エラー" in Shift-JIS

}  // namespace

namespace win {

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  const std::string body = text != nullptr ? text : "";
  const std::string title = caption != nullptr ? caption : kDefaultCaption;
  const std::vector<Button> buttons = ButtonsOf(type);
  if (hako::env::Headless()) {
    const std::string line = "MessageBox: " + hako::sjis::ToUtf8(title) + ": " + hako::sjis::ToUtf8(body);
    OutputDebugString((line + "\n").c_str());
    const int answer = hako::input::NextMessageBoxAnswer(-1);
    if (answer != -1) return answer;
    hako::promptguard::DefaultAnswered(line);
    return buttons.front().id;
  }
  if (hako::msgbox::Toolkit toolkit = g_toolkit.load()) {
    const int answer = toolkit(owner, body.c_str(), title.c_str(), type);
    if (answer >= 0) return answer;
  }
  std::vector<SDL_MessageBoxButtonData> data;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SDL_MessageBoxButtonData b{};
    b.buttonid = buttons[i].id;
    b.text = buttons[i].label;
    bool isDefault = (type & MB_DEFBUTTON2) ? i == 1 : i == 0;
    if (isDefault) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (buttons[i].id == IDCANCEL || (buttons.size() == 1))
      b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back(b);
  }
  std::string utf8Title = hako::sjis::ToUtf8(title);
  std::string utf8Body = hako::sjis::ToUtf8(body);
  SDL_MessageBoxData box{};
  UINT icon = type & 0xF0;
  box.flags = icon == MB_ICONERROR         ? SDL_MESSAGEBOX_ERROR
              : icon == MB_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING
                                           : SDL_MESSAGEBOX_INFORMATION;
#if SDL_VERSION_ATLEAST(2, 0, 12)
  box.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
#endif
  box.title = utf8Title.c_str();
  box.message = utf8Body.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) {
    std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Body.c_str());
    return buttons.front().id;
  }
  return pressed;
}

}  // namespace win

namespace hako::msgbox {
void SetToolkit(Toolkit toolkit) { g_toolkit.store(toolkit); }
}  // namespace hako::msgbox
