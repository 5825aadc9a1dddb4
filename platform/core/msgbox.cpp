// Message boxes: the installed toolkit's (stderr when there is no display), or the headless ones;
// a box closed by a request to end the program.
#include "platform/core/msgbox.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/signals.h"
#include "platform/core/sjis.h"

namespace {

using hako::msgbox::Button;

// The answer of a box closed without a button: Cancel where it has one, else its last button (OK,
// No), Abort for Abort/Retry/Ignore.
int ClosingAnswerOf(const std::vector<Button>& buttons) {
  for (const Button& b : buttons)
    if (b.id == win::IDCANCEL || b.id == win::IDABORT) return b.id;
  return buttons.back().id;
}

std::atomic<const hako::msgbox::MessageBoxes*> g_toolkit{nullptr};

// Windows' own caption when none is given.
const std::string kDefaultCaption = hako::sjis::FromUtf8("エラー");

}  // namespace

namespace win {

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  const std::string body = text != nullptr ? text : "";
  const std::string title = caption != nullptr ? caption : kDefaultCaption;
  const std::vector<Button> buttons = hako::msgbox::Buttons(type);
  // A program asked to end closes its boxes unanswered, as by their close box; one that has already
  // been told ends here.
  hako::signals::PromptOpens();
  if (hako::signals::Requested()) {
    hako::signals::Delivered();
    return ClosingAnswerOf(buttons);
  }
  if (hako::env::Headless()) return hako::msgbox::HeadlessMessageBoxes().show(owner, body.c_str(), title.c_str(), type);
  if (const hako::msgbox::MessageBoxes* toolkit = g_toolkit.load()) {
    const int answer = toolkit->show(owner, body.c_str(), title.c_str(), type);
    if (hako::signals::Requested()) {
      hako::signals::Delivered();
      return ClosingAnswerOf(buttons);
    }
    if (answer >= 0) return answer;
  }
  // No display to show it on: the text goes to stderr and the box takes its default button.
  std::fprintf(stderr, "%s: %s\n", hako::sjis::ToUtf8(title).c_str(), hako::sjis::ToUtf8(body).c_str());
  return hako::msgbox::DefaultButton(type);
}

}  // namespace win

namespace hako::msgbox {
std::vector<Button> Buttons(win::UINT type) {
  switch (type & 0xF) {
    case win::MB_OKCANCEL:
      return {{win::IDOK, "OK"}, {win::IDCANCEL, "キャンセル"}};
    case win::MB_ABORTRETRYIGNORE:
      return {{win::IDABORT, "中止(&A)"}, {win::IDRETRY, "再試行(&R)"}, {win::IDIGNORE, "無視(&I)"}};
    case win::MB_YESNOCANCEL:
      return {{win::IDYES, "はい(&Y)"}, {win::IDNO, "いいえ(&N)"}, {win::IDCANCEL, "キャンセル"}};
    case win::MB_YESNO:
      return {{win::IDYES, "はい(&Y)"}, {win::IDNO, "いいえ(&N)"}};
    case win::MB_RETRYCANCEL:
      return {{win::IDRETRY, "再試行(&R)"}, {win::IDCANCEL, "キャンセル"}};
    default:
      return {{win::IDOK, "OK"}};
  }
}
void SetToolkit(const MessageBoxes* toolkit) { g_toolkit.store(toolkit); }
int DefaultButton(win::UINT type) {
  const std::vector<Button> buttons = hako::msgbox::Buttons(type);
  const std::size_t named = (type & 0xF00) >> 8;
  return buttons[named < buttons.size() ? named : 0].id;
}
int EscapeAnswer(win::UINT type) {
  const std::vector<Button> buttons = hako::msgbox::Buttons(type);
  for (const Button& b : buttons)
    if (b.id == win::IDCANCEL) return b.id;
  return buttons.size() == 1 ? buttons.front().id : 0;
}
int ClosingAnswer(win::UINT type) { return ClosingAnswerOf(hako::msgbox::Buttons(type)); }
}  // namespace hako::msgbox
