// Version functions: version resources read from executables, libraries and any file carrying a
// VS_VERSION_INFO block, and the version-aware VerFindFile and VerInstallFile over the mapped tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/wintypes.h"

namespace ver {

using win::BOOL;
using win::DWORD;
using win::UINT;

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BDu;
constexpr DWORD VFT_UNKNOWN = 0;
constexpr DWORD VFT_APP = 1;
constexpr DWORD VFT_DLL = 2;
constexpr DWORD VFT_DRV = 3;

struct VS_FIXEDFILEINFO {
  DWORD dwSignature = 0;
  DWORD dwStrucVersion = 0;
  DWORD dwFileVersionMS = 0;
  DWORD dwFileVersionLS = 0;
  DWORD dwProductVersionMS = 0;
  DWORD dwProductVersionLS = 0;
  DWORD dwFileFlagsMask = 0;
  DWORD dwFileFlags = 0;
  DWORD dwFileOS = 0;
  DWORD dwFileType = 0;
  DWORD dwFileSubtype = 0;
  DWORD dwFileDateMS = 0;
  DWORD dwFileDateLS = 0;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// Size of the version block of the file, 0 when it has none; *handle is set to 0.
DWORD GetFileVersionInfoSize(const char* fileName, DWORD* handle);
// Copies the block; FALSE when the file has none or `length` cannot hold it.
BOOL GetFileVersionInfo(const char* fileName, DWORD handle, DWORD length, void* data);
// "\" gives the VS_FIXEDFILEINFO, "\VarFileInfo\Translation" the language and code page words,
// "\StringFileInfo\<lang+codepage>\<name>" a Shift-JIS string (length with its terminator).
BOOL VerQueryValue(const void* block, const char* subBlock, void** buffer, UINT* length);

constexpr DWORD VFFF_ISSHAREDFILE = 0x1;
constexpr DWORD VFF_CURNEDEST = 0x1;
constexpr DWORD VFF_FILEINUSE = 0x2;
constexpr DWORD VFF_BUFFTOOSMALL = 0x4;

// Where a file belongs: the System folder for a shared file, else `appDir`; curDir gets the folder
// of an installed copy (searched in the destination, Windows, System and application folders),
// empty when there is none. The lengths are the buffer sizes in, the text lengths with their
// terminators out.
DWORD VerFindFile(DWORD flags, const char* fileName, const char* winDir, const char* appDir, char* curDir,
                  UINT* curDirLength, char* destDir, UINT* destDirLength);

constexpr DWORD VIFF_FORCEINSTALL = 0x1;
constexpr DWORD VIFF_DONTDELETEOLD = 0x2;
constexpr DWORD VIF_TEMPFILE = 0x1;
constexpr DWORD VIF_MISMATCH = 0x2;
constexpr DWORD VIF_SRCOLD = 0x4;
constexpr DWORD VIF_DIFFLANG = 0x8;
constexpr DWORD VIF_DIFFCODEPG = 0x10;
constexpr DWORD VIF_DIFFTYPE = 0x20;
constexpr DWORD VIF_WRITEPROT = 0x40;
constexpr DWORD VIF_FILEINUSE = 0x80;
constexpr DWORD VIF_OUTOFSPACE = 0x100;
constexpr DWORD VIF_ACCESSVIOLATION = 0x200;
constexpr DWORD VIF_SHARINGVIOLATION = 0x400;
constexpr DWORD VIF_CANNOTCREATE = 0x800;
constexpr DWORD VIF_CANNOTDELETE = 0x1000;
constexpr DWORD VIF_CANNOTRENAME = 0x2000;
constexpr DWORD VIF_CANNOTDELETECUR = 0x4000;
constexpr DWORD VIF_OUTOFMEMORY = 0x8000;
constexpr DWORD VIF_CANNOTREADSRC = 0x10000;
constexpr DWORD VIF_CANNOTREADDST = 0x20000;
constexpr DWORD VIF_BUFFTOOSMALL = 0x40000;

// Installs srcDir\srcFileName as destDir\destFileName. Without VIFF_FORCEINSTALL an installed
// copy (in curDir, else the destination) that is newer, or differs in language, code page or file
// type, is reported and nothing is written. The file is written under a temporary name in the
// destination folder and renamed into place; no temporary file is left behind, so tmpFile comes
// back empty. Without VIFF_DONTDELETEOLD a copy in another curDir is deleted.
DWORD VerInstallFile(DWORD flags, const char* srcFileName, const char* destFileName, const char* srcDir,
                     const char* destDir, const char* curDir, char* tmpFile, UINT* tmpFileLength);

}  // namespace ver

namespace hako::version {

// Offset and length of the version block inside a file's bytes (a PE file's RT_VERSION resource,
// else a VS_VERSION_INFO block found by its key and signature); false when there is none.
bool FindVersionBlock(const std::uint8_t* data, std::size_t size, std::size_t* offset, std::size_t* length);

// Tests: files that VerFindFile and VerInstallFile report as in use (Linux cannot tell).
void SetFileInUseForTests(const std::string& windowsPath);
void ClearFilesInUseForTests();

}  // namespace hako::version
