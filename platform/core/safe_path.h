// Safe resolution of the paths installers write, create or delete: Shift-JIS-aware splitting,
// no dot components, device names or control characters, results kept inside a given root,
// no symbolic links followed, and files written to a temporary name and renamed into place.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hako::safepath {

enum class Status {
  Ok,
  Empty,             // no name, or no component
  Malformed,         // a Shift-JIS lead byte without a valid trail byte
  DotComponent,      // ".", "..", or a name of dots and blanks only
  DeviceName,        // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension
  ControlCharacter,  // bytes 0x00-0x1F and 0x7F
  InvalidCharacter,  // < > : " / \ | ? *, or a name ending in a dot or blank
  BadRoot,           // the root is not an absolute drive path
  Unsupported,       // a network path below a drive root
  OutsideRoot,       // an absolute path that does not lie inside the root
  OutsideDrives,     // the root lies on the host's own files, not on a drive below the root folder
  SymbolicLink,      // an existing component is a symbolic link
  NotADirectory,     // an existing component that must be a folder is not one
  ReadOnly,          // the existing target may not be rewritten
  NoSpace,           // the drive is full (or the file reached its size limit)
  IoError,
  IsAFolder,      // a folder stands where the file is to be written
  NameTooLong,    // a name longer than the host's file system takes
  NotAllowed,     // a folder on the way may not be made there
  FolderMissing,  // a folder on the way is missing
};
const char* Describe(Status status);

// Components between '\' and '/' separators that are not Shift-JIS trail bytes; empty ones dropped.
std::vector<std::string> SplitComponents(std::string_view path);
// One plain file or folder name.
Status CheckFileName(std::string_view name);
// A path relative to some folder: no drive, no leading separator, every component a plain name.
Status CheckRelativePath(std::string_view path);

struct Target {
  Status status = Status::Empty;
  std::string windowsPath;                  // normalised "X:\a\b"
  std::string hostPath;                     // where it lies on this system
  std::string hostDrive;                    // host folder of the drive (trusted)
  std::vector<std::string> hostComponents;  // below hostDrive, in order
  bool ok() const { return status == Status::Ok; }
};

// Installers call this once at start: from then on every root that does not lie on one of the
// emulated drives below the root folder (Z:, the host's own file system) is refused with
// OutsideDrives, whichever code resolves it. Other programs may keep files beside them on Z:.
void KeepToEmulatedDrives(bool on);
// Whether paths below `root` can be resolved: Ok, or why every one of them is refused.
Status CheckRoot(std::string_view root);

// Resolves `path` inside `root` (an absolute drive path: the install folder, a drive's root, the
// Windows or System folder; or a network folder "\\server\share\...", which the path layer maps
// like a drive). `path` is relative to the root, rooted at the root's drive or share ("\a"),
// absolute with the root's drive letter ("X:\a", "X:a"), or a network path on the root's share;
// it must name the root or lie below it. Existing components are checked with lstat: a symbolic link is
// refused.
Target Resolve(std::string_view root, std::string_view path);
// A target below a host folder the caller trusts, named by its plain components, checked as Resolve
// checks them: for the path layer's own folders, which are made beneath Resolve and cannot go through it.
Target BelowHostFolder(std::string_view hostFolder, const std::vector<std::string>& components);

// A file written under a temporary name in the target's folder and renamed over the target when
// committed; dropped when destroyed uncommitted. Folders are entered without following links.
class SafeFile {
 public:
  SafeFile() = default;
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  Status Create(const Target& target);
  // Appends `size` bytes; `written` (when given) gets the bytes written, also when the write fails,
  // so that a retry writes only the rest.
  Status Write(const void* data, std::size_t size, std::size_t* written = nullptr);
  Status Commit();
  void Abandon();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int dirFd_ = -1;
  int fd_ = -1;
  std::string tempName_;
  std::string finalName_;
};

// The whole file at once through SafeFile.
Status WriteFile(const Target& target, const void* data, std::size_t size);
// Makes the host folder `path` and every missing folder above it, following links as the user's own
// folders may (for trusted folders only: the root folder and its drives). Ok, or why one could not be
// made.
Status MakeHostFolders(const std::string& path);
// Creates every missing folder of the target (the target included).
Status CreateDirectories(const Target& target);
// Opens the target file for reading and writing, made when missing, without following a link: the
// descriptor, or -1 with `status` set.
int OpenFile(const Target& target, Status* status);
// Deletes the target file; a link is refused, a missing file is not an error.
Status RemoveFile(const Target& target);

}  // namespace hako::safepath
