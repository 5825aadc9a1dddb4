// Safe resolution of installer paths over the Linux tree, and writes by temporary name and rename.
#include "platform/core/safe_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/core/paths.h"
#include "platform/core/sjis.h"
#include "platform/core/write_access.h"

namespace hako::safepath {
namespace {

// Shift-JIS second bytes run from 0x40 to 0xFC with 0x7F left out. CheckFileName uses this to
// reject a lead byte followed by anything else.
bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Only the part before the first dot counts, with trailing spaces dropped and letters upper-cased.
// So "com1 .txt" gives "COM1" and is a device name, while "COM0" and "COM10" are not, because only
// a single digit 1 to 9 may follow COM or LPT.
bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper += Upper(c);
  static constexpr std::string_view kPlain[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
  for (std::string_view d : kPlain) {
    if (upper == d) return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
         upper[3] <= '9';
}

// Opens a folder below `dirFd` without following a link: the descriptor, or -1 with errno set.
int OpenFolderAt(int dirFd, const std::string& name) {
  // With O_NOFOLLOW, a link in the last place fails with ELOOP, which FromErrno reports as
  // SymbolicLink.
  return ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Any errno not listed here becomes IoError; permission, EPERM and read-only-filesystem errors all
// read as ReadOnly.
Status FromErrno(int error) {
  switch (error) {
    case ELOOP:
      return Status::SymbolicLink;
    case ENOTDIR:
      return Status::NotADirectory;
    case EISDIR:
      return Status::IsAFolder;
    case ENAMETOOLONG:
      return Status::NameTooLong;
    case ENOENT:
      return Status::FolderMissing;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return Status::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
      return Status::ReadOnly;
    default:
      return Status::IoError;
  }
}

// A lone "/" is kept, so the host root stays "/" while "/a//" becomes "/a".
std::string TrimSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Why a folder could not be made: a folder the user may not write to refuses it.
Status FromMakeFolderErrno(int error) {
  return error == EACCES || error == EPERM ? Status::NotAllowed : FromErrno(error);
}

// Opens the folder that holds the target's last component (the drive folder for a one-level
// target), creating missing levels when asked: the descriptor, or -1 with `status` set.
int OpenParent(const Target& target, bool create, Status& status, bool& missing) {
  // `missing` is set only when an intermediate folder is absent. A missing drive folder leaves it
  // false, so RemoveFile still reports that case.
  missing = false;
  // The drive folder itself is opened without O_NOFOLLOW; only the components below it are guarded
  // against links.
  int fd = ::open(target.hostDrive.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    status = FromErrno(error);
    // A drive below a root folder that is missing: the root folder could not be made, say why.
    const std::string root = TrimSlashes(paths::Root());
    // The drive lies under the emulated root and the root is absent, so it tries to make the root
    // only to learn a more telling status, such as NotAllowed. The call still fails.
    if (error == ENOENT && target.hostDrive.starts_with(root + "/") && ::access(root.c_str(), F_OK) != 0) {
      const Status made = MakeHostFolders(root);
      if (made != Status::Ok) status = made;
    }
    return -1;
  }
  // Every component but the last is walked. For a one-component target the loop is skipped and the
  // drive descriptor itself is returned.
  for (std::size_t i = 0; i + 1 < target.hostComponents.size(); ++i) {
    const std::string& name = target.hostComponents[i];
    int next = OpenFolderAt(fd, name);
    if (next < 0 && errno == ENOENT && create) {
      // EEXIST is accepted so a folder made by someone else in between is used. The reopen below
      // still refuses a link or a file standing there.
      if (::mkdirat(fd, name.c_str(), 0755) != 0 && errno != EEXIST) {
        status = FromMakeFolderErrno(errno);
        ::close(fd);
        return -1;
      }
      next = OpenFolderAt(fd, name);
    }
    if (next < 0) {
      missing = errno == ENOENT;
      status = FromErrno(errno);
      ::close(fd);
      return -1;
    }
    ::close(fd);
    // The previous level is closed only once the next is open, so one descriptor is held at a
    // time.
    fd = next;
  }
  status = Status::Ok;
  return fd;
}

// The components of a target that exist already: none a link, and every one above the last a folder.
Status CheckExisting(const Target& t) {
  // These are path-based lstat checks that stop at the first missing component. A last component
  // that exists may be a file or a folder, as long as it is not a link.
  std::string walk = t.hostDrive;
  for (std::size_t i = 0; i < t.hostComponents.size(); ++i) {
    walk += (walk == "/" ? "" : "/") + t.hostComponents[i];
    struct stat st;
    if (::lstat(walk.c_str(), &st) != 0) break;  // missing from here on
    if (S_ISLNK(st.st_mode)) return Status::SymbolicLink;
    if (i + 1 < t.hostComponents.size() && !S_ISDIR(st.st_mode)) return Status::NotADirectory;
  }
  return Status::Ok;
}

// This is read by Resolve without g_mutex-style locking, hence atomic.
std::atomic<bool> keepToDrives{false};

}  // namespace

void KeepToEmulatedDrives(bool on) { keepToDrives = on; }

// It resolves a one-component name "x" below the root, so the root's syntax, its host mapping and
// its existing components all get checked.
Status CheckRoot(std::string_view root) { return Resolve(root, "x").status; }

const char* Describe(Status status) {
  switch (status) {
    case Status::Ok:
      return "ok";
    case Status::Empty:
      return "empty name";
    case Status::Malformed:
      return "malformed Shift-JIS text";
    case Status::DotComponent:
      return "'.' or '..' component";
    case Status::DeviceName:
      return "device name";
    case Status::ControlCharacter:
      return "control character";
    case Status::InvalidCharacter:
      return "character not allowed in a file name";
    case Status::BadRoot:
      return "root is not an absolute drive path";
    case Status::Unsupported:
      return "network path below a drive root";
    case Status::OutsideRoot:
      return "path leaves its root folder";
    case Status::OutsideDrives:
      return "folder outside the emulated drives";
    case Status::SymbolicLink:
      return "symbolic link";
    case Status::NotADirectory:
      return "not a folder";
    case Status::ReadOnly:
      return "write protected";
    case Status::NoSpace:
      return "disk full";
    case Status::IoError:
      return "input/output error";
    case Status::IsAFolder:
      return "it is a folder";
    case Status::NameTooLong:
      return "name too long";
    case Status::NotAllowed:
      return "not allowed to make its folder";
    case Status::FolderMissing:
      return "its folder is missing";
  }
  return "unknown";
}

// A lead byte always takes the next byte with it, even a '\\' or '/'. That keeps a double-byte
// character whole. Empty components vanish: "a//b/" gives {"a", "b"}.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (sjis::IsLead(c) && i + 1 < path.size()) {
      current += path[i];
      current += path[++i];
    } else if (IsSeparator(path[i])) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += path[i];
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// The checks run in order. First each byte is scanned, then names made only of dots and spaces
// become DotComponent ("..", " . "), then a trailing dot or space is refused ("x." gives
// InvalidCharacter), and finally device names are checked.
Status CheckFileName(std::string_view name) {
  if (name.empty()) return Status::Empty;
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (sjis::IsLead(c)) {
      // A lead byte at the end, or one followed by a byte outside the trail range, is Malformed.
      if (i + 1 >= name.size() || !IsTrail(static_cast<unsigned char>(name[i + 1]))) return Status::Malformed;
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F) return Status::ControlCharacter;
    if (std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos) {
      return Status::InvalidCharacter;
    }
  }
  if (name.find_first_not_of(". ") == std::string_view::npos) return Status::DotComponent;
  if (name.back() == '.' || name.back() == ' ') return Status::InvalidCharacter;
  if (IsDeviceName(name)) return Status::DeviceName;
  return Status::Ok;
}

Status CheckRelativePath(std::string_view path) {
  if (path.empty()) return Status::Empty;
  // A leading separator or a drive colon would leave the root, so it is refused before any
  // splitting.
  if (IsSeparator(path[0])) return Status::OutsideRoot;
  if (path.size() >= 2 && path[1] == ':') return Status::OutsideRoot;
  // A lead byte whose trail is a separator is one character; splitting keeps it whole.
  std::vector<std::string> parts = SplitComponents(path);
  if (parts.empty()) return Status::Empty;
  for (const std::string& part : parts) {
    Status s = CheckFileName(part);
    if (s != Status::Ok) return s;
  }
  return Status::Ok;
}

// The root is "X:" plus optional folders, or "\\server\share" plus folders. A relative path is
// appended to the root's folders. An absolute one ("X:\..", "\..", or the same share) must begin
// with every root folder, compared case-insensitively. For example, root "C:\Game" with path
// "c:\GAME\save" gives parts {GAME, save} and windowsPath "C:\GAME\save".
Target Resolve(std::string_view root, std::string_view path) {
  Target t;
  auto fail = [&](Status s) {
    t.status = s;
    return t;
  };
  // The root's volume: a drive "X:", or a network share "\\server\share" mapped by the path layer.
  const bool network = root.size() >= 2 && IsSeparator(root[0]) && IsSeparator(root[1]);
  std::string volume;
  std::vector<std::string> rootParts;
  char drive = 0;
  if (network) {
    rootParts = SplitComponents(root.substr(2));
    // A network root needs at least a server and a share name.
    if (rootParts.size() < 2) return fail(Status::BadRoot);
    for (int i = 0; i < 2; ++i) {
      if (CheckFileName(rootParts[static_cast<std::size_t>(i)]) != Status::Ok) return fail(Status::BadRoot);
    }
    volume = "\\\\" + rootParts[0] + "\\" + rootParts[1];
    rootParts.erase(rootParts.begin(), rootParts.begin() + 2);
  } else {
    if (root.size() < 2 || !IsLetter(root[0]) || root[1] != ':') return fail(Status::BadRoot);
    // A drive-relative root such as "C:foo" is refused.
    if (root.size() > 2 && !IsSeparator(root[2])) return fail(Status::BadRoot);
    drive = Upper(root[0]);
    volume = std::string(1, drive) + ":";
    rootParts = SplitComponents(root.substr(2));
  }
  for (const std::string& part : rootParts) {
    if (CheckFileName(part) != Status::Ok) return fail(Status::BadRoot);
  }

  std::vector<std::string> parts;
  std::vector<std::string> pathParts;
  bool absolute = false;
  std::string_view rest = path;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // A network path lies inside a network root of the same share only.
    if (!network) return fail(Status::Unsupported);
    std::vector<std::string> share = SplitComponents(path.substr(2));
    // Skipping the two backslashes of volume yields this root's own server and share names to
    // compare against.
    std::vector<std::string> mine = SplitComponents(volume.substr(2));
    if (share.size() < 2 || !sjis::EqualNoCase(share[0], mine[0]) || !sjis::EqualNoCase(share[1], mine[1]))
      return fail(Status::OutsideRoot);
    absolute = true;
    // The share's components are taken already, so rest is emptied to keep the split below from
    // running again.
    rest = {};
    pathParts.assign(share.begin() + 2, share.end());
  } else if (path.size() >= 2 && path[1] == ':') {
    // A drive path never fits a network root or a different drive letter.
    if (network || !IsLetter(path[0]) || Upper(path[0]) != drive) return fail(Status::OutsideRoot);
    absolute = true;
    rest = path.substr(2);
  } else if (!path.empty() && IsSeparator(path[0])) {
    absolute = true;
  }
  if (!rest.empty()) pathParts = SplitComponents(rest);
  if (!absolute && pathParts.empty()) return fail(Status::Empty);
  for (const std::string& part : pathParts) {
    Status s = CheckFileName(part);
    if (s != Status::Ok) return fail(s);
  }
  if (absolute) {
    // The caller's spelling is kept for the matched root folders, so windowsPath follows the
    // path's case.
    if (pathParts.size() < rootParts.size()) return fail(Status::OutsideRoot);
    for (std::size_t i = 0; i < rootParts.size(); ++i) {
      if (!sjis::EqualNoCase(pathParts[i], rootParts[i])) return fail(Status::OutsideRoot);
    }
    parts = std::move(pathParts);
  } else {
    parts = std::move(rootParts);
    parts.insert(parts.end(), pathParts.begin(), pathParts.end());
  }
  if (parts.empty()) return fail(Status::Empty);

  t.windowsPath = volume;
  for (const std::string& part : parts) t.windowsPath += "\\" + part;
  // hostDrive is where the volume's root folder lands on the host, as mapped by the path layer.
  t.hostDrive = TrimSlashes(paths::ToHost(volume + "\\"));
  if (keepToDrives) {
    // The trailing "/" keeps a sibling folder such as ".../drives2" from passing as being inside
    // ".../drives".
    const std::string drives = TrimSlashes(paths::Root()) + "/";
    if (!t.hostDrive.starts_with(drives)) return fail(Status::OutsideDrives);
  }
  t.hostPath = paths::ToHost(t.windowsPath);
  std::string prefix = t.hostDrive == "/" ? "/" : t.hostDrive + "/";
  if (!t.hostPath.starts_with(prefix)) return fail(Status::OutsideRoot);
  t.hostComponents.clear();
  std::string_view below = std::string_view(t.hostPath).substr(prefix.size());
  std::size_t start = 0;
  // This splits the host path below the drive at '/'. If the count differs from the Windows
  // components, the mapping merged, split or added a level, and the target is refused.
  while (start <= below.size()) {
    std::size_t slash = below.find('/', start);
    if (slash == std::string_view::npos) slash = below.size();
    if (slash > start) t.hostComponents.emplace_back(below.substr(start, slash - start));
    start = slash + 1;
  }
  if (t.hostComponents.size() != parts.size()) return fail(Status::OutsideRoot);
  for (const std::string& c : t.hostComponents) {
    if (c == "." || c == "..") return fail(Status::DotComponent);
  }

  // The target stays filled even when an existing link or non-folder is found, so callers can
  // still name the paths.
  t.status = CheckExisting(t);
  return t;
}

// This takes a host folder directly: no drive mapping and no emulated-drive limit. Each component
// must still pass CheckFileName, and the folder plays the drive's part for OpenParent.
Target BelowHostFolder(std::string_view hostFolder, const std::vector<std::string>& components) {
  Target t;
  t.hostDrive = TrimSlashes(std::string(hostFolder));
  t.hostPath = t.hostDrive;
  for (const std::string& c : components) {
    Status s = CheckFileName(c);
    if (s != Status::Ok) {
      t.status = s;
      return t;
    }
    t.hostPath += (t.hostPath == "/" ? "" : "/") + c;
  }
  t.hostComponents = components;
  t.status = components.empty() ? Status::Empty : CheckExisting(t);
  return t;
}

// An uncommitted temporary file is removed, so the target is left as it was.
SafeFile::~SafeFile() { Abandon(); }

// Order: drop any earlier state, open the parent without making folders, refuse a final name that
// is a link, folder, special file or write-blocked, then claim ".~name.N.tmp" exclusively. The
// target itself is untouched until Commit.
Status SafeFile::Create(const Target& target) {
  Abandon();
  if (!target.ok()) return target.status;
  Status status;
  bool missing;
  dirFd_ = OpenParent(target, false, status, missing);
  if (dirFd_ < 0) return status;
  finalName_ = target.hostComponents.back();
  struct stat st;
  if (::fstatat(dirFd_, finalName_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode))
      status = Status::SymbolicLink;
    else if (S_ISDIR(st.st_mode))
      status = Status::IsAFolder;
    else if (!S_ISREG(st.st_mode))
      status = Status::IoError;
    else if (writeaccess::At(dirFd_, finalName_.c_str()) == writeaccess::Block::File)
      status = Status::ReadOnly;
    if (status != Status::Ok) {
      Abandon();
      return status;
    }
  }
  for (int n = 0; n < 1000; ++n) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%d.tmp", n);
    // The name is cut to 200 bytes so the prefix and suffix keep the temporary name within the
    // usual 255-byte limit.
    tempName_ = ".~" + finalName_.substr(0, 200) + suffix;
    fd_ = ::openat(dirFd_, tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ >= 0) return Status::Ok;
    // Only a name clash tries the next N. After 1000 clashes errno is still EEXIST, which gives
    // IoError.
    if (errno != EEXIST) break;
  }
  status = FromErrno(errno);
  // The name failed to open and may belong to another writer, so it is cleared before Abandon
  // would unlink it.
  tempName_.clear();
  Abandon();
  return status;
}

// Short writes are continued and EINTR retried. A zero-byte write counts as NoSpace. *written
// holds the bytes written even on failure, and the call may repeat before Commit.
Status SafeFile::Write(const void* data, std::size_t size, std::size_t* written) {
  if (written != nullptr) *written = 0;
  if (fd_ < 0) return Status::IoError;
  const char* p = static_cast<const char*>(data);
  std::size_t done = 0;
  Status status = Status::Ok;
  while (done < size) {
    ssize_t n = ::write(fd_, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      status = n == 0 ? Status::NoSpace : FromErrno(errno);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (written != nullptr) *written = done;
  return status;
}

Status SafeFile::Commit() {
  if (fd_ < 0) return Status::IoError;
  // Closing before the rename lets late write errors, such as a quota reported at close, stop the
  // replacement.
  int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) {
    Status s = FromErrno(errno);
    Abandon();
    return s;
  }
  // Both names are taken relative to the held parent descriptor, so a folder swapped after Create
  // cannot redirect the rename.
  if (::renameat(dirFd_, tempName_.c_str(), dirFd_, finalName_.c_str()) != 0) {
    Status s = FromErrno(errno);
    Abandon();
    return s;
  }
  tempName_.clear();
  ::close(dirFd_);
  dirFd_ = -1;
  return Status::Ok;
}

// It may be called any number of times. The temporary file is unlinked only while the parent
// descriptor is still held.
void SafeFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (dirFd_ >= 0) {
    if (!tempName_.empty()) ::unlinkat(dirFd_, tempName_.c_str(), 0);
    ::close(dirFd_);
  }
  dirFd_ = -1;
  tempName_.clear();
}

// On any failure the SafeFile destructor removes the temporary file, leaving the target's previous
// contents in place.
Status WriteFile(const Target& target, const void* data, std::size_t size) {
  SafeFile file;
  Status s = file.Create(target);
  if (s == Status::Ok) s = file.Write(data, size);
  if (s == Status::Ok) s = file.Commit();
  return s;
}

Status MakeHostFolders(const std::string& path) {
  // The search starts at 1 so an absolute path's leading "/" makes no empty step. "/a/b" makes
  // "/a" and then "/a/b".
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string partial = path.substr(0, slash);
    if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
      return FromMakeFolderErrno(errno);
    if (slash == std::string::npos) return Status::Ok;
  }
}

Status CreateDirectories(const Target& target) {
  if (!target.ok()) return target.status;
  Status status;
  bool missing;
  int fd = OpenParent(target, true, status, missing);
  if (fd < 0) return status;
  const std::string& last = target.hostComponents.back();
  if (::mkdirat(fd, last.c_str(), 0755) != 0 && errno != EEXIST) status = FromMakeFolderErrno(errno);
  if (status == Status::Ok) {
    // Reopening with O_DIRECTORY and O_NOFOLLOW confirms the last level is a real folder, even
    // when mkdirat reported EEXIST.
    int check = OpenFolderAt(fd, last);
    if (check < 0)
      status = FromErrno(errno);
    else
      ::close(check);
  }
  ::close(fd);
  return status;
}

int OpenFile(const Target& target, Status* status) {
  if (!target.ok()) {
    *status = target.status;
    return -1;
  }
  bool missing;
  int dirFd = OpenParent(target, false, *status, missing);
  if (dirFd < 0) return -1;
  // This opens or creates the file read-write without truncating. Intermediate folders must
  // already exist, and the caller owns the returned descriptor.
  int fd =
      ::openat(dirFd, target.hostComponents.back().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  *status = fd < 0 ? FromErrno(errno) : Status::Ok;
  ::close(dirFd);
  return fd;
}

Status RemoveFile(const Target& target) {
  if (!target.ok()) return target.status;
  Status status;
  bool missing;
  int fd = OpenParent(target, false, status, missing);
  // A missing intermediate folder means there is nothing to remove; other failures, including a
  // missing drive, are reported.
  if (fd < 0) return missing ? Status::Ok : status;
  const std::string& last = target.hostComponents.back();
  struct stat st;
  // A missing file also counts as removed. A link is reported rather than unlinked.
  if (::fstatat(fd, last.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode))
      status = Status::SymbolicLink;
    else if (::unlinkat(fd, last.c_str(), 0) != 0)
      status = FromErrno(errno);
  }
  ::close(fd);
  return status;
}

}  // namespace hako::safepath
