// The forms run time's text files over the platform's file calls, App.Path, ChDir, ChDrive and
// the run-time error box.
#include "platform/forms/files.h"

#include <map>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/msgbox.h"
#include "platform/core/sjis.h"
#include "platform/core/sync.h"

namespace forms {

namespace {

// The state behind one file number. Output files keep a handle, and input files keep their whole
// content and a read offset.
struct OpenFile {
  win::HANDLE handle = win::INVALID_HANDLE_VALUE;
  bool output = false;
  std::vector<char> data;  // input files are read whole at Open
  // Index of the next unread byte of data.
  std::size_t at = 0;
};

// Open files keyed by the program's file number. A number can be opened again only after Close.
std::map<int, OpenFile> g_files;

// The message is converted from UTF-8 to Shift-JIS, the encoding in which Run shows it.
[[noreturn]] void Raise(int number, const char* utf8) {
  throw RunTimeError{number, hako::sjis::FromUtf8(utf8)};
}

OpenFile& Opened(int n) {
  auto it = g_files.find(n);
  // Error 52 for any file number that is not open.
  if (it == g_files.end()) Raise(52, "ファイル名または番号が不正です。");
  return it->second;
}

}  // namespace

// The module's path cut at its last backslash. "C:\dir\a.exe" gives "C:\dir", and "C:\a.exe" gives
// "C:", which then becomes "C:\". A path with no backslash is returned whole.
std::string AppPath() {
  char path[win::MAX_PATH] = {};
  win::GetModuleFileName(nullptr, path, sizeof path);
  std::string s = path;
  std::size_t slash = hako::sjis::FindLast(s, '\\');
  if (slash == std::string::npos) return s;
  s.erase(slash);
  if (s.size() == 2 && s[1] == ':') s += '\\';
  return s;
}

void ChDir(const std::string& path) {
  if (!win::SetCurrentDirectory(path.c_str())) Raise(76, "パスが見つかりません。");
}

void ChDrive(const std::string& drive) {
  if (drive.empty()) return;
  char current[win::MAX_PATH] = {};
  win::GetCurrentDirectory(sizeof current, current);
  // The letter is uppercased by clearing bit 0x20, so "d:" and "D" both name D. When that drive is
  // already current, the current folder is kept; otherwise the current folder becomes the drive's
  // root.
  const char letter = static_cast<char>(drive[0] & ~0x20);
  if ((current[0] & ~0x20) == letter && current[1] == ':') return;
  const std::string root = std::string(1, letter) + ":\\";
  if (!win::SetCurrentDirectory(root.c_str())) Raise(68, "デバイスが準備されていません。");
}

void OpenForInput(int n, const std::string& path) {
  if (g_files.count(n)) Raise(55, "ファイルは既に開かれています。");
  // The file is read once at Open, and every later Input # reads from memory.
  auto content = hako::files::ReadWholeFile(path.c_str());
  if (!content) Raise(53, "ファイルが見つかりません。");
  OpenFile f;
  f.data.assign(content->begin(), content->end());
  g_files[n] = std::move(f);
}

void OpenForOutput(int n, const std::string& path) {
  if (g_files.count(n)) Raise(55, "ファイルは既に開かれています。");
  // CREATE_ALWAYS makes an existing file empty; a share mode of 0 keeps others from opening it
  // while it is open.
  win::HANDLE h = win::CreateFile(path.c_str(), win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS,
                                  win::FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == win::INVALID_HANDLE_VALUE) Raise(75, "パス名が無効です。");
  OpenFile f;
  f.handle = h;
  f.output = true;
  g_files[n] = std::move(f);
}

std::string InputItem(int n) {
  OpenFile& f = Opened(n);
  // Reading an output file, or reading past the last item, is error 62.
  if (f.output || f.at >= f.data.size()) Raise(62, "ファイルの終わりを越えて読み込もうとしました。");
  std::string item;
  while (f.at < f.data.size()) {
    const char c = f.data[f.at++];
    if (c == ',') break;
    // CR, LF and CR LF each end an item, and CR LF counts as one end. "a,b\r\nc" yields "a", "b",
    // then "c".
    if (c == '\r' || c == '\n') {
      if (c == '\r' && f.at < f.data.size() && f.data[f.at] == '\n') ++f.at;
      break;
    }
    item.push_back(c);
  }
  return item;
}

bool Eof(int n) {
  OpenFile& f = Opened(n);
  return f.output || f.at >= f.data.size();
}

void Print(int n, const std::string& text) {
  OpenFile& f = Opened(n);
  if (!f.output) Raise(54, "ファイルモードが不正です。");
  const std::string line = text + "\r\n";
  win::DWORD written = 0;
  // A partial write is reported as error 61, the same as a failed one.
  if (!win::WriteFile(f.handle, line.data(), static_cast<win::DWORD>(line.size()), &written, nullptr) ||
      written != line.size())
    Raise(61, "ディスクがいっぱいです。");
}

void Close(int n) {
  auto it = g_files.find(n);
  // Closing a number that is not open does nothing.
  if (it == g_files.end()) return;
  if (it->second.handle != win::INVALID_HANDLE_VALUE) win::CloseHandle(it->second.handle);
  g_files.erase(it);
}

// Each Close erases the first entry, so the loop ends when the map is empty.
void CloseAll() {
  while (!g_files.empty()) Close(g_files.begin()->first);
}

// Only RunTimeError is caught; any other exception leaves Run unchanged.
bool Run(const std::function<void()>& body, const char* title) {
  try {
    body();
    return true;
  } catch (const RunTimeError& e) {
    const std::string text =
        hako::sjis::FromUtf8("実行時エラー '") + std::to_string(e.Number) + "':\r\n\r\n" + e.Description;
    win::MessageBox(nullptr, text.c_str(), title, win::MB_OK | win::MB_ICONSTOP);
    CloseAll();
    return false;
  }
}

}  // namespace forms
