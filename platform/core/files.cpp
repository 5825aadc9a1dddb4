// The Windows file calls over host files: CreateFile and friends, directories, find handles,
// the module name, the Windows, System and Temp folders, drive types.
#include "platform/core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/end_line.h"
#include "platform/core/env.h"
#include "platform/core/kernel.h"
#include "platform/core/paths.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"
#include "platform/core/sync.h"

namespace {

using win::BOOL;
using win::DWORD;
using win::FALSE;
using win::TRUE;
using win::UINT;

// Kernel object behind a CreateFile handle; the handle table shares ownership, so the host
// descriptor stays open until the last holder drops it.
struct FileObj : win::KernelObject {
  FileObj() : win::KernelObject(Kind::File) {}
  // A descriptor of -1 means the open never succeeded, so there is nothing to close.
  ~FileObj() override {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
  // Set from the GENERIC_READ and GENERIC_WRITE bits, not from the host open mode. An access of
  // neither bit opens the host file O_RDONLY, yet ReadFile still refuses it.
  bool canRead = false;
  bool canWrite = false;
};

// Kernel object behind a find handle: the matches are gathered and stat'ed once in FindFirstFile.
// Later changes to the folder are not seen by FindNextFile.
struct FindObj : win::KernelObject {
  FindObj() : win::KernelObject(Kind::Find) {}
  std::vector<win::WIN32_FIND_DATA> entries;
  // Index of the entry FindNextFile returns next; FindFirstFile hands out entry 0 itself and
  // starts this at 1.
  std::size_t next = 0;
};

// Guards the drive-type and disk-space overrides, the program path and the temp-name counter
// below; the report set has its own mutex.
std::mutex g_mutex;
// Keys are upper-case letters, since every writer and reader clears bit 0x20 first ('d' and 'D'
// both become 'D').
std::map<char, UINT> g_driveTypes;
std::map<char, hako::files::DiskSpace> g_diskSpace;
// Empty means GetModuleFileName builds the name from the running executable instead.
std::string g_programPath;
unsigned g_tempCounter = 0;
// Whether the thread's last CreateFile failed because its name is a folder (Windows says only
// "access denied" for that), so the reason given for the failure can say so; and the same for the
// file a move, copy or profile write was to replace.
thread_local bool t_openedFolder = false;
thread_local bool t_savedOverFolder = false;
// Shared by OpenFailure and SaveFailure so both tell the folder case in the same words.
constexpr char kIsAFolder[] = "it is a folder";

// Uses stat, so a symbolic link to a folder counts as a folder; any stat failure counts as not a
// folder.
bool IsDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Folder part of a host path: "a" gives ".", "/a" gives "/", "/x/y" gives "/x".
std::string Parent(const std::string& host) {
  std::size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host.substr(0, slash);
}

// Maps errno to the Windows error of a failed call on host path `host`.
DWORD ErrorFor(int err, const std::string& host) {
  // Any errno not listed here, including permission errors, becomes ERROR_ACCESS_DENIED.
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      // A missing name is told apart from a missing folder by checking the parent. For
      // "/r/c/x.txt" with "/r/c" present the result is FILE_NOT_FOUND; if "/r/c" is missing it is
      // PATH_NOT_FOUND.
      return IsDir(Parent(host)) ? win::ERROR_FILE_NOT_FOUND : win::ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return win::ERROR_FILE_EXISTS;
    case ENOTEMPTY:
      return hako::kernel::kErrorDirNotEmpty;
    case ENAMETOOLONG:
      return hako::kernel::kErrorInvalidName;
    case ENOMEM:
      return hako::kernel::kErrorNotEnoughMemory;
    default:
      return win::ERROR_ACCESS_DENIED;
  }
}

// The Windows error of a failed write: a full drive, a file past its size limit or a spent quota is
// ERROR_DISK_FULL.
DWORD WriteErrorFor(int err) {
  // A write that fails for any other reason reads as access denied.
  return err == ENOSPC || err == EFBIG || err == EDQUOT ? win::ERROR_DISK_FULL : win::ERROR_ACCESS_DENIED;
}

// Goes through SetFailure with its default, so it also clears the thread's saved-over-folder flag
// left by an earlier failure.
BOOL Fail(DWORD error) {
  hako::files::SetFailure(error);
  return FALSE;
}

// A move, copy or delete refused because a name it replaces or removes is a folder.
BOOL FailOverFolder() {
  // The folder flag lets SaveFailure say "it is a folder" where Windows gives only access denied.
  hako::files::SetFailure(win::ERROR_ACCESS_DENIED, true);
  return FALSE;
}

// Empty when the handle is unknown or belongs to another kind of object, such as a find handle.
std::shared_ptr<FileObj> FileOf(win::HANDLE handle) {
  return hako::kernel::LookupAs<FileObj>(handle, win::KernelObject::Kind::File);
}

// 100-ns intervals since 1601 <-> host time.
win::FILETIME ToFileTime(const timespec& ts) {
  // 11644473600 is the number of seconds from the 1601 start to the host epoch. A host time of 0
  // s, 500 ns gives 116444736000000000 + 5, split into low and high DWORDs.
  std::uint64_t v = (static_cast<std::uint64_t>(ts.tv_sec) + 11644473600ull) * 10000000ull +
                    static_cast<std::uint64_t>(ts.tv_nsec) / 100;
  return {static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}
timespec FromFileTime(const win::FILETIME& ft) {
  std::uint64_t v = (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  timespec ts{};
  std::uint64_t secs = v / 10000000ull;
  // Times before the host epoch are clamped to it rather than wrapping to a huge unsigned count.
  ts.tv_sec = secs >= 11644473600ull ? static_cast<time_t>(secs - 11644473600ull) : 0;
  ts.tv_nsec = static_cast<long>((v % 10000000ull) * 100);
  return ts;
}

// Folders carry only the directory bit. Files are always archive, and read-only only when no write
// bit is set for owner, group or others (0444 is read-only, 0644 is not).
DWORD AttributesOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return win::FILE_ATTRIBUTE_DIRECTORY;
  DWORD a = win::FILE_ATTRIBUTE_ARCHIVE;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) a |= win::FILE_ATTRIBUTE_READONLY;
  return a;
}

// '*' any run, '?' one character (a double-byte character counts as one); ASCII case ignored.
bool Match(std::string_view pattern, std::string_view name) {
  // Both sides are lowered first, so "*.TXT" matches "a.txt".
  std::string p = hako::sjis::ToLowerAscii(pattern);
  std::string n = hako::sjis::ToLowerAscii(name);
  // The two all-matching patterns skip the scan; "*.*" matches even a name with no dot.
  if (p == "*.*" || p == "*") return true;
  // A lead byte counts as a two-byte character only if a second byte follows, so a stray lead at
  // the end of a string is one byte.
  auto charLen = [](const std::string& s, std::size_t i) {
    return hako::sjis::IsLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2u : 1u;
  };
  // Iterative wildcard match with backtracking to the last '*'.
  std::size_t pi = 0, ni = 0, starP = std::string::npos, starN = 0;
  // On a mismatch the most recent '*' is made to swallow one more name character and matching
  // restarts after it. Example: "*b" against "aab" fails at 'a' twice, then matches 'b'.
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && p[pi] == '?') {
      ++pi;
      ni += charLen(n, ni);
    } else if (pi < p.size() && charLen(p, pi) == charLen(n, ni) &&
               p.compare(pi, charLen(p, pi), n, ni, charLen(n, ni)) == 0) {
      std::size_t len = charLen(p, pi);
      pi += len;
      ni += len;
    } else if (starP != std::string::npos) {
      // Retry the pattern right after the star, starting one character further into the name.
      pi = starP + 1;
      starN += charLen(n, starN);
      ni = starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && (p[pi] == '*' || p[pi] == '?' || (p[pi] == '.' && pi + 1 == p.size()))) ++pi;
  // Trailing '*', '?' and a final '.' may match nothing once the name is used up, so "abc." and
  // "abc?" both match "abc".
  return pi == p.size();
}

// Windows buffer convention: when the text does not fit with its NUL, nothing is copied and the
// needed size including the NUL is returned. Otherwise the length without the NUL is returned. For
// a 10-character text, size 10 returns 11 and size 11 copies and returns 10.
UINT CopyOut(const std::string& text, char* buffer, std::size_t size) {
  if (buffer == nullptr || size <= text.size()) return static_cast<UINT>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<UINT>(text.size());
}

}  // namespace

namespace hako::files {
// Clearing bit 0x20 upper-cases a letter, matching the key GetDriveType looks up.
void SetDriveTypeForTests(char drive, win::UINT type) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_driveTypes[static_cast<char>(drive & ~0x20)] = type;
}
void SetDiskFreeSpaceForTests(char drive, DiskSpace space) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_diskSpace[static_cast<char>(drive & ~0x20)] = space;
}
void ClearDiskFreeSpaceForTests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_diskSpace.clear();
}
// A null path empties the stored name, which sends GetModuleFileName back to building it itself.
void SetProgramPath(const char* windowsPath) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_programPath = windowsPath != nullptr ? windowsPath : "";
}
}  // namespace hako::files

namespace win {

// The share mode, security, flags and template arguments are accepted and ignored; only access and
// creation steer the open.
HANDLE CreateFile(const char* name, DWORD access, DWORD, void*, DWORD creation, DWORD, HANDLE) {
  // Both reason flags are cleared first so a failure here is never told by a flag left over from
  // an earlier call on this thread.
  t_openedFolder = t_savedOverFolder = false;
  if (name == nullptr || *name == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string host = hako::paths::ToHost(name);
  int flags = O_CLOEXEC;
  bool r = (access & GENERIC_READ) != 0, w = (access & GENERIC_WRITE) != 0;
  // Write-only access opens O_WRONLY; read, or no access bit at all, opens O_RDONLY.
  flags |= (r && w) ? O_RDWR : w ? O_WRONLY : O_RDONLY;
  // Checked before the open, because after CREATE_ALWAYS or OPEN_ALWAYS the file always exists and
  // the ERROR_ALREADY_EXISTS hint below could not be told otherwise.
  bool existed = ::access(host.c_str(), F_OK) == 0;
  switch (creation) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      // Truncating needs write access; without it the call fails before touching the file.
      if (!w) {
        SetLastError(hako::kernel::kErrorInvalidParameter);
        return INVALID_HANDLE_VALUE;
      }
      flags |= O_TRUNC;
      break;
    default:
      SetLastError(hako::kernel::kErrorInvalidParameter);
      return INVALID_HANDLE_VALUE;
  }
  // Checked after the creation switch, so a bad creation value is reported first. A folder is
  // refused here, before open could succeed on it read-only.
  t_openedFolder = IsDir(host);
  if (t_openedFolder) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // The 0644 mode matters only when O_CREAT makes a new file.
  int fd = ::open(host.c_str(), flags, 0644);
  if (fd < 0) {
    SetLastError(ErrorFor(errno, host));
    return INVALID_HANDLE_VALUE;
  }
  auto f = std::make_shared<FileObj>();
  f->fd = fd;
  f->canRead = r;
  f->canWrite = w;
  // A successful open still sets the last error. It is ERROR_ALREADY_EXISTS when CREATE_ALWAYS or
  // OPEN_ALWAYS found the file already there, else 0.
  SetLastError((existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS)) ? ERROR_ALREADY_EXISTS
                                                                                   : 0);
  return hako::kernel::Insert(f);
}

// Loops until `toRead` bytes are in or end of file, so a short count always means end of file.
// Interrupted reads are retried; on a later error `read` still reports the bytes already read.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void*) {
  if (read != nullptr) *read = 0;
  auto f = FileOf(file);
  if (!f) return Fail(hako::kernel::kErrorInvalidHandle);
  if (!f->canRead) return Fail(ERROR_ACCESS_DENIED);
  if (buffer == nullptr && toRead > 0) return Fail(hako::kernel::kErrorInvalidParameter);
  DWORD total = 0;
  while (total < toRead) {
    ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + total, toRead - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (read != nullptr) *read = total;
      return Fail(ERROR_ACCESS_DENIED);
    }
    // End of file is success with whatever was read, possibly 0.
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (read != nullptr) *read = total;
  return TRUE;
}

// Like ReadFile, keeps writing until all bytes are out or the host refuses; interrupted writes are
// retried.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void*) {
  if (written != nullptr) *written = 0;
  auto f = FileOf(file);
  if (!f) return Fail(hako::kernel::kErrorInvalidHandle);
  if (!f->canWrite) return Fail(ERROR_ACCESS_DENIED);
  if (buffer == nullptr && toWrite > 0) return Fail(hako::kernel::kErrorInvalidParameter);
  DWORD total = 0;
  while (total < toWrite) {
    ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + total, toWrite - total);
    if (n < 0 && errno == EINTR) continue;
    // A write that moves no bytes would loop forever, so it is taken as a full drive.
    if (n <= 0) {
      if (written != nullptr) *written = total;
      return Fail(n == 0 ? ERROR_DISK_FULL : WriteErrorFor(errno));
    }
    total += static_cast<DWORD>(n);
  }
  if (written != nullptr) *written = total;
  return TRUE;
}

// Returns the low 32 bits of the new position. When `distanceHigh` is given, the high 32 bits go
// back through it as well.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  auto f = FileOf(file);
  if (!f) {
    SetLastError(hako::kernel::kErrorInvalidHandle);
    return INVALID_FILE_SIZE;
  }
  // Without `distanceHigh` the distance is sign-extended, so -10 from FILE_END on a 100-byte file
  // targets 90. With it, the two halves form one 64-bit signed offset.
  std::int64_t offset = distance;
  if (distanceHigh != nullptr)
    offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                       static_cast<DWORD>(distance));
  int whence = method == FILE_BEGIN     ? SEEK_SET
               : method == FILE_CURRENT ? SEEK_CUR
               : method == FILE_END     ? SEEK_END
                                        : -1;
  if (whence < 0) {
    SetLastError(hako::kernel::kErrorInvalidParameter);
    return INVALID_FILE_SIZE;
  }
  // The target is worked out without moving the pointer, so a refused move leaves it in place.
  std::int64_t base = 0;
  // FILE_BEGIN keeps base 0; the current position and the size are read without moving anything.
  if (whence == SEEK_CUR) {
    base = ::lseek(f->fd, 0, SEEK_CUR);
  } else if (whence == SEEK_END) {
    struct stat st;
    base = ::fstat(f->fd, &st) == 0 ? st.st_size : -1;
  }
  std::int64_t target = 0;
  // A failed position or size query, or a sum past 64 bits, is an invalid parameter.
  if (base < 0 || __builtin_add_overflow(base, offset, &target)) {
    SetLastError(hako::kernel::kErrorInvalidParameter);
    return INVALID_FILE_SIZE;
  }
  if (target < 0) {
    SetLastError(hako::kernel::kErrorNegativeSeek);
    return INVALID_FILE_SIZE;
  }
  // Only now is the pointer moved, to the absolute target; a target past the end is allowed, as on
  // Windows.
  off_t pos = ::lseek(f->fd, target, SEEK_SET);
  if (pos < 0) {
    SetLastError(errno == EINVAL || errno == EOVERFLOW ? hako::kernel::kErrorInvalidParameter
                                                       : ErrorFor(errno, ""));
    return INVALID_FILE_SIZE;
  }
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(pos) >> 32);
  // Clearing the last error lets a caller tell a real position whose low half is 0xFFFFFFFF from
  // INVALID_FILE_SIZE returned for a failure.
  SetLastError(0);
  return static_cast<DWORD>(pos);
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
  auto f = FileOf(file);
  struct stat st;
  if (!f || ::fstat(f->fd, &st) != 0) {
    SetLastError(hako::kernel::kErrorInvalidHandle);
    return INVALID_FILE_SIZE;
  }
  if (high != nullptr) *high = static_cast<DWORD>(static_cast<std::uint64_t>(st.st_size) >> 32);
  // Cleared for the same reason as in SetFilePointer: a size with low half 0xFFFFFFFF is not a
  // failure.
  SetLastError(0);
  return static_cast<DWORD>(st.st_size);
}

// Cuts or extends the file to the current pointer, so callers move the pointer with SetFilePointer
// first.
BOOL SetEndOfFile(HANDLE file) {
  auto f = FileOf(file);
  if (!f) return Fail(hako::kernel::kErrorInvalidHandle);
  if (!f->canWrite) return Fail(ERROR_ACCESS_DENIED);
  off_t pos = ::lseek(f->fd, 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(f->fd, pos) != 0) return Fail(ERROR_ACCESS_DENIED);
  return TRUE;
}

// Only checks that the handle is a file.
BOOL FlushFileBuffers(HANDLE file) {
  auto f = FileOf(file);
  if (!f) return Fail(hako::kernel::kErrorInvalidHandle);
  return TRUE;  // writes go straight to the host file; nothing is buffered here
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write) {
  auto f = FileOf(file);
  struct stat st;
  if (!f || ::fstat(f->fd, &st) != 0) return Fail(hako::kernel::kErrorInvalidHandle);
  // The host stat gives no creation time here, so the last write time is reported for creation as
  // well.
  if (creation != nullptr) *creation = ToFileTime(st.st_mtim);
  if (access != nullptr) *access = ToFileTime(st.st_atim);
  if (write != nullptr) *write = ToFileTime(st.st_mtim);
  return TRUE;
}

// The creation time is ignored. UTIME_OMIT leaves the access or write time untouched when its
// pointer is null.
BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* access, const FILETIME* write) {
  auto f = FileOf(file);
  if (!f) return Fail(hako::kernel::kErrorInvalidHandle);
  timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (access != nullptr) times[0] = FromFileTime(*access);
  if (write != nullptr) times[1] = FromFileTime(*write);
  if (::futimens(f->fd, times) != 0) return Fail(ERROR_ACCESS_DENIED);
  return TRUE;
}

// A folder is refused with the folder flag set, so SaveFailure can say so.
BOOL DeleteFile(const char* name) {
  if (name == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  std::string host = hako::paths::ToHost(name);
  if (IsDir(host)) return FailOverFolder();
  if (::unlink(host.c_str()) != 0) return Fail(ErrorFor(errno, host));
  return TRUE;
}

BOOL CopyFile(const char* from, const char* to, BOOL failIfExists) {
  if (from == nullptr || to == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  std::string src = hako::paths::ToHost(from);
  std::string dst = hako::paths::ToHost(to);
  // Either end being a folder stops the copy before any file is opened.
  if (IsDir(src) || IsDir(dst)) return FailOverFolder();
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(ErrorFor(errno, src));
  // With failIfExists, O_EXCL makes an existing target an error; otherwise the target is emptied
  // and rewritten.
  int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC), 0644);
  if (out < 0) {
    DWORD e = ErrorFor(errno, dst);
    ::close(in);
    return Fail(e);
  }
  char buffer[65536];
  bool ok = true;
  DWORD error = ERROR_ACCESS_DENIED;
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero is end of file and ends the copy as success; a negative count is a read error and ends
    // it as access denied.
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // A write of zero bytes is taken as a full drive, as in WriteFile.
      if (w <= 0) {
        error = w == 0 ? win::ERROR_DISK_FULL : WriteErrorFor(errno);
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  // The close result is checked because a write error can first show at close; an earlier error is
  // kept rather than replaced.
  if (::close(out) != 0 && ok) {
    error = WriteErrorFor(errno);
    ok = false;
  }
  if (!ok) return Fail(error);
  return TRUE;
}

// Fails with ERROR_ALREADY_EXISTS when the target name is taken, unless source and target map to
// the same host path, where rename changes nothing.
BOOL MoveFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  std::string src = hako::paths::ToHost(from);
  std::string dst = hako::paths::ToHost(to);
  if (::access(src.c_str(), F_OK) != 0) return Fail(ErrorFor(errno, src));
  if (::access(dst.c_str(), F_OK) == 0 && src != dst) return Fail(ERROR_ALREADY_EXISTS);
  if (::rename(src.c_str(), dst.c_str()) != 0) return Fail(ErrorFor(errno, dst));
  return TRUE;
}

BOOL MoveFileEx(const char* from, const char* to, DWORD flags) {
  // Without the replace flag this is plain MoveFile.
  if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) return MoveFile(from, to);
  if (from == nullptr || to == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  std::string src = hako::paths::ToHost(from);
  std::string dst = hako::paths::ToHost(to);
  if (::access(src.c_str(), F_OK) != 0) return Fail(ErrorFor(errno, src));
  struct stat st;
  // An existing folder at the target is refused with the folder flag rather than being replaced.
  if (::stat(dst.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return FailOverFolder();
  // A single rename swaps an existing target in one step, which gives the all-or-nothing
  // replacement the header promises.
  if (::rename(src.c_str(), dst.c_str()) != 0) return Fail(ErrorFor(errno, dst));
  return TRUE;
}

// New folders get mode 0755; the security argument is ignored.
BOOL CreateDirectory(const char* name, void*) {
  if (name == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  std::string host = hako::paths::ToHost(name);
  if (::mkdir(host.c_str(), 0755) != 0) {
    // An existing name gives ERROR_ALREADY_EXISTS here, not the ERROR_FILE_EXISTS that ErrorFor
    // would give.
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    // ENOENT from mkdir means a parent folder is missing, so it is always PATH_NOT_FOUND.
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFor(errno, host));
  }
  return TRUE;
}

BOOL RemoveDirectory(const char* name) {
  if (name == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  std::string host = hako::paths::ToHost(name);
  if (::rmdir(host.c_str()) != 0) {
    // A name that is a file, not a folder, is reported as an invalid name.
    if (errno == ENOTDIR) return Fail(hako::kernel::kErrorInvalidName);
    return Fail(ErrorFor(errno, host));
  }
  return TRUE;
}

// Only the directory, archive and read-only bits can come back, as AttributesOf builds them.
DWORD GetFileAttributes(const char* name) {
  if (name == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string host = hako::paths::ToHost(name);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    SetLastError(ErrorFor(errno, host));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(st);
}

// Only the read-only bit has an effect on files; folders take any attributes and are left
// unchanged.
BOOL SetFileAttributes(const char* name, DWORD attributes) {
  if (name == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  std::string host = hako::paths::ToHost(name);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return Fail(ErrorFor(errno, host));
  if (S_ISDIR(st.st_mode)) return TRUE;
  mode_t mode = st.st_mode & 07777;
  // Setting read-only drops every write bit; clearing it adds back only the owner's. 0664 goes to
  // 0444, then to 0644.
  mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (::chmod(host.c_str(), mode) != 0) return Fail(ERROR_ACCESS_DENIED);
  return TRUE;  // hidden, archive and the rest are accepted and not kept
}

// The last path part is the wildcard pattern and the rest is the folder to list. "C:\GAME\*.DAT"
// lists "C:\GAME\" for names matching "*.DAT".
HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data) {
  if (pattern == nullptr || data == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string_view full(pattern);
  std::string name(hako::paths::FileName(full));
  std::string dirPart(full.substr(0, full.size() - name.size()));
  // A bare pattern with no folder part lists the current folder.
  std::string dirHost = hako::paths::ToHost(dirPart.empty() ? std::string(".") : dirPart);
  DIR* d = ::opendir(dirHost.c_str());
  if (d == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // A Windows path of three characters or fewer, such as "C:\", is a drive root, where "." and
  // ".." are not listed.
  bool isDriveRoot = hako::paths::ToWindows(dirHost).size() <= 3;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if ((n == "." || n == "..") && isDriveRoot) continue;
    // Names that could not fit cFileName with their NUL are left out rather than truncated.
    if (n.size() >= MAX_PATH) continue;
    if (Match(name, n)) names.push_back(n);
  }
  ::closedir(d);
  // Sorted case-insensitively, with byte order breaking ties, so the listing order is the same on
  // every host.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int c = hako::sjis::CompareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  auto find = std::make_shared<FindObj>();
  for (const std::string& n : names) {
    struct stat st;
    // A name that vanished or cannot be stat'ed since readdir is dropped.
    if (::stat((dirHost + "/" + n).c_str(), &st) != 0) continue;
    WIN32_FIND_DATA fd;
    fd.dwFileAttributes = AttributesOf(st);
    fd.ftCreationTime = ToFileTime(st.st_mtim);
    fd.ftLastAccessTime = ToFileTime(st.st_atim);
    fd.ftLastWriteTime = ToFileTime(st.st_mtim);
    // Folders report size 0.
    fd.nFileSizeHigh =
        S_ISDIR(st.st_mode) ? 0 : static_cast<DWORD>(static_cast<std::uint64_t>(st.st_size) >> 32);
    fd.nFileSizeLow = S_ISDIR(st.st_mode) ? 0 : static_cast<DWORD>(st.st_size);
    std::memcpy(fd.cFileName, n.c_str(), n.size() + 1);
    find->entries.push_back(fd);
  }
  // No matches gives ERROR_FILE_NOT_FOUND and no handle; the unused object is freed here.
  if (find->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = find->entries[0];
  // The first match is returned now, so FindNextFile starts from the second.
  find->next = 1;
  SetLastError(0);
  return hako::kernel::Insert(find);
}

// Past the last entry it fails with the no-more-files error and keeps failing on each later call.
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data) {
  auto f = hako::kernel::LookupAs<FindObj>(find, KernelObject::Kind::Find);
  if (!f || data == nullptr) return Fail(hako::kernel::kErrorInvalidHandle);
  if (f->next >= f->entries.size()) return Fail(hako::kernel::kErrorNoMoreFiles);
  *data = f->entries[f->next++];
  return TRUE;
}

// Checked for the find kind first, so a file handle cannot be closed through FindClose.
BOOL FindClose(HANDLE find) {
  if (!hako::kernel::LookupAs<FindObj>(find, KernelObject::Kind::Find))
    return Fail(hako::kernel::kErrorInvalidHandle);
  return CloseHandle(find);
}

// The host working folder is mapped to its Windows form and returned under the CopyOut buffer
// rules.
DWORD GetCurrentDirectory(DWORD size, char* buffer) {
  char host[4096];
  if (::getcwd(host, sizeof host) == nullptr) return 0;
  return CopyOut(hako::paths::ToWindows(host), buffer, size);
}

BOOL SetCurrentDirectory(const char* name) {
  if (name == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  std::string host = hako::paths::ToHost(name);
  // A name that exists but is not a folder is an invalid name; a missing one is a missing path.
  if (!IsDir(host))
    return Fail(::access(host.c_str(), F_OK) == 0 ? hako::kernel::kErrorInvalidName : ERROR_PATH_NOT_FOUND);
  if (::chdir(host.c_str()) != 0) return Fail(ErrorFor(errno, host));
  return TRUE;
}

// The module argument is ignored; every module reports the program's own name.
DWORD GetModuleFileName(HMODULE, char* buffer, DWORD size) {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    path = g_programPath;
  }
  if (path.empty()) {
    // The program's own folder is where it was started (its data folder), or HAKO_PROGRAM_DIR;
    // the originals look there for files that ship beside the program.
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string file = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string("program");
    // Only the file part of the executable path is kept; when readlink fails the name is
    // "program".
    file.erase(0, file.rfind('/') + 1);
    // An extension is added only when the name has no dot at all, so "game" becomes "game.exe" and
    // "game.bin" stays as it is.
    if (file.find('.') == std::string::npos) file += ".exe";
    std::string folder = hako::env::Folder("HAKO_PROGRAM_DIR");
    if (folder.empty()) folder = hako::env::StartFolder();
    path = hako::paths::ToWindows(folder + "/" + file);
  }
  // A null buffer or zero size returns 0 with nothing copied.
  if (buffer == nullptr || size == 0) return 0;
  // As on Windows, a short buffer gets the truncated name and the result is the buffer size.
  if (path.size() >= size) {
    // For a 10-character path and size 5, four characters and a NUL are copied and 5 is returned.
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(hako::kernel::kErrorInsufficientBuffer);
    return size;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

// Returns under the CopyOut rules: the needed size when the buffer is short, else the length.
UINT GetWindowsDirectory(char* buffer, UINT size) {
  hako::paths::ToHost(hako::paths::WindowsDir());  // makes sure the folder exists
  return CopyOut(hako::paths::WindowsDir(), buffer, size);
}

UINT GetSystemDirectory(char* buffer, UINT size) {
  // Mapped only for the folder-creating side effect noted in GetWindowsDirectory.
  hako::paths::ToHost(hako::paths::SystemDir());
  return CopyOut(hako::paths::SystemDir(), buffer, size);
}

UINT GetDriveType(const char* root) {
  char letter;
  // No root, or a rooted path with no drive letter, means the drive of the current folder; 'Z' is
  // used when the current folder cannot be read.
  if (root == nullptr || *root == '\0' || *root == '\\' || *root == '/') {
    char host[4096];  // the drive of the current folder
    letter = ::getcwd(host, sizeof host) != nullptr ? hako::paths::ToWindows(host)[0] : 'Z';
  } else {
    letter = *root;
  }
  // Only the first character is looked at; a non-letter has no root.
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return DRIVE_NO_ROOT_DIR;
  letter = static_cast<char>(letter & ~0x20);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_driveTypes.find(letter);
    if (it != g_driveTypes.end()) return it->second;
  }
  // Test overrides win. Otherwise C and Z are always fixed, and any other letter is fixed only
  // when a lower-case folder of that letter exists under the drive root, such as Root()/d for
  // "D:\".
  if (letter == 'C' || letter == 'Z') return DRIVE_FIXED;
  std::string host = hako::paths::Root() + "/" + static_cast<char>(letter - 'A' + 'a');
  return IsDir(host) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                      DWORD* totalClusters) {
  if (root == nullptr || *root == '\0') return FALSE;
  // A root starting with two slashes of either kind is a network share, which skips the per-letter
  // test values.
  const bool network = (root[0] == '\\' || root[0] == '/') && (root[1] == '\\' || root[1] == '/');
  if (!network) {
    const char letter = static_cast<char>(root[0] & ~0x20);
    // A drive root must be a letter followed by a colon, such as "d:"; anything else fails.
    if (letter < 'A' || letter > 'Z' || root[1] != ':') return FALSE;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_diskSpace.find(letter);
    if (it != g_diskSpace.end()) {
      if (sectorsPerCluster) *sectorsPerCluster = it->second.sectorsPerCluster;
      if (bytesPerSector) *bytesPerSector = it->second.bytesPerSector;
      if (freeClusters) *freeClusters = it->second.freeClusters;
      if (totalClusters) *totalClusters = it->second.totalClusters;
      return TRUE;
    }
  }
  // With no override, the mapped host folder is measured.
  struct statvfs fs;
  const std::string host = hako::paths::ToHost(root);
  if (!IsDir(host) || ::statvfs(host.c_str(), &fs) != 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // 64 sectors of 512 bytes make the 32768-byte cluster. Counts are capped at 65535 clusters, just
  // under 2 GB.
  constexpr std::uint64_t kCluster = 32768, kMaxClusters = 65535;
  const std::uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
  // Example: 1,000,000 free blocks of 4096 bytes is 4,096,000,000 bytes, which gives 125,000
  // clusters, capped to 65535.
  const std::uint64_t freeCount = std::min<std::uint64_t>(fs.f_bavail * unit / kCluster, kMaxClusters);
  const std::uint64_t totalCount = std::min<std::uint64_t>(fs.f_blocks * unit / kCluster, kMaxClusters);
  if (sectorsPerCluster) *sectorsPerCluster = 64;
  if (bytesPerSector) *bytesPerSector = 512;
  if (freeClusters) *freeClusters = static_cast<DWORD>(freeCount);
  if (totalClusters) *totalClusters = static_cast<DWORD>(totalCount);
  return TRUE;
}

// The path ends in a backslash and its folder is created under the Windows folder before it is
// returned.
DWORD GetTempPath(DWORD size, char* buffer) {
  std::string dir = hako::paths::WindowsDir() + "\\TEMP\\";
  hako::safepath::CreateDirectories(hako::safepath::Resolve(hako::paths::WindowsDir(), "TEMP"));
  return CopyOut(dir, buffer, size);
}

// Returns the number used in the name, or 0 on failure. With a nonzero `unique` the name is only
// built, not created or checked.
UINT GetTempFileName(const char* dir, const char* prefix, UINT unique, char* name) {
  if (dir == nullptr || name == nullptr) {
    SetLastError(hako::kernel::kErrorInvalidParameter);
    return 0;
  }
  // At most the first three prefix characters are used.
  std::string pre = prefix != nullptr ? std::string(prefix).substr(0, 3) : std::string();
  auto nameFor = [&](UINT n) {
    char hex[8];
    // The low 16 bits in upper-case hex without padding: prefix "TMP" and 0x1A give "TMP1A.TMP" in
    // `dir`.
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
    return hako::paths::Join(dir, pre + hex + ".TMP");
  };
  std::string result;
  if (unique != 0) {
    unique &= 0xFFFF;
    // A given number whose low 16 bits are zero, such as 0x10000, becomes 1, since 0 would mean
    // the call failed.
    if (unique == 0) unique = 1;
    result = nameFor(unique);
  } else {
    // Numbers are taken in sequence (deterministic), skipping names that exist; the file is created.
    for (int tries = 0; tries < 0x10000; ++tries) {
      UINT n;
      {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Steps 1, 2, ... 0xFFFF, then back to 1. The 0x10000 tries cover every number, so the
        // loop gives up only when all of them are taken.
        g_tempCounter = (g_tempCounter % 0xFFFF) + 1;
        n = g_tempCounter;
      }
      std::string candidate = nameFor(n);
      std::string host = hako::paths::ToHost(candidate);
      // O_EXCL creates the file only if the name is free, which claims it even against another
      // caller racing for the same number.
      int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) {
        ::close(fd);
        result = candidate;
        unique = n;
        break;
      }
      // Any failure other than the name being taken ends the search at once.
      if (errno != EEXIST) {
        SetLastError(ErrorFor(errno, host));
        return 0;
      }
    }
    if (result.empty()) {
      SetLastError(ERROR_FILE_EXISTS);
      return 0;
    }
  }
  // A name too long for a MAX_PATH buffer fails even though the file may already have been
  // created.
  if (result.size() >= static_cast<std::size_t>(MAX_PATH)) {
    SetLastError(hako::kernel::kErrorInvalidName);
    return 0;
  }
  std::memcpy(name, result.c_str(), result.size() + 1);
  return unique;
}

}  // namespace win

namespace hako::files {

// Chunks of 64 KiB are read until ReadFile reports 0 bytes. The handle is closed on both the
// success and the failure path.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const char* windowsPath) {
  win::HANDLE file = win::CreateFile(windowsPath, win::GENERIC_READ, win::FILE_SHARE_READ, nullptr,
                                     win::OPEN_EXISTING, win::FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  bool ok = true;
  for (;;) {
    win::DWORD got = 0;
    if (!win::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  win::CloseHandle(file);
  // A failed read discards the bytes gathered so far rather than returning a partial file.
  if (!ok) return std::nullopt;
  return bytes;
}

namespace {

// Whether this is the first report for the verb and file in the run (and marks it reported).
bool FirstReport(const char* verb, const std::string& name) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(mutex);
  // The verb and name are joined with a NUL so that two different pairs never form the same key.
  // Returns true only the first time the pair is inserted in the run.
  return reported.insert(std::string(verb) + '\0' + name).second;
}

// "cannot VERB FILE: REASON" in UTF-8.
std::string CannotText(const char* verb, const std::string& name, const char* reason) {
  // The name is passed through NameSjis and then converted to UTF-8; the reason is converted
  // straight from Shift-JIS, and a null reason gives an empty one.
  return std::string("cannot ") + verb + " " + hako::sjis::ToUtf8(hako::endline::NameSjis(name)) + ": " +
         hako::sjis::ToUtf8(reason ? reason : "");
}

}  // namespace

// A null path reports under an empty name; repeats of the same verb and file are dropped.
void ReportOnce(const char* verb, const char* windowsPath, const char* reason) {
  const std::string name = windowsPath ? windowsPath : "";
  if (!FirstReport(verb, name)) return;
  hako::endline::Report(CannotText(verb, name, reason));
}

void EndOverFile(const char* verb, const char* windowsPath, const char* reason) {
  const std::string name = windowsPath ? windowsPath : "";
  // Marks the pair reported so a later ReportOnce for it stays silent; this line itself is said
  // even if the pair was reported before.
  FirstReport(verb, name);
  hako::endline::Say(CannotText(verb, name, reason));
}

// CutShort(10, 64) gives "cut short (10 of 64 bytes)".
std::string CutShort(std::uint64_t have, std::uint64_t promised) {
  return "cut short (" + std::to_string(have) + " of " + std::to_string(promised) + " bytes)";
}

// A ReportOnce with the verb "load".
void ReportUnloadable(const char* windowsPath, const char* reason) {
  ReportOnce("load", windowsPath, reason);
}

void ReportUnsaved(const char* windowsPath, const char* reason) { ReportOnce("save", windowsPath, reason); }

// The folder flag is per thread and is overwritten on every call, so it describes only the latest
// failure.
void SetFailure(win::DWORD error, bool folder) {
  win::SetLastError(error);
  t_savedOverFolder = folder;
}

// Reads the thread's last error, so it must be asked before any other call changes it. The folder
// wording relies on the flag CreateFile sets.
const char* OpenFailure() {
  switch (win::GetLastError()) {
    case win::ERROR_FILE_NOT_FOUND:
    case win::ERROR_PATH_NOT_FOUND:
      return "no such file";
    case win::ERROR_ACCESS_DENIED:
      return t_openedFolder ? kIsAFolder : "not allowed to read it";
    default:
      return "it cannot be opened";
  }
}

// Like OpenFailure, depends on the thread's last error still being the failed save's. The folder
// flag is set only through SetFailure and cleared at the start of each CreateFile.
const char* SaveFailure() {
  switch (win::GetLastError()) {
    case win::ERROR_PATH_NOT_FOUND:
      return "its folder cannot be made";
    case win::ERROR_DISK_FULL:
    case win::ERROR_HANDLE_DISK_FULL:
      return "disk full";
    case win::ERROR_ACCESS_DENIED:
      return t_savedOverFolder ? kIsAFolder : "write protected";
    default:
      return "it cannot be written";
  }
}

}  // namespace hako::files
