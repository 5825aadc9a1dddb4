// Headless message boxes: a line in the debug sink, answered by the input script, else by the box's
// default button (which the prompt guard notes).
#include <string>

#include "platform/core/debug.h"
#include "platform/core/input.h"
#include "platform/core/msgbox.h"
#include "platform/core/prompt_guard.h"
#include "platform/core/sjis.h"

namespace hako::msgbox {

const MessageBoxes& HeadlessMessageBoxes() {
  static const MessageBoxes boxes{
      .show = [](win::HWND, const char* text, const char* caption, win::UINT type) {
        const std::string line = "MessageBox: " + sjis::ToUtf8(caption) + ": " + sjis::ToUtf8(text);
        win::OutputDebugString((line + "\n").c_str());
        const int answer = input::NextMessageBoxAnswer(-1);
        if (answer != -1) return answer;
        promptguard::DefaultAnswered(line);
        return DefaultButton(type);
      },
  };
  return boxes;
}

}  // namespace hako::msgbox
