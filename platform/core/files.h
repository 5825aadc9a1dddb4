// Files with the Windows file calls' semantics, over host paths mapped by paths.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/sync.h"
#include "platform/core/wintypes.h"

namespace win {

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 1;
constexpr DWORD FILE_SHARE_WRITE = 2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_HANDLE_DISK_FULL = 39;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;

struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};
struct WIN32_FIND_DATA {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime, ftLastAccessTime, ftLastWriteTime;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  char cFileName[MAX_PATH] = {};
};

HANDLE CreateFile(const char* name, DWORD access, DWORD share, void* security, DWORD creation, DWORD flags,
                  HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
// `written` gets the bytes written, also when the call fails; a full drive fails with ERROR_DISK_FULL.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped);
// A move that fails (before the start, an unknown method) leaves the pointer where it was.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* high);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access, const FILETIME* write);
BOOL DeleteFile(const char* name);
BOOL CopyFile(const char* from, const char* to, BOOL failIfExists);
BOOL MoveFile(const char* from, const char* to);
// With MOVEFILE_REPLACE_EXISTING an existing file is replaced in one step: a reader sees the old
// file or the new one, never a mix; a folder is never replaced.
BOOL MoveFileEx(const char* from, const char* to, DWORD flags);
BOOL CreateDirectory(const char* name, void* security);
BOOL RemoveDirectory(const char* name);
DWORD GetFileAttributes(const char* name);
BOOL SetFileAttributes(const char* name, DWORD attributes);
HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data);  // '*' and '?' wildcards
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE find);
DWORD GetCurrentDirectory(DWORD size, char* buffer);
BOOL SetCurrentDirectory(const char* name);
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);  // "<dir>\<program>.exe"
UINT GetWindowsDirectory(char* buffer, UINT size);
UINT GetSystemDirectory(char* buffer, UINT size);
UINT GetDriveType(const char* root);  // DRIVE_FIXED for mapped drives, unless a test sets another type
// Free space of the drive or network share of `root` ("X:\", "\\server\share\"), in the 32 KB
// clusters of a large FAT drive of the time and, as there, never more than 2 GB worth of them.
BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                      DWORD* totalClusters);
DWORD GetTempPath(DWORD size, char* buffer);
UINT GetTempFileName(const char* dir, const char* prefix, UINT unique, char* name);

}  // namespace win

namespace hako::files {
// Tests: the type GetDriveType reports for a drive letter.
void SetDriveTypeForTests(char drive, win::UINT type);
// Tests: what GetDiskFreeSpace reports for a drive letter; ClearDiskFreeSpaceForTests forgets them all.
struct DiskSpace {
  win::DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
};
void SetDiskFreeSpaceForTests(char drive, DiskSpace space);
void ClearDiskFreeSpaceForTests();
// GetModuleFileName reports "<program folder>\<program file>.exe": the folder is HAKO_PROGRAM_DIR,
// else the folder the run started in. This sets a whole name to report instead (null: back to that).
void SetProgramPath(const char* windowsPath);
// The whole content of a file read through the file calls above; nullopt when it cannot be opened
// or a read fails.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const char* windowsPath);

// A data file (picture, sound, tune, archive) a program could not load: one line on stderr,
// "hako: cannot load FILE: REASON", the first time only for that file. Both texts are Shift-JIS.
void ReportUnloadable(const char* windowsPath, const char* reason);
// The reason for a file that holds fewer bytes than its headers promise: "cut short (HAVE of
// PROMISED bytes)".
std::string CutShort(std::uint64_t have, std::uint64_t promised);
// Why the last open of a file failed, from the thread's last error and whether the name was a
// folder ("no such file", "it is a folder", ...).
const char* OpenFailure();
// "hako: cannot VERB FILE: REASON" on stderr, the first time only for that verb and file in a run.
void ReportOnce(const char* verb, const char* windowsPath, const char* reason);
// The same line for a file the program cannot go on without, said as the run's end line
// (end_line.h), so the program entry adds none of its own.
void EndOverFile(const char* verb, const char* windowsPath, const char* reason);
// A file a program could not save (scores, settings, a lock file): "hako: cannot save FILE:
// REASON", the first time only for that file in a run. The file as it was before is kept.
void ReportUnsaved(const char* windowsPath, const char* reason);
// Why the last write of a file failed, from the thread's last error and whether the file it was to
// replace is a folder ("disk full", "it is a folder", ...).
const char* SaveFailure();
// Sets the thread's last error for a failed move, copy or save, and whether it failed because the file
// to replace is a folder (Windows says only "access denied" then), for SaveFailure to tell.
void SetFailure(win::DWORD error, bool folder = false);
}  // namespace hako::files
