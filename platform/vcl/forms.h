// Forms over our windows, the application object with its message loop and idle event, and the
// screen object.
//
// Order kept from the original framework: a form's constructor creates its window at once (so
// components can use the handle while they load), then creates its components and sets their
// properties; AfterConstruction calls Loaded on each component and then fires OnCreate.
// Freeing a form fires OnDestroy, then destroys its components (the most recent first), then
// its window. Free forms with TObject::Free (or let their owner do it), never with delete.
#pragma once
#include <functional>

#include "platform/core/wintypes.h"
#include "platform/vcl/classes.h"
#include "platform/win/messages.h"

namespace vcl {

// A window message as the form's window procedure sees it; Result is returned to the sender.
struct TMessage {
  win::UINT Msg = 0;
  win::WPARAM WParam = 0;
  win::LPARAM LParam = 0;
  win::LRESULT Result = 0;
};
using TWndMethod = std::function<void(TMessage& message)>;

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;
using TKeyEvent = std::function<void(TObject* sender, win::WORD& key, TShiftState shift)>;
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;
using TExceptionEvent = std::function<void(TObject* sender, const std::exception& e)>;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// Posted by Release; the form frees itself when it arrives.
constexpr win::UINT CM_RELEASE = 0xB000 + 33;

class TForm : public TComponent {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // Loaded on the components, then OnCreate. Application::CreateForm and Construct call it.
  virtual void AfterConstruction();
  // OnDestroy, then the components are destroyed.
  void BeforeDestruction() override;

  win::HWND Handle() const { return handle_; }

  // The window procedure: replace it to subclass the form; call the previous one to pass a
  // message on. The default one is Dispatch.
  TWndMethod WindowProc;
  // The form's own message handling (paint, keys, activation, close, release).
  void Dispatch(TMessage& message);
  // Default window procedure of the window.
  void DefaultHandler(TMessage& message);

  AnsiString Caption() const;
  void SetCaption(const AnsiString& caption);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  int ClientWidth() const;
  int ClientHeight() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  void SetBounds(int left, int top, int width, int height);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);
  TWindowState WindowState() const;
  void SetWindowState(TWindowState state);

  bool Visible() const;
  void Show();  // OnShow, then the window is shown and activated
  void Hide();
  // The main form ends the application; another form is hidden.
  void Close();
  // Frees the form once the messages already queued are handled.
  void Release();
  void Update();  // paints now what is invalid
  void Invalidate();
  void BringToFront();
  bool Active() const;  // the active window of the program

  bool KeyPreview = false;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;
  TNotifyEvent OnShow;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;

 private:
  void ApplyStyle();
  win::HWND handle_ = nullptr;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  bool destroyNotified_ = false;
};

// Creates an object whose constructor takes these arguments and runs its AfterConstruction.
template <class T, class... A>
T* Construct(A&&... args) {
  T* object = new T(std::forward<A>(args)...);
  object->AfterConstruction();
  return object;
}

class TApplication : public TComponent {
 public:
  // Becomes the program's Application.
  TApplication();
  ~TApplication() override;

  void Initialize() {}
  // Creates a form owned by the application; the first one becomes the main form. The reference
  // is set before OnCreate runs.
  template <class T>
  void CreateForm(T** reference) {
    T* form = new T(this);
    *reference = form;
    if (!mainForm_) mainForm_ = form;
    form->AfterConstruction();
  }
  // Shows the main form and runs the message loop until Terminate.
  void Run();
  // One message handled, or else one idle pass: OnIdle, and a wait for a message when it
  // leaves Done true.
  void HandleMessage();
  // Handles every queued message.
  void ProcessMessages();
  // Ends the message loop (posts WM_QUIT).
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Shows the exception (message box with the title as caption) or passes it to OnException.
  void HandleException(const std::exception& e);

  TForm* MainForm() const { return mainForm_; }
  AnsiString Title;
  AnsiString ExeName() const { return ProgramFileName(); }

  TIdleEvent OnIdle;
  TExceptionEvent OnException;

 private:
  bool ProcessMessage();
  void Idle();
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

// The program's application object, null when none exists.
extern TApplication* Application;

class TScreen {
 public:
  int Width() const;  // the display's size
  int Height() const;
  TForm* ActiveForm() const;
};
extern TScreen* const Screen;

}  // namespace vcl
