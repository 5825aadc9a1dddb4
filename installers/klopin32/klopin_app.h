// klopin32's program: the run's state, the shell (main window, dialog loops, message boxes), the
// dialogs, the install folder helpers and the install flow with its extraction and group items.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "installers/klopin32/package.h"
#include "platform/core/wintypes.h"
#include "platform/dde/dde.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"

namespace klopin32 {

// Dialog template ids.
inline constexpr int IDD_WELCOME = 400;
inline constexpr int IDD_DESTINATION = 401;
inline constexpr int IDD_GRAPHIC_MODE = 403;
inline constexpr int IDD_CANCEL = 409;
inline constexpr int IDD_PROGRESS = 410;
inline constexpr int IDD_DONE = 411;
inline constexpr int IDD_DONE_FIRST = 412;

inline constexpr const char* kMainClass = "QuibClass";
inline constexpr const char* kSettingsFile = "kloq.ini";
inline constexpr int kNoSetting = 100;   // grmf value read when kloq.ini holds none
inline constexpr int kDefaultGrmf = 35;  // grmf of a first installation
inline constexpr std::uint32_t kUnknownFreeKb = 0xFFFFFFFFu;

// Everything one run keeps.
struct AppState {
  Package package;
  std::string caption = "Setup";
  std::string installFolder;  // with a trailing backslash once confirmed
  int grmf = kDefaultGrmf;
  bool firstInstall = false;
  std::string uninstallerName;
  int cancelWord = 0;
  unsigned doneCount = 0;
  unsigned totalCount = 0;
  int percent = 0;
  win::HWND mainWindow = nullptr;
  win::HWND progressDialog = nullptr;
  win::POINT centre;
  win::HBRUSH greyBrush = nullptr;
  bool ownBrush = false;
};
AppState& App();
void ResetApp();

// --- shell ---
// Tests: called with the disk number before each disk prompt (to change the medium as a user would).
void SetDiskPromptHookForTests(std::function<void(int disk)> hook);
// The program: 0, or -1 when the main window cannot be made.
int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);
bool RegisterMainClass(win::HINSTANCE instance);
win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
// Blue of client row y for a client area `height` high.
int GradientBlue(int y, int height);
void PaintGradient(win::HWND window);
int RunDialog(int dialog, win::DLGPROC procedure);
int PumpMessages(win::HWND dialog);
void PlaceDialog(win::HWND dialog);
void RememberDialogCentre(win::HWND dialog);
// Light grey for message boxes, buttons, dialogs and statics: the brush, or 0.
win::INT_PTR OnCtlColor(win::UINT message, win::WPARAM dc);

// Message boxes; each loads its text from the string table.
int MessageString(int message, win::UINT type);
int WarningString(int message);
int MessageWithFile(int message, const std::string& name, win::UINT type);
int WarnWithFile(int message, const std::string& name);
int AskRetryWithFile(int message, const std::string& name);
int AskYesNoWithFile(int message, const std::string& name);
int AskAbortRetryIgnoreWithFile(int message, const std::string& name);
void ReportError(int code);

// Drawing and item helpers.
void SetItemString(win::HWND dialog, int item, int message);
void FormatItemWithTitle(win::HWND dialog, int item);
void SetKbText(win::HWND dialog, int item, std::uint32_t number);
void FillSolid(win::HDC dc, const win::RECT& rect, win::COLORREF colour);
void DrawSunkenFrame(win::HDC dc, const win::RECT& rect);
// The rectangle of a dialog item in the dialog's client coordinates.
win::RECT PaintFrameArea(win::HWND dialog, int item);
void SetProgress(int percent);
void DrawProgressBar(win::HWND dialog, win::HDC dc);

// --- dialogs ---
void RegisterKlopinDialogs();
win::INT_PTR WelcomeDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::INT_PTR DestinationDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::INT_PTR GraphicModeDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::INT_PTR CancelDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::INT_PTR ProgressDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::INT_PTR DoneDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
// The radio button that shows the flags, and the flags after choosing a radio button.
int RadioOfGrmf(int grmf);
int GrmfOfRadio(int grmf, int radio);

// --- install folder ---
void AddBackslash(std::string& path);
void RemoveBackslash(std::string& path);  // only for paths longer than 3 characters
bool IsNetworkPath(std::string_view path);
// The folder a path's levels start below: "X:\" for a drive path, "\\server\share\" for a network
// path (server and share can be neither entered nor created); empty for any other path.
std::string VolumeRoot(std::string_view path);
// A drive path of at least 3 characters ("X:" and more) or a network path.
bool IsAcceptableFolder(std::string_view folder);
// The free Kb for the given cluster geometry, in unsigned 32-bit arithmetic.
std::uint32_t FreeKbOf(std::uint32_t bytesPerSector, std::uint32_t sectorsPerCluster,
                       std::uint32_t freeClusters);
std::uint32_t GetFreeKb(std::string_view path);
// Creates the install folder with its missing levels; 0 on success.
int CreateInstallFolder();

// --- install flow ---
int InstallFlow();
int InstallEntries();
int ExtractEntry(std::size_t entry, const std::string& destinationFolder);
// The file name "uninstal.exe" is written under in folder F (Windows path with a backslash).
std::string ChooseUninstallerName(const std::string& folder);
int CopyFileBlocks(const std::string& targetName, const std::string& sourceName,
                   const std::string& targetFolder);
// The group manager's commands of a normal-mode installation, in order.
std::vector<std::string> ProgmanCommands();
bool ProgmanExecute(dde::DWORD instance, const std::string& command);
dde::HDDEDATA DdeCallback(dde::UINT type, dde::UINT format, dde::HCONV conv, dde::HSZ hsz1, dde::HSZ hsz2,
                          dde::HDDEDATA data, dde::ULONG_PTR data1, dde::ULONG_PTR data2);
bool WriteProfileNumber(const char* section, const char* key, int value, const char* file);

}  // namespace klopin32
