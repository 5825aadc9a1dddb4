// klopin32's install flow: the destination, both passes over the package's entries, the extraction
// of one entry through the safe path resolver, the uninstaller's name and companion file, the
// graphic-mode setting, the group manager's items and the final dialog.
#include <memory>
#include <new>

#include "installers/klopin32/klopin_app.h"
#include "platform/core/debug.h"
#include "platform/core/end_line.h"
#include "platform/core/files.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"
#include "platform/core/write_access.h"
#include "platform/version/version.h"

namespace klopin32 {
namespace {

using hako::endline::NameSjis;
using hako::safepath::Status;

constexpr std::uint32_t kCopyBlock = 32768;
constexpr dde::DWORD kProgmanTimeout = 15000;

// The decoder's output: a file written under a temporary name, renamed into place once complete.
class SafeOutput : public OutputTarget {
 public:
  explicit SafeOutput(hako::safepath::SafeFile& file) : file_(file) {}
  WriteResult Write(const std::uint8_t* data, std::uint32_t size, std::uint32_t* written) override {
    std::size_t done = 0;
    const Status status = file_.Write(data, size, &done);
    *written = static_cast<std::uint32_t>(done);
    if (status == Status::Ok) return WriteResult::Done;
    return status == Status::NoSpace ? WriteResult::DiskFull : WriteResult::Failed;
  }

 private:
  hako::safepath::SafeFile& file_;
};

bool Exists(const std::string& windowsPath) {
  return win::GetFileAttributes(windowsPath.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

// The installation stops on a failure: why, for the line the program ends with.
void NoteStop(std::string why) { App().package.NoteStop(std::move(why)); }

// Where a name goes: the root it must stay inside and its path there.
struct Placement {
  std::string root;
  std::string path;
};

// A name rooted at "\" or qualified with any drive ("X:\a", "X:a") goes on the folder's own drive (or
// share), from its root: the drive letter a package names is never taken over.
Placement PlaceName(const std::string& name, const std::string& folder) {
  std::string_view rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    rest.remove_prefix(2);
  } else if (name.empty() || name[0] != '\\') {
    return {folder, name};
  }
  // Separators in a row are one: "C:\\x" is C:\x, never a network name.
  while (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) rest.remove_prefix(1);
  return {VolumeRoot(folder), "\\" + std::string(rest)};
}

// A placement as one path, for messages about a name that could not be resolved.
std::string Joined(const Placement& place) {
  if (!place.path.starts_with('\\')) return place.root + place.path;
  std::string root = place.root;
  while (root.ends_with('\\')) root.pop_back();
  return root + place.path;
}

// Outcome of creating a target.
enum class Created { Open, Skip, Stop };

// Creates the target with the installer's failure rules: an existing target that is write protected
// itself asks Abort, Retry, Ignore (message 34); a missing folder of a name with folders is made at
// once; any other failure (a folder where no file may be made among them) asks Retry, Cancel
// (message 36).
Created CreateTarget(hako::safepath::SafeFile& file, const hako::safepath::Target& target,
                     const Placement& place, const std::string& shown) {
  using hako::writeaccess::Block;
  const bool existed = Exists(target.windowsPath);
  for (;;) {
    const Status status = file.Create(target);
    if (status == Status::Ok) return Created::Open;
    const Block block = status == Status::ReadOnly ? hako::writeaccess::Of(target.hostPath) : Block::None;
    const std::string why =
        "cannot write " + NameSjis(shown) + ": " +
        (block == Block::Folder ? hako::writeaccess::Describe(block) : hako::safepath::Describe(status));
    int answer;
    if (existed && block != Block::Folder) {
      answer = AskAbortRetryIgnoreWithFile(MSG_READ_ONLY, shown);
    } else {
      const std::size_t slash = hako::sjis::FindLast(place.path, '\\');
      if (slash != 0 && slash != std::string::npos) {
        const hako::safepath::Target parent =
            hako::safepath::Resolve(place.root, place.path.substr(0, slash));
        if (parent.ok() && !Exists(parent.windowsPath) &&
            hako::safepath::CreateDirectories(parent) == Status::Ok)
          continue;
      }
      answer = AskRetryWithFile(MSG_WRITE_ERROR, shown);
    }
    if (answer == win::IDRETRY) continue;
    if (answer == win::IDIGNORE) return Created::Skip;
    NoteStop(why);
    return Created::Stop;
  }
}

// Puts a written target in place: 0, or 2 after saying why it could not be.
int CommitTarget(hako::safepath::SafeFile& file, const std::string& shown) {
  const Status status = file.Commit();
  if (status == Status::Ok) return 0;
  WarnWithFile(MSG_WRITE_ERROR, shown);
  NoteStop("cannot write " + NameSjis(shown) + ": " + hako::safepath::Describe(status));
  return 2;
}

// Whether an uninstaller's companion file (a copy of a directory file) names this package.
bool CompanionNamesPackage(const std::string& windowsPath, const std::string& packageName) {
  win::HANDLE file = win::CreateFile(windowsPath.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ, nullptr,
                                     win::OPEN_EXISTING, 0, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) return false;
  char header[4 + 260] = {};
  win::DWORD got = 0;
  const bool read = win::ReadFile(file, header, sizeof header, &got, nullptr) != 0;
  win::CloseHandle(file);
  if (!read || got <= 4) return false;
  std::string_view name(header + 4, got - 4);
  name = name.substr(0, name.find('\0'));
  return hako::sjis::EqualNoCase(name, packageName);
}

// Reads one block of the source and writes it to the target; 0, or 2 when the user cancelled.
int CopyBlocks(hako::safepath::SafeFile& target, win::HANDLE source, std::uint8_t* buffer,
               std::uint32_t count, const std::string& sourceName, const std::string& targetName) {
  const win::DWORD start = win::SetFilePointer(source, 0, nullptr, win::FILE_CURRENT);
  for (;;) {
    win::DWORD got = 0;
    if (win::ReadFile(source, buffer, count, &got, nullptr) && got == count) break;
    if (AskRetryWithFile(MSG_READ_ERROR, sourceName) != win::IDRETRY) {
      NoteStop("cannot read " + NameSjis(sourceName) + ": it could not be read whole");
      return 2;
    }
    win::SetFilePointer(source, static_cast<win::LONG>(start), nullptr, win::FILE_BEGIN);
  }
  std::uint32_t done = 0;
  while (done < count) {
    std::size_t written = 0;
    const Status status = target.Write(buffer + done, count - done, &written);
    done += static_cast<std::uint32_t>(written);
    if (status == Status::Ok) break;
    if (AskRetryWithFile(MSG_WRITE_ERROR, targetName) != win::IDRETRY) {
      NoteStop("cannot write " + NameSjis(targetName) + ": " + hako::safepath::Describe(status));
      return 2;
    }
  }
  return 0;
}

// Whether a text holds one of `chars` as a character of its own (never a Shift-JIS trail byte).
bool Holds(std::string_view text, std::string_view chars) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (hako::sjis::IsLead(c) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (chars.find(static_cast<char>(c)) != std::string_view::npos) return true;
  }
  return false;
}

// A name or folder sent to the group manager must not end the command, even quoted.
bool SafeForProgman(std::string_view text) { return !Holds(text, "\"[]"); }

// One field of a command: as it stands, or quoted when a comma or parenthesis in it would end it.
std::string Field(std::string_view text) {
  if (!Holds(text, ",()")) return std::string(text);
  return "\"" + std::string(text) + "\"";
}

}  // namespace

std::string ChooseUninstallerName(const std::string& folder) {
  const Package& package = App().package;
  if (package.Directory.Insv) return SetExtension(package.Directory.Header.Name, ".exe");
  for (int n = 0; n < 999; ++n) {
    const std::string candidate = n == 0 ? std::string("uninstal.exe") : "unins" + std::to_string(n) + ".exe";
    if (!Exists(folder + candidate)) return candidate;
    if (CompanionNamesPackage(folder + SetExtension(candidate, ".bin"), package.Directory.Header.Name))
      return candidate;
  }
  return "unins999.exe";
}

int ExtractEntry(std::size_t entry, const std::string& destinationFolder) {
  AppState& app = App();
  Package& package = app.package;
  std::string name = package.Directory.Entries[entry].Name;
  Placement place = PlaceName(name, destinationFolder);
  if (place.path == name && hako::sjis::EqualNoCase(name, "uninstal.exe")) {
    place.path = ChooseUninstallerName(destinationFolder);
    app.uninstallerName = place.path;
  }
  const hako::safepath::Target target = hako::safepath::Resolve(place.root, place.path);
  const std::string shown = target.ok() ? target.windowsPath : Joined(place);
  if (!target.ok()) {
    // A name that would leave its folder is damage in the package: nothing more is installed.
    win::OutputDebugString(
        ("klopin32: " + name + ": " + hako::safepath::Describe(target.status) + "\n").c_str());
    WarnWithFile(MSG_WRITE_ERROR, shown);
    NoteStop("cannot install " + NameSjis(shown) + ": " + hako::safepath::Describe(target.status));
    return 2;
  }

  hako::safepath::SafeFile file;
  switch (CreateTarget(file, target, place, shown)) {
    case Created::Skip:
      return 0;
    case Created::Stop:
      return 2;
    case Created::Open:
      break;
  }
  SafeOutput output(file);
  package.SelectEntry(entry);
  package.SetOutput(&output, shown);
  int result = package.DecodeEntry();
  package.SetOutput(nullptr, {});
  // Only a complete file replaces the target; a failed or cancelled one leaves nothing behind.
  if (result == 0) result = CommitTarget(file, shown);
  return result;
}

int CopyFileBlocks(const std::string& targetName, const std::string& sourceName,
                   const std::string& targetFolder) {
  const std::string source = App().package.SourceFolder + sourceName;
  win::HANDLE input = win::INVALID_HANDLE_VALUE;
  for (;;) {
    input = win::CreateFile(source.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ, nullptr,
                            win::OPEN_EXISTING, win::FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (input != win::INVALID_HANDLE_VALUE) break;
    const std::string why = "cannot read " + NameSjis(source) + ": " + hako::files::OpenFailure();
    if (AskRetryWithFile(MSG_READ_ERROR, source) != win::IDRETRY) {
      NoteStop(why);
      return 2;
    }
  }
  const win::DWORD length = win::GetFileSize(input, nullptr);
  const Placement place{targetFolder, targetName};
  const hako::safepath::Target target = hako::safepath::Resolve(place.root, place.path);
  const std::string shown = target.ok() ? target.windowsPath : targetFolder + targetName;
  int result = 0;
  hako::safepath::SafeFile file;
  if (!target.ok()) {
    WarnWithFile(MSG_WRITE_ERROR, shown);
    NoteStop("cannot install " + NameSjis(shown) + ": " + hako::safepath::Describe(target.status));
    result = 2;
  } else {
    switch (CreateTarget(file, target, place, shown)) {
      case Created::Skip:
        win::CloseHandle(input);
        return 0;
      case Created::Stop:
        result = 2;
        break;
      case Created::Open:
        break;
    }
  }
  if (result == 0) {
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[kCopyBlock]);
    if (!buffer) {
      NoteStop("cannot copy " + NameSjis(source) + ": out of memory");
      result = MSG_NO_MEMORY;
    }
    for (win::DWORD at = 0; result == 0 && length != win::INVALID_FILE_SIZE && at < length;
         at += kCopyBlock) {
      const std::uint32_t count = length - at < kCopyBlock ? length - at : kCopyBlock;
      result = CopyBlocks(file, input, buffer.get(), count, source, shown);
    }
    if (result == 0) result = CommitTarget(file, shown);
  }
  win::CloseHandle(input);
  return result;
}

int InstallEntries() {
  AppState& app = App();
  Package& package = app.package;
  const std::vector<PackageEntry>& entries = package.Directory.Entries;
  app.totalCount = 0;
  for (const PackageEntry& e : entries) app.totalCount += e.NeverInstalled() ? 0 : 1;
  if (app.totalCount == 0) return 0;

  app.cancelWord = 0;
  app.progressDialog = win::CreateDialog(nullptr, win::MAKEINTRESOURCE(static_cast<unsigned>(IDD_PROGRESS)),
                                         app.mainWindow, &ProgressDlgProc);
  if (!app.progressDialog) {
    NoteStop("the progress dialog could not be made");
    return MSG_WINDOWS_PROBLEM;
  }
  app.doneCount = 0;
  SetProgress(0);
  auto counted = [&] {
    ++app.doneCount;
    SetProgress(static_cast<int>(app.doneCount * 100 / app.totalCount));
  };
  char windows[win::MAX_PATH] = {};
  win::GetWindowsDirectory(windows, sizeof windows);

  int result = 0;
  // First pass: shared versioned files, where the system's version rules place them.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (result != 0 || PumpMessages(app.progressDialog) != 0) break;
    const PackageEntry& entry = entries[i];
    if (entry.NeverInstalled() || !entry.IsShared()) continue;
    win::SetDlgItemText(app.progressDialog, 101, entry.Name.c_str());
    bool write = true;
    std::string destination;
    for (;;) {
      char current[win::MAX_PATH] = {}, dest[win::MAX_PATH] = {};
      win::UINT currentLength = sizeof current, destLength = sizeof dest;
      const ver::DWORD found =
          ver::VerFindFile(ver::VFFF_ISSHAREDFILE, entry.Name.c_str(), windows, app.installFolder.c_str(),
                           current, &currentLength, dest, &destLength);
      destination = dest;
      write = true;
      if (current[0]) {
        std::string installed = current;
        AddBackslash(installed);
        installed += entry.Name;
        ver::DWORD handle = 0;
        const ver::DWORD size = ver::GetFileVersionInfoSize(installed.c_str(), &handle);
        std::vector<std::uint8_t> block(size);
        void* value = nullptr;
        win::UINT valueLength = 0;
        if (size > 0 && ver::GetFileVersionInfo(installed.c_str(), 0, size, block.data()) &&
            ver::VerQueryValue(block.data(), "\\", &value, &valueLength) &&
            valueLength >= sizeof(ver::VS_FIXEDFILEINFO)) {
          const auto* fixed = static_cast<const ver::VS_FIXEDFILEINFO*>(value);
          const std::uint64_t mine = (std::uint64_t{entry.VersionMS} << 32) | entry.VersionLS;
          const std::uint64_t theirs = (std::uint64_t{fixed->dwFileVersionMS} << 32) | fixed->dwFileVersionLS;
          write = mine >= theirs;
        }
      }
      if (write && found == ver::VFF_FILEINUSE) {
        if (AskRetryWithFile(MSG_IN_USE, entry.Name) == win::IDRETRY) continue;
        NoteStop("cannot install " + NameSjis(entry.Name) + ": it is in use");
        result = 2;
      }
      break;
    }
    if (destination.empty()) {
      destination = app.installFolder;
    } else {
      AddBackslash(destination);
    }
    if (write && result == 0 && !hako::sjis::EqualNoCase(entry.Name, "dva.386"))
      result = ExtractEntry(i, destination);
    counted();
  }
  // Second pass: plain files into the install folder.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (result != 0 || PumpMessages(app.progressDialog) != 0) break;
    const PackageEntry& entry = entries[i];
    if (!entry.IsPlain()) continue;
    win::SetDlgItemText(app.progressDialog, 101, entry.Name.c_str());
    result = ExtractEntry(i, app.installFolder);
    counted();
  }
  package.CloseDataFile();

  // The uninstaller's companion: the installer's own directory file, which names the package.
  if (!app.uninstallerName.empty() && result == 0) {
    const std::string companion = SetExtension(app.uninstallerName, ".bin");
    win::SetDlgItemText(app.progressDialog, 101, companion.c_str());
    bool present = true;
    if (package.CurrentDisk != 1) {
      package.CurrentDisk = 1;
      const std::string own = package.SourceFolder + package.DirectoryFileName;
      do {
        if (package.AskForDisk(app.mainWindow) != 0) {
          present = false;
          break;
        }
      } while (!Exists(own));
    }
    if (present) result = CopyFileBlocks(companion, package.DirectoryFileName, app.installFolder);
  }
  win::DestroyWindow(app.progressDialog);
  app.progressDialog = nullptr;
  if (app.cancelWord != 0 && result == 0) result = app.cancelWord;
  return result;
}

std::vector<std::string> ProgmanCommands() {
  const AppState& app = App();
  const std::string& title = app.package.Directory.Header.Title;
  std::string folder = app.installFolder;
  std::string bare = folder;
  RemoveBackslash(bare);
  const std::string group = MessageText(MSG_GROUP);
  const std::string uninstallTitle = FillMessage(MessageText(MSG_UNINSTALL_ITEM), title);
  const bool titleOk = SafeForProgman(title);
  const bool folderOk = SafeForProgman(folder) && SafeForProgman(app.package.Directory.Header.Name) &&
                        SafeForProgman(app.uninstallerName);
  // A refused command stays in its place as an empty text, so the order stays the same.
  std::vector<std::string> commands;
  commands.push_back("[CreateGroup(" + Field(group) + ")]");
  commands.push_back(titleOk ? "[ReplaceItem(" + Field(title) + ")]" : "");
  commands.push_back(titleOk && folderOk ? "[AddItem(" + Field(folder + app.package.Directory.Header.Name) +
                                               "," + Field(title) + ",,,,," + Field(bare) + ")]"
                                         : "");
  if (!app.uninstallerName.empty()) {
    commands.push_back(titleOk ? "[ReplaceItem(" + Field(uninstallTitle) + ")]" : "");
    commands.push_back(titleOk && folderOk ? "[AddItem(" + Field(folder + app.uninstallerName) + "," +
                                                 Field(uninstallTitle) + ",,,,," + Field(bare) + ")]"
                                           : "");
  }
  return commands;
}

dde::HDDEDATA DdeCallback(dde::UINT, dde::UINT, dde::HCONV, dde::HSZ, dde::HSZ, dde::HDDEDATA, dde::ULONG_PTR,
                          dde::ULONG_PTR) {
  return nullptr;
}

bool ProgmanExecute(dde::DWORD instance, const std::string& command) {
  dde::HSZ name = dde::DdeCreateStringHandleA(instance, "PROGMAN", dde::CP_WINANSI);
  dde::HCONV conversation = dde::DdeConnect(instance, name, name, nullptr);
  bool accepted = false;
  if (conversation) {
    dde::DWORD result = 0;
    accepted =
        dde::DdeClientTransaction(reinterpret_cast<const dde::BYTE*>(command.c_str()),
                                  static_cast<dde::DWORD>(command.size() + 1), conversation, nullptr,
                                  dde::CF_TEXT, dde::XTYP_EXECUTE, kProgmanTimeout, &result) != nullptr;
    dde::DdeDisconnect(conversation);
  }
  dde::DdeFreeStringHandle(instance, name);
  return accepted;
}

bool WriteProfileNumber(const char* section, const char* key, int value, const char* file) {
  return win::WritePrivateProfileString(section, key, std::to_string(value).c_str(), file) != 0;
}

int InstallFlow() {
  AppState& app = App();
  if (RunDialog(IDD_DESTINATION, &DestinationDlgProc) != 1) return 2;
  app.package.BeginInstall();
  const int result = InstallEntries();
  app.package.CloseDataFile();
  if (result != 0) return result;

  if (app.firstInstall) WriteProfileNumber("setup", "grmf", app.grmf, kSettingsFile);
  if (!app.package.Directory.Insv) {
    dde::DWORD instance = 0;
    if (dde::DdeInitializeA(&instance, &DdeCallback, dde::APPCMD_CLIENTONLY, 0) == dde::DMLERR_NO_ERROR) {
      const std::vector<std::string> commands = ProgmanCommands();
      for (std::size_t i = 0; i < commands.size(); ++i) {
        const bool done = !commands[i].empty() && ProgmanExecute(instance, commands[i]);
        // The group and the program item bring the group manager forward: take the focus back.
        if (i == 0 || i == 2) win::SetActiveWindow(app.mainWindow);
        // A replaced item need not exist; a group or item that was not made is told, and without
        // the group no item is asked for.
        if (done || i % 2 == 1) continue;
        MessageString(i == 0 ? MSG_GROUP_FAILED : MSG_ITEM_FAILED, win::MB_OK | win::MB_ICONWARNING);
        if (i == 0) break;
      }
      dde::DdeUninitialize(instance);
    }
  }
  RunDialog(app.firstInstall ? IDD_DONE_FIRST : IDD_DONE, &DoneDlgProc);
  return 0;
}

}  // namespace klopin32
