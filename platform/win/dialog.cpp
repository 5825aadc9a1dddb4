// The dialog manager: dialogs made from templates, the modal loop, EndDialog, the keyboard
// interface, the item functions, and the answers of the input script (headless default answers).
#include "platform/win/dialog.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/input.h"
#include "platform/core/msgbox.h"
#include "platform/core/prompt_guard.h"
#include "platform/core/resources.h"
#include "platform/core/signals.h"
#include "platform/core/sjis.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog_internal.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"

namespace hako::winimpl {

namespace {

using namespace win;

// Dialogs belong to the program's main thread, as their windows' procedures do.
struct DialogState {
  // The numeric template id, set by Make; it is 0 for a template named by a string.
  int templateId = 0;
  DLGPROC proc = nullptr;
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  int defaultId = 0;  // 0: no default push button
  // The template's point size; DialogPointSize answers 9 for windows that have no state.
  int pointSize = 9;
  // Dialog base units for pointSize; ToPixels and MapDialogRect convert dialog units to pixels
  // with them.
  SIZE base;
  bool logged = false;        // its "shown" lines were written
  bool defaultGiven = false;  // the headless default answer was given
  bool quitAsked = false;     // it did not end after that: the program was asked to quit
  // Stamp taken from g_nextShown on each WM_SHOWWINDOW that shows the dialog; it is 0 until the
  // first showing. Topmost and OnIdle choose the largest stamp.
  std::uint64_t shownOrder = 0;
  // Controls in template order; RadioGroup, GetNextDlgTabItem and GetDlgItem rely on this order.
  std::vector<HWND> items;
  HWND focus = nullptr;  // the item that gets the focus when the dialog does
};

// Keyed by dialog handle and used without a lock. Entries leave on WM_NCDESTROY, in Finish, in
// PruneDead, and when an item cannot be made.
std::map<HWND, DialogState> g_dialogs;
// Starts at 1, so every dialog that has been shown sorts after the ones never shown (stamp 0).
std::uint64_t g_nextShown = 1;

// The pointer aims into a std::map node, so it stays valid until that entry is erased, but no
// longer than that.
DialogState* FindDialog(HWND dialog) {
  auto it = g_dialogs.find(dialog);
  return it == g_dialogs.end() ? nullptr : &it->second;
}

void Log(const std::string& line) { OutputDebugString((line + "\n").c_str()); }

std::string Name(const DialogState& st) { return "Dialog " + std::to_string(st.templateId); }

// The buffer holds n + 1 bytes for the terminator that GetWindowText writes and is then trimmed
// back to n.
std::string TextOf(HWND window) {
  const int n = GetWindowTextLength(window);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowText(window, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// "Dialog N shown: caption" and one line per item with a text, as the user sees them.
void LogShown(HWND dialog, DialogState& st) {
  // Only the first showing of a dialog is logged; showing it again after a hide logs nothing.
  if (st.logged) return;
  st.logged = true;
  Log(Name(st) + " shown: " + hako::sjis::ToUtf8(TextOf(dialog)));
  for (HWND item : st.items) {
    std::string text = TextOf(item);
    // Items that have no text or are not visible are left out of the log.
    if (text.empty() || !(static_cast<DWORD>(GetWindowLong(item, GWL_STYLE)) & WS_VISIBLE)) continue;
    Log(Name(st) + " item " + std::to_string(GetDlgCtrlID(item)) + ": " + hako::sjis::ToUtf8(text));
  }
}

// A dialog can take script or default answers only when it has not ended and is both visible and
// enabled.
bool Answerable(const DialogState& st, HWND dialog) {
  return !st.ended && IsWindowVisible(dialog) && IsWindowEnabled(dialog);
}

// The dialog the user would be looking at: the last one shown that can take input.
HWND Topmost() {
  HWND best = nullptr;
  std::uint64_t order = 0;
  for (auto& [h, st] : g_dialogs) {
    // Because the test is >=, dialogs with equal stamps are settled by map order, and the one
    // later in the map wins; answerable dialogs with stamp 0 still qualify.
    if (Answerable(st, h) && st.shownOrder >= order) {
      best = h;
      order = st.shownOrder;
    }
  }
  return best;
}

void PruneDead() {
  for (auto it = g_dialogs.begin(); it != g_dialogs.end();) {
    // Drops entries whose windows no longer exist; erase returns the next iterator, so the loop
    // never steps past the end.
    it = IsWindow(it->first) ? std::next(it) : g_dialogs.erase(it);
  }
}

void Click(HWND dialog, HWND control) {
  HWND focus = GetFocus();
  // Focus moves to the control only when it does not have focus already and is enabled; BM_CLICK
  // is sent in either case.
  if (focus != control && IsWindowEnabled(control)) SetFocus(control);
  (void)dialog;
  SendMessage(control, BM_CLICK, 0, 0);
}

// Every key other than Return and Escape is named TAB in the log.
const char* KeyName(int vk) { return vk == VK_RETURN ? "RETURN" : vk == VK_ESCAPE ? "ESCAPE" : "TAB"; }

void Apply(HWND dialog, DialogState& st, const hako::input::DialogAction& a) {
  using Kind = hako::input::DialogAction::Kind;
  const std::string name = Name(st);
  HWND item = nullptr;
  // Only these kinds name a control; when the item is missing, the action is logged and dropped.
  if (a.kind == Kind::Button || a.kind == Kind::Radio || a.kind == Kind::Text) {
    item = GetDlgItem(dialog, a.control);
    if (!item) {
      Log(name + ": the script names item " + std::to_string(a.control) + ", which it does not have");
      return;
    }
  }
  switch (a.kind) {
    case Kind::Button:
      Log(name + " answer: button " + std::to_string(a.control));
      // A disabled button, or an item that is not a button, is logged and left unclicked.
      if (ClassOf(item) != WC_BUTTON || !IsWindowEnabled(item)) {
        Log(name + ": item " + std::to_string(a.control) + " is not an enabled button");
        return;
      }
      Click(dialog, item);
      return;
    case Kind::Radio:
      Log(name + " answer: radio " + std::to_string(a.control));
      // Both auto and plain radio styles are accepted; any other button style is refused.
      if (!IsButtonKind(item, BS_AUTORADIOBUTTON) && !IsButtonKind(item, BS_RADIOBUTTON)) {
        Log(name + ": item " + std::to_string(a.control) + " is not a radio button");
        return;
      }
      Click(dialog, item);
      return;
    case Kind::Text:
      Log(name + " answer: text " + std::to_string(a.control) + ": " + hako::sjis::ToUtf8(a.text));
      if (ClassOf(item) != WC_EDIT) {
        Log(name + ": item " + std::to_string(a.control) + " is not an edit field");
        return;
      }
      SetFocus(item);
      SetWindowText(item, a.text.c_str());
      // After the text is set, EN_CHANGE is sent to the dialog as if the edit field itself had
      // reported the change.
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(a.control), EN_CHANGE),
                  reinterpret_cast<LPARAM>(item));
      return;
    case Kind::Key: {
      Log(name + " answer: key " + KeyName(a.vk));
      HWND target = GetFocus();
      // Keys go to the focused window when it lies inside this dialog, and otherwise to the dialog
      // itself.
      if (!target || !IsInTree(dialog, target)) target = dialog;
      // Posted rather than sent, so the keys pass through the modal loop and IsDialogMessage. The
      // lParam values follow the Win32 layout: repeat count 1, with the release adding the
      // previous-state and transition bits.
      PostMessage(target, WM_KEYDOWN, static_cast<WPARAM>(a.vk), 1);
      PostMessage(target, WM_KEYUP, static_cast<WPARAM>(a.vk), static_cast<LPARAM>(0xC0000001u));
      return;
    }
    case Kind::Close:
      Log(name + " answer: close");
      // Goes through WM_SYSCOMMAND so that DefWindowProc sends WM_CLOSE, which DefDlgProc turns
      // into an IDCANCEL command.
      SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    case Kind::RightClick: {
      Log(name + " answer: rclick");
      RECT c;
      GetClientRect(dialog, &c);
      // The click lands at the client centre; a 200x100 client area gives (100, 50).
      const LPARAM at = MAKELPARAM(static_cast<WORD>(c.right / 2), static_cast<WORD>(c.bottom / 2));
      SendMessage(dialog, WM_RBUTTONDOWN, MK_RBUTTON, at);
      SendMessage(dialog, WM_RBUTTONUP, 0, at);
      return;
    }
  }
}

// A dialog that waits with nothing from the script: its default button, or Cancel; when even that
// does not end it, the program is asked to quit so the run cannot wait forever.
bool AnswerByDefault(HWND dialog, DialogState& st) {
  const std::string name = Name(st);
  if (!st.defaultGiven) {
    st.defaultGiven = true;
    hako::promptguard::DefaultAnswered(name);
    // Uses the template's default push button when there is one, otherwise IDCANCEL.
    const int id = st.defaultId ? st.defaultId : IDCANCEL;
    Log(name + " not answered by the script: " + (st.defaultId ? "default button " : "Cancel ") +
        std::to_string(id));
    HWND item = GetDlgItem(dialog, id);
    // An enabled button is clicked. Otherwise the command is sent straight to the dialog, with a
    // null lParam when no such item exists.
    if (item && ClassOf(item) == WC_BUTTON && IsWindowEnabled(item)) {
      Click(dialog, item);
    } else {
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                  reinterpret_cast<LPARAM>(item));
    }
    return true;
  }
  if (!st.quitAsked) {
    st.quitAsked = true;
    Log(name + " did not end after its default answer; the program is asked to quit");
    // Second stage: the quit request lets the modal loop see QuitRequested and close the dialog
    // with IDCANCEL.
    RequestQuit();
    return true;
  }
  // false once both stages are used up, so the caller goes back to waiting for events.
  return false;
}

// Returns true when it answered something or asked to quit, which tells the modal loop to poll
// again rather than wait.
bool OnIdle(bool waiting) {
  PruneDead();
  if (g_dialogs.empty()) return false;
  hako::input::DialogAction action;
  auto shown = [](int id) {
    for (auto& [h, st] : g_dialogs)
      if (st.templateId == id && Answerable(st, h)) return true;
    return false;
  };
  // The script's next action is taken only when the lambda finds an answerable dialog made from
  // the template it names.
  if (hako::input::TakeDialogAction(shown, &action)) {
    HWND target = nullptr;
    std::uint64_t order = 0;
    for (auto& [h, st] : g_dialogs) {
      if (st.templateId == action.dialog && Answerable(st, h) && st.shownOrder >= order) {
        target = h;
        order = st.shownOrder;
      }
    }
    // The newest answerable dialog of that template receives the action; true is returned even if
    // none is found.
    if (target) Apply(target, g_dialogs[target], action);
    return true;
  }
  // Default answers are given only while the modal loop waits and the dialog backend is not a real
  // one.
  if (!waiting || Dialogs().real()) return false;
  HWND top = Topmost();
  return top && AnswerByDefault(top, g_dialogs[top]);
}

// Sets only the hooks that are not set already, so repeated calls keep the first hooks installed.
void Install() {
  Lock lock(S().mutex);
  if (!S().dialogIdle) S().dialogIdle = OnIdle;
  if (!S().dialogPump) S().dialogPump = [] { Dialogs().pump(); };
}

bool IsGroupStart(HWND item) { return (static_cast<DWORD>(GetWindowLong(item, GWL_STYLE)) & WS_GROUP) != 0; }

// Makes the dialog and its items and sends WM_INITDIALOG; null on a missing template or item class.
HWND Make(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param, bool modal) {
  EnsureInstalled();
  InstallDialogHooks();
  const DialogTemplate* tpl = hako::dialogs::FindTemplate(name);
  // Template ids come from integer resource names; a string name gives id 0.
  const int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<std::uintptr_t>(name)) : 0;
  if (!tpl) {
    Log(IS_INTRESOURCE(name)
            ? "Dialog " + std::to_string(id) + ": no such dialog template"
            : std::string("Dialog ") + (name ? name : "(null)") + ": no such dialog template");
    return nullptr;
  }
  const DialogTemplate t = *tpl;  // the registry may change while the dialog runs
  DialogState st;
  st.templateId = id;
  st.modal = modal;
  st.pointSize = t.pointSize;
  st.base = hako::dialogs::BaseUnits(t.pointSize);
  const RECT px = hako::dialogs::ToPixels(t.x, t.y, t.cx, t.cy, st.base);
  // DS_MODALFRAME is carried over as the WS_EX_DLGMODALFRAME extended style.
  DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  // WS_VISIBLE is removed so the dialog stays hidden through WM_INITDIALOG; DialogBoxParam and
  // CreateDialogParam show it afterwards.
  DWORD style = t.style & ~WS_VISIBLE;
  // Modal dialogs are always top-level, whatever the template's style says.
  if (modal) style &= ~WS_CHILD;
  // The template size becomes the client size, and AdjustWindowRectEx grows it by the frame. If
  // the frame adds 3 pixels on the left, frame.left is -3, and a template x of 10 places the
  // window at 7.
  RECT frame{0, 0, px.right - px.left, px.bottom - px.top};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  int x = px.left + frame.left;
  int y = px.top + frame.top;
  const int w = frame.right - frame.left;
  const int h = frame.bottom - frame.top;
  // A top-level dialog with a parent is placed relative to the parent's client origin, and the
  // frame offset is not applied.
  if (!(style & WS_CHILD) && parent) {
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    x = origin.x + px.left;
    y = origin.y + px.top;
  }
  // DS_CENTER overrides both positions and centres on the emulated screen: a window 206 wide on a
  // 640-wide screen gets x = 217.
  if (t.style & DS_CENTER) {
    x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  }
  hako::controls::RegisterClasses();
  WNDCLASS wc;
  wc.lpfnWndProc = DefDlgProc;
  wc.lpszClassName = WC_DIALOG;
  RegisterClass(&wc);  // 0 when registered already
  HWND dialog = CreateWindowEx(exStyle, WC_DIALOG, t.caption.c_str(), style, x, y, w, h, parent, nullptr,
                               instance, nullptr);
  if (!dialog) {
    Log("Dialog " + std::to_string(id) + ": the dialog window cannot be made");
    return nullptr;
  }
  // The entry exists before the items are made, but proc is stored only afterwards. Messages the
  // dialog gets while its items are created therefore reach only the default handling.
  g_dialogs[dialog] = st;
  for (const DialogItem& item : t.items) {
    const RECT r = hako::dialogs::ToPixels(item.x, item.y, item.cx, item.cy, st.base);
    const DWORD itemStyle = WS_CHILD | (item.hidden ? 0 : WS_VISIBLE) | item.style;
    HWND control =
        CreateWindowEx(item.exStyle, item.className, item.text.c_str(), itemStyle, r.left, r.top,
                       r.right - r.left, r.bottom - r.top, dialog,
                       reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), instance, nullptr);
    if (!control) {
      Log("Dialog " + std::to_string(id) + ": item " + std::to_string(item.id) + " of unknown class " +
          (item.className ? item.className : "(null)"));
      // When an item fails, the entry is erased before the window is destroyed, and the whole
      // dialog fails with it.
      g_dialogs.erase(dialog);
      DestroyWindow(dialog);
      return nullptr;
    }
    g_dialogs[dialog].items.push_back(control);
    // When several items are BS_DEFPUSHBUTTON, the last one in the template becomes the default.
    if (std::string(item.className) == WC_BUTTON && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      g_dialogs[dialog].defaultId = item.id;
  }
  g_dialogs[dialog].proc = proc;
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // The first tab stop goes in wParam. With no procedure the result counts as TRUE, which means
  // the first tab stop takes focus.
  INT_PTR focus = proc ? proc(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) : TRUE;
  // The procedure may have destroyed the dialog during WM_INITDIALOG.
  if (!IsWindow(dialog)) return nullptr;
  if (focus && first) SetFocus(first);
  // The dialog is not shown yet: the item keeps the focus for when it is activated.
  HWND now = GetFocus();
  if (DialogState* made = FindDialog(dialog))
    made->focus = now && now != dialog && IsInTree(dialog, now) ? now : focus ? first : nullptr;
  return dialog;
}

// Ends the modal loop's dialog and returns its answer.
INT_PTR Finish(HWND dialog, HWND owner, bool ownerWasEnabled) {
  // IDCANCEL is the answer when the dialog's state is already gone.
  INT_PTR result = IDCANCEL;
  DialogState* st = FindDialog(dialog);
  std::string name = st ? Name(*st) : "Dialog";
  if (st) result = st->result;
  // The owner is re-enabled only if DialogBoxParam disabled it.
  if (owner && ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) {
    Dialogs().hide(dialog);
    DestroyWindow(dialog);
  }
  // Erasing a key that WM_NCDESTROY already removed does nothing.
  g_dialogs.erase(dialog);
  Log(name + " ended: " + std::to_string(result));
  return result;
}

}  // namespace

void InstallDialogHooks() { Install(); }

std::vector<HWND> DialogItems(HWND dialog) {
  DialogState* st = FindDialog(dialog);
  return st ? st->items : std::vector<HWND>{};
}

// Returns the span from the nearest WS_GROUP item at or before the button up to the next WS_GROUP
// item. With items A (group), B, C, D (group), asking for C walks back to A and stops before D,
// giving A, B, C.
std::vector<HWND> RadioGroup(HWND button) {
  HWND dialog = GetParent(button);
  DialogState* st = FindDialog(dialog);
  // A button that is not in a known dialog, or not among its items, forms a group by itself.
  if (!st) return {button};
  std::size_t at = 0;
  while (at < st->items.size() && st->items[at] != button) ++at;
  if (at == st->items.size()) return {button};
  std::size_t begin = at;
  while (begin > 0 && !IsGroupStart(st->items[begin])) --begin;
  std::size_t end = at + 1;
  while (end < st->items.size() && !IsGroupStart(st->items[end])) ++end;
  return std::vector<HWND>(st->items.begin() + static_cast<long>(begin),
                           st->items.begin() + static_cast<long>(end));
}

int DialogPointSize(HWND dialog) {
  DialogState* st = FindDialog(dialog);
  return st ? st->pointSize : 9;
}

// True only while the window still exists and its state entry remains.
bool IsDialog(HWND window) { return FindDialog(window) != nullptr && IsWindow(window); }
bool IsModalDialog(HWND window) {
  DialogState* st = FindDialog(window);
  return st && st->modal;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  // Class names longer than 63 characters are cut short, and the buffer stays terminated.
  GetClassName(window, name, sizeof name);
  return name;
}

bool IsButtonKind(HWND control, DWORD kind) {
  return ClassOf(control) == WC_BUTTON &&
         (static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & BS_TYPEMASK) == kind;
}

// Sends the colour message with a DC from the paint hooks. It is true only when the answer is a
// nonzero brush whose colour brushColour knows; the DC is released whenever getDC gave one.
bool AskColours(HWND dialog, UINT message, HWND control, COLORREF* back, COLORREF* text) {
  hako::desktop::PaintHooks hooks;
  {
    Lock lock(S().mutex);
    hooks = S().paint;
  }
  if (!hooks.getDC || !hooks.brushColour || !IsWindow(dialog)) return false;
  HDC dc = hooks.getDC(control ? control : dialog);
  if (!dc) return false;
  const LRESULT answer = SendMessage(dialog, message, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(control ? control : dialog));
  COLORREF brush = 0;
  // An answer of 0, which DefDlgProc returns by default, means the item keeps its own colours.
  const bool given = answer != 0 && hooks.brushColour(reinterpret_cast<HBRUSH>(answer), &brush);
  if (given) {
    if (back) *back = brush;
    // The text colour is read from the DC after the procedure has had the chance to set it in its
    // answer.
    if (text && hooks.textColour) *text = hooks.textColour(dc);
  }
  if (hooks.releaseDC) hooks.releaseDC(control ? control : dialog, dc);
  return given;
}

UINT ColourMessageOf(HWND item) {
  const std::string cls = ClassOf(item);
  if (cls == WC_EDIT) return WM_CTLCOLOREDIT;
  if (cls == WC_SCROLLBAR) return WM_CTLCOLORSCROLLBAR;
  // Push buttons ask with their own message; radio and check buttons and group boxes are drawn
  // like statics and ask as statics do.
  if (cls == WC_BUTTON && (IsButtonKind(item, BS_PUSHBUTTON) || IsButtonKind(item, BS_DEFPUSHBUTTON) ||
                           IsButtonKind(item, BS_OWNERDRAW)))
    return WM_CTLCOLORBTN;
  return WM_CTLCOLORSTATIC;
}

}  // namespace hako::winimpl

namespace win {

using namespace hako::winimpl;

// The program's procedure sees each message first, and its nonzero result is returned as it is.
// When it returns 0, the default handling below runs.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* st = FindDialog(dialog);
  if (st && st->proc) {
    INT_PTR r = st->proc(dialog, message, wParam, lParam);
    st = FindDialog(dialog);  // the procedure may have destroyed the dialog
    if (r) return r;
  }
  switch (message) {
    case WM_CLOSE:
      // Posted rather than handled here, so Cancel arrives through the queue like a button press.
      PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // Returning 0 tells AskColours that the dialog gives no colours of its own.
      return 0;
    case DM_GETDEFID:
      // The id goes in the low word and DC_HASDEFID in the high word; IsDialogMessage checks that
      // high word.
      return st && st->defaultId ? MAKELONG(static_cast<WORD>(st->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
      // Returns TRUE even for a window with no dialog state, in which case nothing is stored.
      if (st) st->defaultId = static_cast<int>(wParam);
      return TRUE;
    case WM_SHOWWINDOW:
      if (st && wParam) {
        // Each showing takes a new stamp, so a dialog shown again becomes the topmost one.
        st->shownOrder = g_nextShown++;
        LogShown(dialog, *st);
        Dialogs().show(dialog);
      } else if (st) {
        Dialogs().hide(dialog);
      }
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_ACTIVATE:
      if (st && LOWORD(wParam) == WA_INACTIVE) {
        HWND now = GetFocus();
        // The focused item is remembered when the dialog is deactivated, so that WM_SETFOCUS can
        // give focus back to it.
        if (now && now != dialog && IsInTree(dialog, now)) st->focus = now;
      }
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_SETFOCUS:
      // Focus is restored only to an item that still exists and is enabled; 0 is returned either
      // way.
      if (st && st->focus && IsWindow(st->focus) && IsWindowEnabled(st->focus)) SetFocus(st->focus);
      return 0;
    case WM_MOVE:
      if (st && IsWindowVisible(dialog)) Dialogs().moved(dialog);
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_NCDESTROY:
      if (st) Dialogs().hide(dialog);
      // Erasing here covers dialogs destroyed outside Finish, such as by the program.
      g_dialogs.erase(dialog);
      return DefWindowProc(dialog, message, wParam, lParam);
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

INT_PTR DialogBoxParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param) {
  // Called before the template is looked up, so it runs even when the dialog cannot be made.
  hako::signals::PromptOpens();  // a program told to close that asks something ends here
  HWND dialog = Make(instance, templateName, owner, proc, param, true);
  if (!dialog) return -1;
  // The owner is disabled only if it was enabled, and Finish re-enables it only in that case.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  // A dialog that called EndDialog during WM_INITDIALOG is never shown.
  if (DialogState* st = FindDialog(dialog); st && !st->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  for (;;) {
    DialogState* st = FindDialog(dialog);
    if (!st || !IsWindow(dialog)) {
      Log("Dialog " + std::to_string(st ? st->templateId : 0) + " was destroyed while it ran");
      break;
    }
    if (st->ended) break;
    MSG msg;
    // The queue is drained before any idle work, so posted keys and commands run before the script
    // or a default answer is consulted.
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // WM_QUIT is posted again so the program's outer loop also sees it, and the dialog ends
        // with IDCANCEL.
        PostQuitMessage(static_cast<int>(msg.wParam));
        st = FindDialog(dialog);
        if (st) {
          st->result = IDCANCEL;
          Log(Name(*st) + " closed: the program quits");
        }
        break;
      }
      // IsDialogMessage dispatches the dialog's own messages itself; only messages outside its
      // window tree are translated and dispatched here.
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      continue;
    }
    // The script may have answered the dialog while the queue was looked at: it ends before another
    // dialog gets a default answer.
    st = FindDialog(dialog);
    if (!st || st->ended) continue;
    if (hako::desktop::QuitRequested()) {
      st = FindDialog(dialog);
      if (st && !st->ended) {
        st->result = IDCANCEL;
        Log(Name(*st) + " closed: the program quits");
      }
      break;
    }
    // When OnIdle had nothing to do, the loop blocks until events arrive.
    if (!OnIdle(true)) WaitForEvents(nullptr);
  }
  return Finish(dialog, owner, ownerWasEnabled);
}

INT_PTR DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc,
                       LPARAM param) {
  HWND dialog = Make(instance, templateName, parent, proc, param, false);
  if (!dialog) return nullptr;
  const DialogTemplate* t = hako::dialogs::FindTemplate(templateName);
  // The template is looked up again, and the dialog is shown only when the template itself has
  // WS_VISIBLE.
  if (t && (t->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc) {
  return CreateDialogParam(instance, templateName, parent, proc, 0);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* st = FindDialog(dialog);
  if (!st || !IsWindow(dialog)) return FALSE;
  // Only marks the dialog and hides it; the modal loop sees ended and Finish destroys the window.
  // A modeless dialog stays alive, hidden.
  st->ended = true;
  st->result = result;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  // Messages for windows outside the dialog's tree give FALSE; every other message is handled or
  // dispatched here, and TRUE is returned.
  if (!msg || !IsDialog(dialog) || !msg->hwnd || !IsInTree(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_TAB: {
        // The high bit of GetKeyState is set while Shift is down, which turns Tab backwards.
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        HWND next = GetNextDlgTabItem(dialog, GetFocus(), back ? TRUE : FALSE);
        if (next) SetFocus(next);
        return TRUE;
      }
      case VK_RETURN: {
        HWND focus = GetFocus();
        // Return clicks a focused push button. Otherwise it sends the default id, or IDOK when
        // there is none.
        if (focus && IsInTree(dialog, focus) &&
            (IsButtonKind(focus, BS_PUSHBUTTON) || IsButtonKind(focus, BS_DEFPUSHBUTTON))) {
          SendMessage(focus, BM_CLICK, 0, 0);
          return TRUE;
        }
        const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        const int id =
            HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(def)) : IDOK;
        HWND item = GetDlgItem(dialog, id);
        // Return does nothing at all when the default item exists but is disabled.
        if (item && !IsWindowEnabled(item)) return TRUE;
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                    reinterpret_cast<LPARAM>(item));
        return TRUE;
      }
      case VK_ESCAPE:
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
      default:
        break;
    }
  }
  // The WM_CHAR messages made from Tab, Return and Escape are swallowed, so the focused item never
  // sees keys the dialog already handled.
  if (msg->message == WM_CHAR && (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B))
    return TRUE;
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  for (HWND item : DialogItems(dialog))
    if (GetDlgCtrlID(item) == id && IsWindow(item)) return item;
  return nullptr;
}

int GetDlgCtrlID(HWND control) { return static_cast<int>(GetWindowLong(control, GWL_ID)); }

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  // The buffer is cleared first, so a missing item leaves an empty string and returns 0.
  if (buffer && size > 0) buffer[0] = '\0';
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  return static_cast<UINT>(GetWindowText(item, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // 16 bytes hold the longest result, -2147483648, together with its terminator.
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  return SetDlgItemText(dialog, id, text);
}

// Accepts spaces around the digits and a leading minus when signed. Any other character, empty
// text or overflow returns 0 with translated left FALSE.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char text[32];
  if (translated) *translated = FALSE;
  if (!GetDlgItem(dialog, id)) return 0;
  GetDlgItemText(dialog, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + static_cast<unsigned>(*p++ - '0');
    // Checked after each digit, so more than 32 bits of value is refused before v can grow
    // further.
    if (v > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ') ++p;
  if (*p != '\0') return 0;
  if (translated) *translated = TRUE;
  // A negative value is returned through unsigned wrap-around: "-5" gives 0u - 5 = 4294967291,
  // which reads as -5 when cast to int.
  return negative ? static_cast<UINT>(0u - static_cast<UINT>(v)) : static_cast<UINT>(v);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!IsDialog(dialog)) return FALSE;
  // Every item whose id lies between first and last is set, whatever its order or class; the one
  // equal to check is checked and all the others are unchecked.
  for (HWND item : DialogItems(dialog)) {
    const int id = GetDlgCtrlID(item);
    if (id >= first && id <= last)
      SendMessage(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> items = DialogItems(dialog);
  std::vector<HWND> stops;
  for (HWND item : items) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(item, GWL_STYLE));
    // Tab stops are the visible, enabled WS_TABSTOP items in template order.
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) stops.push_back(item);
  }
  if (stops.empty()) return nullptr;
  std::size_t at = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == control) at = i;
  // A control that is not a stop (null, for example) gives the first stop, or the last when going
  // back.
  if (at == stops.size()) return previous ? stops.back() : stops.front();
  // Wraps around both ways: with 3 stops and the control at index 2, next gives index 0; from
  // index 0, previous gives (0 + 3 - 1) % 3 = 2.
  return previous ? stops[(at + stops.size() - 1) % stops.size()] : stops[(at + 1) % stops.size()];
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogState* st = FindDialog(dialog);
  if (!st || !rect) return FALSE;
  *rect =
      RECT{hako::dialogs::UnitsToX(rect->left, st->base), hako::dialogs::UnitsToY(rect->top, st->base),
           hako::dialogs::UnitsToX(rect->right, st->base), hako::dialogs::UnitsToY(rect->bottom, st->base)};
  return TRUE;
}

LONG GetDialogBaseUnits() {
  // Always the 9-point base units, whatever font any dialog uses.
  const SIZE base = hako::dialogs::BaseUnits(9);
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy)));
}

}  // namespace win

namespace hako::dialogs {

int TemplateId(win::HWND dialog) {
  hako::winimpl::DialogState* st = hako::winimpl::FindDialog(dialog);
  // -1 for a window with no dialog state, and 0 for a dialog made from a named template.
  return st ? st->templateId : -1;
}

bool CanvasOf(win::HWND window, ToolkitCanvas* canvas) {
  using namespace hako::winimpl;
  if (!canvas || !IsWindow(window)) return false;
  // An item resolves to its parent dialog, because the dialog owns the canvas that its items
  // share.
  HWND dialog = IsDialog(window) ? window : GetParent(window);
  if (!dialog || !IsDialog(dialog)) return false;
  ToolkitCanvas c;
  c.pixels = Dialogs().canvas(dialog, &c.width, &c.height);
  if (!c.pixels) return false;
  POINT dialogOrigin{0, 0}, origin{0, 0};
  ClientToScreen(dialog, &dialogOrigin);
  ClientToScreen(window, &origin);
  // The window's client origin is measured against the dialog's client origin; the dialog itself
  // gets (0, 0).
  c.originX = origin.x - dialogOrigin.x;
  c.originY = origin.y - dialogOrigin.y;
  RECT client;
  GetClientRect(window, &client);
  OffsetRect(&client, c.originX, c.originY);
  const RECT whole{0, 0, c.width, c.height};
  // The clip is the window's client area clipped to the canvas, and an empty rectangle when they
  // do not overlap.
  if (!IntersectRect(&c.clip, &client, &whole)) c.clip = RECT{};
  *canvas = c;
  return true;
}

void CanvasPainted(win::HWND window) {
  using namespace hako::winimpl;
  HWND dialog = IsDialog(window) ? window : GetParent(window);
  if (dialog && IsDialog(dialog)) Dialogs().painted(dialog);
}

void ResetForTests() {
  // Entries are dropped without destroying their windows.
  hako::winimpl::g_dialogs.clear();
  hako::winimpl::g_nextShown = 1;
  hako::winimpl::ResetDialogBackendForTests();
  ResetTemplatesForTests();
  hako::winimpl::Lock lock(hako::winimpl::S().mutex);
  // Cleared under the state mutex, so the next Install sets both hooks again.
  hako::winimpl::S().dialogIdle = nullptr;
  hako::winimpl::S().dialogPump = nullptr;
}

}  // namespace hako::dialogs
