// Forms over our windows, the application's message loop and idle event, the screen object.
#include "platform/vcl/forms.h"

#include <algorithm>
#include <vector>

#include "platform/core/msgbox.h"
#include "platform/win/user.h"

namespace vcl {

TApplication* Application = nullptr;
namespace {
TScreen screenObject;
// Every form from the end of its constructor to its destructor; FormOf finds a form by a linear
// search of this list.
std::vector<TForm*> liveForms;
constexpr const char* kFormClass = "TForm";

TForm* FormOf(win::HWND hwnd) {
  for (TForm* f : liveForms) {
    if (f->Handle() == hwnd) return f;
  }
  return nullptr;
}

win::LRESULT FormWndProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  TForm* form = FormOf(hwnd);
  // Messages sent while CreateWindowEx runs, before the constructor adds the form to liveForms,
  // and any after the destructor removes it, reach the default procedure.
  if (!form || !form->WindowProc) return win::DefWindowProc(hwnd, message, wParam, lParam);
  TMessage m{message, wParam, lParam, 0};
  try {
    // Copied: a handler may replace WindowProc while it runs.
    TWndMethod proc = form->WindowProc;
    proc(m);
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(e);
  }
  return m.Result;
}

// Registered at every form's creation: a reset of the window family's state in tests drops it.
void RegisterFormClass() {
  win::WNDCLASS wc;
  wc.style = win::CS_HREDRAW | win::CS_VREDRAW | win::CS_DBLCLKS;
  wc.lpfnWndProc = FormWndProc;
  wc.lpszClassName = kFormClass;
  win::RegisterClass(&wc);  // 0 when it exists already, with the same procedure
}

win::DWORD StyleOf(TFormBorderStyle style) {
  switch (style) {
    case TFormBorderStyle::bsNone:
      return win::WS_POPUP;
    case TFormBorderStyle::bsSingle:
      return win::WS_CAPTION | win::WS_SYSMENU | win::WS_MINIMIZEBOX | win::WS_MAXIMIZEBOX;
    case TFormBorderStyle::bsDialog:
    case TFormBorderStyle::bsToolWindow:
      return win::WS_CAPTION | win::WS_SYSMENU;
    case TFormBorderStyle::bsSizeable:
      break;
  }
  // bsSizeable, and any value not listed above, gets the full overlapped frame.
  return win::WS_OVERLAPPEDWINDOW;
}

TShiftState ShiftNow() {
  TShiftState s = 0;
  // GetKeyState sets the high bit while the key is held down.
  if (win::GetKeyState(win::VK_SHIFT) & 0x8000) s |= ssShift;
  if (win::GetKeyState(win::VK_MENU) & 0x8000) s |= ssAlt;
  if (win::GetKeyState(win::VK_CONTROL) & 0x8000) s |= ssCtrl;
  return s;
}
}  // namespace

TScreen* const Screen = &screenObject;

TForm::TForm(TComponent* owner) : TComponent(owner) {
  RegisterFormClass();
  // The window starts at 0,0, 320 by 240, with the frame of whatever borderStyle_ holds at this
  // point.
  handle_ = win::CreateWindowEx(0, kFormClass, "", StyleOf(borderStyle_), 0, 0, 320, 240, nullptr, nullptr,
                                nullptr, nullptr);
  liveForms.push_back(this);
  // The default route for messages is Dispatch; assigning WindowProc intercepts them before it.
  WindowProc = [this](TMessage& m) { Dispatch(m); };
}

TForm::~TForm() {
  // Runs OnDestroy and frees the owned components when Free did not already do so;
  // destroyNotified_ keeps that to once.
  if (!destroyNotified_) TForm::BeforeDestruction();
  // Leaving liveForms before DestroyWindow sends the destruction messages to the default procedure
  // instead of to a form that is half gone.
  liveForms.erase(std::remove(liveForms.begin(), liveForms.end(), this), liveForms.end());
  if (handle_) win::DestroyWindow(handle_);
}

void TForm::AfterConstruction() {
  // The components' Loaded runs first, so OnCreate sees them ready.
  LoadedAll();
  if (OnCreate) OnCreate(this);
}

void TForm::BeforeDestruction() {
  if (destroyNotified_) return;
  destroyNotified_ = true;
  // OnDestroy runs before the owned components are freed, so it can still use them.
  if (OnDestroy) OnDestroy(this);
  TComponent::BeforeDestruction();
}

void TForm::DefaultHandler(TMessage& m) { m.Result = win::DefWindowProc(handle_, m.Msg, m.WParam, m.LParam); }

void TForm::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case win::WM_PAINT: {
      win::PAINTSTRUCT ps;
      win::BeginPaint(handle_, &ps);
      if (OnPaint) OnPaint(this);
      win::EndPaint(handle_, &ps);
      m.Result = 0;
      return;
    }
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP: {
      bool down = m.Msg == win::WM_KEYDOWN || m.Msg == win::WM_SYSKEYDOWN;
      const TKeyEvent& handler = down ? OnKeyDown : OnKeyUp;
      win::WORD key = static_cast<win::WORD>(m.WParam);
      if (handler) handler(this, key, ShiftNow());
      // A key of 0 after the handler ends the message here with result 0; any other key goes on to
      // the default procedure.
      if (key == 0) {
        m.Result = 0;  // consumed
        return;
      }
      break;
    }
    case win::WM_ACTIVATE:
      // The low word of WParam is 0 for a deactivation and nonzero for either kind of activation.
      if ((m.WParam & 0xFFFF) != 0) {
        if (OnActivate) OnActivate(this);
      } else if (OnDeactivate) {
        OnDeactivate(this);
      }
      break;
    case win::WM_CLOSE:
      // Handled here rather than by the default procedure, so the window is not destroyed: the
      // main form ends the application and any other form hides.
      Close();
      m.Result = 0;
      return;
    case CM_RELEASE:
      // Free deletes this form, so nothing after it may touch a member.
      Free(this);
      return;
    default:
      break;
  }
  DefaultHandler(m);
}

AnsiString TForm::Caption() const {
  char buffer[512] = {};
  int n = win::GetWindowText(handle_, buffer, sizeof buffer);
  // Text longer than the 512-byte buffer is cut; a negative length becomes an empty caption.
  return AnsiString(buffer, static_cast<std::size_t>(std::max(n, 0)));
}
void TForm::SetCaption(const AnsiString& caption) { win::SetWindowText(handle_, caption.c_str()); }

int TForm::Left() const {
  win::RECT r;
  win::GetWindowRect(handle_, &r);
  return r.left;
}
int TForm::Top() const {
  win::RECT r;
  win::GetWindowRect(handle_, &r);
  return r.top;
}
int TForm::Width() const {
  win::RECT r;
  win::GetWindowRect(handle_, &r);
  return r.right - r.left;
}
int TForm::Height() const {
  win::RECT r;
  win::GetWindowRect(handle_, &r);
  return r.bottom - r.top;
}
int TForm::ClientWidth() const {
  win::RECT r;
  win::GetClientRect(handle_, &r);
  // The client rectangle starts at 0,0, so its right edge is the width.
  return r.right;
}
int TForm::ClientHeight() const {
  win::RECT r;
  win::GetClientRect(handle_, &r);
  return r.bottom;
}
void TForm::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
void TForm::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
void TForm::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
void TForm::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
// Adds the frame to the client width: a window 340 wide with a 320 client, asked for 400, is set
// to 340 - 320 + 400 = 420.
void TForm::SetClientWidth(int width) { SetWidth(Width() - ClientWidth() + width); }
void TForm::SetClientHeight(int height) { SetHeight(Height() - ClientHeight() + height); }

void TForm::SetBounds(int left, int top, int width, int height) {
  win::SetWindowPos(handle_, nullptr, left, top, width, height, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

void TForm::ApplyStyle() {
  // The client size is what the form keeps across a change of frame.
  int cw = ClientWidth(), ch = ClientHeight();
  win::LONG_PTR style = win::GetWindowLong(handle_, win::GWL_STYLE);
  // Both frame families are cleared first, so going from bsSizeable to bsNone leaves no caption
  // bits behind.
  style &= ~static_cast<win::LONG_PTR>(win::WS_POPUP | win::WS_OVERLAPPEDWINDOW);
  style |= static_cast<win::LONG_PTR>(StyleOf(borderStyle_));
  win::SetWindowLong(handle_, win::GWL_STYLE, style);
  win::LONG_PTR ex = win::GetWindowLong(handle_, win::GWL_EXSTYLE);
  if (formStyle_ == TFormStyle::fsStayOnTop) {
    ex |= win::WS_EX_TOPMOST;
  } else {
    ex &= ~static_cast<win::LONG_PTR>(win::WS_EX_TOPMOST);
  }
  win::SetWindowLong(handle_, win::GWL_EXSTYLE, ex);
  // SWP_FRAMECHANGED makes the new style take effect without moving, resizing or reordering the
  // window.
  win::SetWindowPos(
      handle_, nullptr, 0, 0, 0, 0,
      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_FRAMECHANGED | win::SWP_NOACTIVATE);
  // Sets the outer size again from the client size taken before the change, since the new frame
  // has a different thickness.
  SetClientWidth(cw);
  SetClientHeight(ch);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  ApplyStyle();
}

void TForm::SetFormStyle(TFormStyle style) {
  formStyle_ = style;
  ApplyStyle();
}

TWindowState TForm::WindowState() const {
  if (win::IsIconic(handle_)) return TWindowState::wsMinimized;
  if (win::IsZoomed(handle_)) return TWindowState::wsMaximized;
  return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
  int cmd = state == TWindowState::wsMinimized   ? win::SW_MINIMIZE
            : state == TWindowState::wsMaximized ? win::SW_MAXIMIZE
                                                 : win::SW_RESTORE;
  // A hidden form ignores the request, and the state is not kept for a later Show.
  if (Visible()) win::ShowWindow(handle_, cmd);
}

bool TForm::Visible() const { return win::IsWindowVisible(handle_) != 0; }

void TForm::Show() {
  // OnShow fires only when the form goes from hidden to shown.
  if (!Visible() && OnShow) OnShow(this);
  win::ShowWindow(handle_, win::SW_SHOWNORMAL);
  win::SetActiveWindow(handle_);
}

void TForm::Hide() { win::ShowWindow(handle_, win::SW_HIDE); }

void TForm::Close() {
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

// Posted rather than freed at once, so the form is deleted from the message loop after the current
// message has finished with it.
void TForm::Release() { win::PostMessage(handle_, CM_RELEASE, 0, 0); }
void TForm::Update() { win::UpdateWindow(handle_); }
void TForm::Invalidate() { win::InvalidateRect(handle_, nullptr, win::FALSE); }
void TForm::BringToFront() { win::BringWindowToTop(handle_); }
bool TForm::Active() const { return handle_ && win::GetActiveWindow() == handle_; }

TApplication::TApplication() : TComponent(nullptr) { Application = this; }

TApplication::~TApplication() {
  BeforeDestruction();  // frees the forms while the application still exists
  // Cleared only while the global still points here, in case another TApplication has since been
  // made.
  if (Application == this) Application = nullptr;
}

void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  // An exception from one message is reported and the loop goes on; it stops only when
  // ProcessMessage takes WM_QUIT.
  while (!terminated_) {
    try {
      HandleMessage();
    } catch (const std::exception& e) {
      HandleException(e);
    }
  }
}

bool TApplication::ProcessMessage() {
  win::MSG msg;
  if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) return false;
  // WM_QUIT is never dispatched; it only sets terminated_, which ends Run's loop even when
  // ProcessMessages took it.
  if (msg.message == win::WM_QUIT) {
    terminated_ = true;
  } else {
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
  }
  return true;
}

void TApplication::HandleMessage() {
  // Idle runs only when the queue is empty.
  if (!ProcessMessage()) Idle();
}

void TApplication::Idle() {
  bool done = true;
  // OnIdle may set done to false to be called again at once; left true, the loop sleeps until the
  // next message.
  if (OnIdle) OnIdle(this, done);
  if (done) win::WaitMessage();
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TApplication::Terminate() { win::PostQuitMessage(0); }

void TApplication::HandleException(const std::exception& e) {
  if (OnException) {
    OnException(this, e);
    return;
  }
  AnsiString text = e.what();
  // A period follows text whose last byte is above '.': "Disk full" becomes "Disk full.", while
  // text ending in '!' or ')' stays as it is.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  win::MessageBox(mainForm_ ? mainForm_->Handle() : nullptr, text.c_str(), Title.c_str(),
                  win::MB_OK | win::MB_ICONSTOP);
}

int TScreen::Width() const { return win::GetSystemMetrics(win::SM_CXSCREEN); }
int TScreen::Height() const { return win::GetSystemMetrics(win::SM_CYSCREEN); }
// Null when the active window is not a live form.
TForm* TScreen::ActiveForm() const { return FormOf(win::GetActiveWindow()); }

}  // namespace vcl
