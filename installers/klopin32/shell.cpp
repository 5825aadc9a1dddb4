// klopin32's shell: the single-instance start, the gradient main window, the loops that run its
// child dialogs, their placing and colours, the progress bar and the message boxes.
#include <cstdio>
#include <memory>

#include "installers/klopin32/klopin_app.h"
#include "platform/core/debug.h"
#include "platform/core/end_line.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"
#include "platform/core/sync.h"
#include "platform/win/cursor.h"

namespace klopin32 {
namespace {

// The grey is shared by the dialogs, message boxes and sunken frames; the blue is used for the
// progress bar's fill and text.
constexpr win::COLORREF kGrey = win::RGB(192, 192, 192);
constexpr win::COLORREF kShadow = win::RGB(128, 128, 128);
constexpr win::COLORREF kHighlight = win::RGB(255, 255, 255);
constexpr win::COLORREF kBarBlue = win::RGB(0, 0, 0xC0);
constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);
// The resource number of the main window's icon.
constexpr int kIconGroup = 800;

// The one state of a run: App creates it on demand, and ResetApp replaces it.
std::unique_ptr<AppState> g_app;
// When set, it is called with the disk number before each disk prompt.
std::function<void(int)> g_diskHook;

// The package's prompts, with the tests' hook before a disk prompt.
class ShellUi : public PackageUi {
 public:
  // boxes_ is the package's own message-box Ui, which the package owns.
  explicit ShellUi(PackageUi* boxes) : boxes_(boxes) {}
  int AskForDisk(win::HWND owner, int disk, char drive) override {
    if (g_diskHook) g_diskHook(disk);
    return boxes_->AskForDisk(owner, disk, drive);
  }
  int MessageWithFile(win::HWND owner, int message, const std::string& name, win::UINT buttons) override {
    return boxes_->MessageWithFile(owner, message, name, buttons);
  }

 private:
  PackageUi* boxes_;
};
std::unique_ptr<ShellUi> g_ui;

// IsDialogMessage handles the dialog's keyboard navigation; every other message is translated and
// dispatched. IsWindow skips a dialog that has already been destroyed.
void DispatchFor(win::HWND dialog, win::MSG& msg) {
  if (dialog && win::IsWindow(dialog) && win::IsDialogMessage(dialog, &msg)) return;
  win::TranslateMessage(&msg);
  win::DispatchMessage(&msg);
}

}  // namespace

AppState& App() {
  if (!g_app) g_app = std::make_unique<AppState>();
  return *g_app;
}

// The order matters: the old ShellUi goes first, then a fresh state is made, then a new ShellUi
// wraps the new package's message boxes and becomes its Ui, so the test hook sees every disk
// prompt.
void ResetApp() {
  g_ui.reset();
  g_app = std::make_unique<AppState>();
  g_ui = std::make_unique<ShellUi>(g_app->package.Ui);
  g_app->package.Ui = g_ui.get();
}

void SetDiskPromptHookForTests(std::function<void(int disk)> hook) { g_diskHook = std::move(hook); }

// --- main window ---

bool RegisterMainClass(win::HINSTANCE instance) {
  win::WNDCLASS wc;
  wc.style = win::CS_HREDRAW | win::CS_VREDRAW;
  wc.lpfnWndProc = &WndProc;
  wc.hInstance = instance;
  wc.hIcon = win::LoadIcon(instance, win::MAKEINTRESOURCE(kIconGroup));
  wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
  wc.hbrBackground = nullptr;  // the window paints all of its client area
  wc.lpszClassName = kMainClass;
  return win::RegisterClass(&wc) != 0;
}

// Blue falls linearly from 255 at the top: with a height of 400, y = 200 gives 255 - 127 = 128.
// The 64-bit product cannot overflow.
int GradientBlue(int y, int height) {
  if (height <= 0) return 255;
  return 255 - static_cast<int>(255LL * y / height);
}

// Fills only the invalid rows, one row at a time. A new brush is made only when the blue changes,
// so there are at most 256 brushes per paint.
void PaintGradient(win::HWND window) {
  win::PAINTSTRUCT ps;
  win::HDC dc = win::BeginPaint(window, &ps);
  win::RECT client;
  win::GetClientRect(window, &client);
  const int height = client.bottom - client.top;
  if (dc && height > 0) {
    win::HBRUSH brush = nullptr;
    int last = -1;
    for (int y = ps.rcPaint.top; y <= ps.rcPaint.bottom && y < height; ++y) {
      const int blue = GradientBlue(y, height);
      if (blue != last) {
        if (brush) gdi::DeleteObject(brush);
        brush = gdi::CreateSolidBrush(win::RGB(0, 0, static_cast<win::BYTE>(blue)));
        last = blue;
      }
      const win::RECT row{ps.rcPaint.left, y, ps.rcPaint.right, y + 1};
      gdi::FillRect(dc, &row, brush);
    }
    if (brush) gdi::DeleteObject(brush);
  }
  win::EndPaint(window, &ps);
}

win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_DESTROY:
      win::PostQuitMessage(0);
      return 0;
    case win::WM_PAINT:
      PaintGradient(window);
      return 0;
    case win::WM_SYSCOMMAND:
      // Closing never closes the window: it cancels the dialog or the installation running.
      if ((wParam & 0xFFF0) == win::SC_CLOSE) {
        // cancelWord 2 ends the running dialog loop, and the posted WM_NULL wakes a waiting
        // GetMessage so the loop sees it.
        App().cancelWord = 2;
        win::PostMessage(window, win::WM_NULL, 0, 0);
        return 0;
      }
      break;
    case win::WM_CLOSE:
      // The host window's close button stands for the close command of the system menu.
      App().cancelWord = 2;
      win::PostMessage(window, win::WM_NULL, 0, 0);
      return 0;
    // Message boxes over the main window get the grey background.
    case win::WM_CTLCOLORMSGBOX:
      return OnCtlColor(message, wParam);
    default:
      break;
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

// --- dialog loops ---

int RunDialog(int dialog, win::DLGPROC procedure) {
  // Resets cancelWord so an earlier dialog's word cannot end this one. It then pumps messages
  // until the dialog procedure or a close sets the word, and returns it. It returns 2 when the
  // dialog cannot be created.
  AppState& app = App();
  app.cancelWord = 0;
  win::HWND window = win::CreateDialog(nullptr, win::MAKEINTRESOURCE(static_cast<unsigned>(dialog)),
                                       app.mainWindow, procedure);
  if (!window) return 2;
  while (app.cancelWord == 0) {
    win::MSG msg;
    // GetMessage returns 0 for WM_QUIT and -1 on an error, and both end the loop as a cancel.
    if (win::GetMessage(&msg, nullptr, 0, 0) <= 0) {
      app.cancelWord = 2;
      break;
    }
    DispatchFor(window, msg);
  }
  win::DestroyWindow(window);
  return app.cancelWord;
}

// Handles at most 20 pending messages and returns as soon as the queue is empty, so long work can
// call it between steps. A WM_QUIT is taken from the queue and turned into cancel 2.
int PumpMessages(win::HWND dialog) {
  AppState& app = App();
  for (int i = 0; i < 20; ++i) {
    win::MSG msg;
    if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) break;
    if (msg.message == win::WM_QUIT) {
      app.cancelWord = 2;
      break;
    }
    DispatchFor(dialog, msg);
  }
  return app.cancelWord;
}

// Centres the dialog on the remembered point: a centre x of 300 and a width of 400 give x = 100.
// The right and bottom edges are kept inside the client area, and then a value below 1 becomes 0.
void PlaceDialog(win::HWND dialog) {
  const AppState& app = App();
  win::RECT box, client;
  win::GetWindowRect(dialog, &box);
  win::GetClientRect(app.mainWindow, &client);
  const int w = box.right - box.left, h = box.bottom - box.top;
  int x = app.centre.x - w / 2;
  if (x > client.right - w) x = client.right - w;
  if (x < 1) x = 0;
  int y = app.centre.y - h / 2;
  if (y > client.bottom - h) y = client.bottom - h;
  if (y < 1) y = 0;
  win::SetWindowPos(dialog, nullptr, x, y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
  // Draws the dialog's title bar as active.
  win::SendMessage(dialog, win::WM_NCACTIVATE, win::TRUE, 0);
}

// Stores the dialog's centre in main-window client coordinates, so the next dialog appears where
// the user left this one.
void RememberDialogCentre(win::HWND dialog) {
  AppState& app = App();
  win::RECT box;
  win::GetWindowRect(dialog, &box);
  win::POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  win::ScreenToClient(app.mainWindow, &centre);
  app.centre = centre;
}

// Returns the grey brush, with the text background set to grey, for message boxes, buttons,
// dialogs and statics. Any other message returns 0, which leaves the default colours.
win::INT_PTR OnCtlColor(win::UINT message, win::WPARAM dc) {
  switch (message) {
    case win::WM_CTLCOLORMSGBOX:
    case win::WM_CTLCOLORBTN:
    case win::WM_CTLCOLORDLG:
    case win::WM_CTLCOLORSTATIC:
      gdi::SetBkColor(reinterpret_cast<win::HDC>(dc), kGrey);
      return reinterpret_cast<win::INT_PTR>(App().greyBrush);
    default:
      return 0;
  }
}

// --- message boxes ---

int MessageString(int message, win::UINT type) {
  return win::MessageBox(App().mainWindow, MessageText(message).c_str(), App().caption.c_str(), type);
}

// A null caption lets MessageBox use its default caption.
int WarningString(int message) {
  return win::MessageBox(App().mainWindow, MessageText(message).c_str(), nullptr,
                         win::MB_ICONWARNING | win::MB_OK);
}

int MessageWithFile(int message, const std::string& name, win::UINT type) {
  const std::string text = FillMessage(MessageText(message), name);
  // The caption is the package's header name, which is empty when no directory has been read.
  return win::MessageBox(App().mainWindow, text.c_str(), App().package.Directory.Header.Name.c_str(), type);
}

int WarnWithFile(int message, const std::string& name) {
  return MessageWithFile(message, name, win::MB_ICONWARNING | win::MB_OK);
}

int AskRetryWithFile(int message, const std::string& name) {
  return MessageWithFile(message, name, win::MB_ICONWARNING | win::MB_RETRYCANCEL);
}

int AskYesNoWithFile(int message, const std::string& name) {
  return MessageWithFile(message, name, win::MB_ICONQUESTION | win::MB_YESNO);
}

int AskAbortRetryIgnoreWithFile(int message, const std::string& name) {
  return MessageWithFile(message, name, win::MB_ICONWARNING | win::MB_ABORTRETRYIGNORE);
}

// Only these three codes are filled with MessageFileName; the others are shown as stored.
void ReportError(int code) {
  if (code == MSG_NOT_FOUND || code == MSG_READ_ERROR || code == MSG_WRITE_ERROR) {
    WarnWithFile(code, App().package.MessageFileName);
  } else {
    WarningString(code);
  }
}

// --- items and drawing ---

void SetItemString(win::HWND dialog, int item, int message) {
  win::SetDlgItemText(dialog, item, MessageText(message).c_str());
}

// The item's own text is the format, and its first placeholder gets the package title. Only the
// first 511 bytes of that text are read.
void FormatItemWithTitle(win::HWND dialog, int item) {
  char format[512] = {};
  win::GetDlgItemText(dialog, item, format, sizeof format);
  win::SetDlgItemText(dialog, item, FillMessage(format, App().package.Directory.Header.Title).c_str());
}

void SetKbText(win::HWND dialog, int item, std::uint32_t number) {
  win::SetDlgItemText(dialog, item, FillMessage(MessageText(MSG_KB), std::to_string(number)).c_str());
}

void FillSolid(win::HDC dc, const win::RECT& rect, win::COLORREF colour) {
  win::HBRUSH brush = gdi::CreateSolidBrush(colour);
  gdi::FillRect(dc, &rect, brush);
  gdi::DeleteObject(brush);
}

// A grey fill with a one-pixel shadow on the top and left and a highlight on the bottom and right.
void DrawSunkenFrame(win::HDC dc, const win::RECT& rect) {
  FillSolid(dc, rect, kGrey);
  FillSolid(dc, {rect.left, rect.top, rect.right, rect.top + 1}, kShadow);
  FillSolid(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, kShadow);
  FillSolid(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, kHighlight);
  FillSolid(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, kHighlight);
}

// The control's rectangle is converted from screen coordinates to the dialog's client coordinates.
win::RECT PaintFrameArea(win::HWND dialog, int item) {
  win::RECT r;
  win::HWND control = win::GetDlgItem(dialog, item);
  if (!control) return r;
  win::GetWindowRect(control, &r);
  win::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  win::ScreenToClient(dialog, &corners[0]);
  win::ScreenToClient(dialog, &corners[1]);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The percent is stored even without a progress dialog, so a later paint uses it. When the dialog
// exists, the bar is redrawn at once through a window DC.
void SetProgress(int percent) {
  AppState& app = App();
  app.percent = percent;
  if (!app.progressDialog) return;
  win::HDC dc = gdi::GetDC(app.progressDialog);
  if (!dc) return;
  DrawProgressBar(app.progressDialog, dc);
  gdi::ReleaseDC(app.progressDialog, dc);
}

// The bar sits one pixel inside the frame of item 102. With a width of 200 and 37%, the first 74
// pixels are blue and the rest white. At 0% the bar is all white.
void DrawProgressBar(win::HWND dialog, win::HDC dc) {
  win::RECT bar = PaintFrameArea(dialog, 102);
  win::InflateRect(&bar, -1, -1);
  if (bar.right <= bar.left || bar.bottom <= bar.top) return;
  const int percent = App().percent;
  const int done = (bar.right - bar.left) * percent / 100;
  if (percent != 0) FillSolid(dc, {bar.left, bar.top, bar.left + done, bar.bottom}, kBarBlue);
  FillSolid(dc, {bar.left + (percent != 0 ? done : 0), bar.top, bar.right, bar.bottom}, kWhite);
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", percent);
  gdi::SetTextColor(dc, kBarBlue);
  gdi::SetBkColor(dc, kWhite);
  gdi::SetBkMode(dc, gdi::OPAQUE);
  gdi::DrawText(dc, text, -1, &bar, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
}

// --- the program ---

int WinMain(win::HINSTANCE instance, win::HINSTANCE, char*, int show) {
  // One installer at a time: a second start brings the running one to the front.
  if (win::HWND running = win::FindWindow(kMainClass, nullptr)) {
    win::HWND popup = win::GetLastActivePopup(running);
    win::BringWindowToTop(popup ? popup : running);
    win::BringWindowToTop(running);
    if (win::IsIconic(running)) win::ShowWindow(running, win::SW_RESTORE);
    win::SetForegroundWindow(popup ? popup : running);
    return 0;
  }
  // Another process's installer has no window of ours to find; its named marker tells.
  win::HANDLE marker = win::CreateMutex(nullptr, win::FALSE, kMainClass);
  // The name already existing means another process holds it. This process drops its own handle
  // and exits with 0, while the first process keeps its handle open until its end.
  if (marker && win::GetLastError() == win::ERROR_ALREADY_EXISTS) {
    win::CloseHandle(marker);
    return 0;
  }
  // Everything the installer writes stays on the emulated drives.
  hako::safepath::KeepToEmulatedDrives(true);
  // The installers run on the user's own screen, which shows every colour as itself.
  hako::gdi::UseTrueColourDesktop();

  ResetApp();
  AppState& app = App();
  RegisterKlopinDialogs();
  // The caption is cut to 63 bytes.
  if (!MessageText(MSG_CAPTION).empty()) app.caption = MessageText(MSG_CAPTION).substr(0, 63);
  if (!RegisterMainClass(instance)) {
    if (marker) win::CloseHandle(marker);
    return hako::endline::EndWith(1, "the window class could not be registered");
  }
  // ownBrush records whether greyBrush must be deleted; the stock brush used as a fallback is not.
  app.greyBrush = gdi::CreateSolidBrush(kGrey);
  app.ownBrush = app.greyBrush != nullptr;
  if (!app.greyBrush) app.greyBrush = reinterpret_cast<win::HBRUSH>(gdi::GetStockObject(gdi::LTGRAY_BRUSH));

  const int sw = win::GetSystemMetrics(win::SM_CXSCREEN), sh = win::GetSystemMetrics(win::SM_CYSCREEN);
  // The window covers the middle three quarters of the screen: on 1024×768 it sits at (128, 96)
  // with a size of 768×576.
  app.mainWindow = win::CreateWindow(kMainClass, app.caption.c_str(), win::WS_OVERLAPPEDWINDOW, sw / 8,
                                     sh / 8, sw * 3 / 4, sh * 3 / 4, nullptr, nullptr, instance, nullptr);
  int exitCode = 0;
  if (!app.mainWindow) {
    WarningString(MSG_WINDOWS_PROBLEM);
    app.package.NoteStop("the main window could not be made");
    exitCode = -1;
  } else {
    win::ShowWindow(app.mainWindow, show);
    win::UpdateWindow(app.mainWindow);
    // One pass of the message loop puts the painted window on the screen, so that a box about the
    // package shows over it as every later box does.
    win::MSG pending;
    win::PeekMessage(&pending, nullptr, 0, 0, win::PM_NOREMOVE);
    // The first dialog centre is half the window's size, raised by the height of a menu bar: on
    // 1024×768 that is (384, 288 minus the menu height).
    app.centre = {sw * 3 / 8, sh * 3 / 8 - win::GetSystemMetrics(win::SM_CYMENU)};
    app.package.Owner = app.mainWindow;

    const int failure = app.package.ReadPackageDirectory();
    if (failure != 0) {
      // The detail names the file and goes only to the debugger output.
      if (!app.package.FailureDetail.empty())
        win::OutputDebugString(("klopin32: " + app.package.FailureDetail + "\n").c_str());
      ReportError(failure);
    } else {
      // kNoSetting comes back when the key is missing, which marks a first install that starts
      // from kDefaultGrmf.
      const int grmf =
          static_cast<int>(win::GetPrivateProfileInt("setup", "grmf", kNoSetting, kSettingsFile));
      app.firstInstall = grmf == kNoSetting;
      app.grmf = app.firstInstall ? kDefaultGrmf : grmf;
      const int choice = RunDialog(IDD_WELCOME, &WelcomeDlgProc);
      // 101 from the welcome dialog installs. 102 opens the graphic-mode dialog, and only its
      // answer 1 saves grmf.
      if (choice == 101) {
        // A cancel the user chose ends quietly; a stop on a failure has noted why.
        const int result = InstallFlow();
        if (result != 0 && result != 2 && app.package.StopReason.empty())
          app.package.NoteStop("the installation stopped with failure " + std::to_string(result));
      } else if (choice == 102 && RunDialog(IDD_GRAPHIC_MODE, &GraphicModeDlgProc) == 1) {
        WriteProfileNumber("setup", "grmf", app.grmf, kSettingsFile);
      }
    }
    app.package.Directory = PackageDirectory{};
    // WM_DESTROY posts the quit message, and the loop drains the messages left until WM_QUIT
    // arrives.
    if (win::IsWindow(app.mainWindow)) {
      win::DestroyWindow(app.mainWindow);
      win::MSG msg;
      while (win::GetMessage(&msg, nullptr, 0, 0) > 0) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
      }
    }
    app.mainWindow = nullptr;
  }
  if (app.ownBrush) gdi::DeleteObject(app.greyBrush);
  app.greyBrush = nullptr;
  win::UnregisterClass(kMainClass, instance);
  if (marker) win::CloseHandle(marker);
  // A run that stopped on a failure says why and fails, whatever the installer's own code.
  if (!app.package.StopReason.empty()) {
    hako::endline::SaySjis(app.package.StopReason);
    // A noted failure turns exit code 0 into 1, while -1 is kept.
    if (exitCode == 0) exitCode = 1;
  }
  return exitCode;
}

}  // namespace klopin32
