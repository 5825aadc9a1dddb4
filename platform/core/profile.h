// Profile (INI) files with the Windows profile functions' semantics: case-insensitive sections
// and keys (ASCII letters only, Shift-JIS byte-aware), trimmed values, the file and section
// created on write, every other line kept, CRLF line ends.
#pragma once
#include "platform/core/wintypes.h"

namespace win {

// A file name without a directory is looked up in the Windows folder, as Windows does; ".\x.ini"
// is the current directory. A null key lists the section's keys (each ends with a NUL, the list
// with two); a null section lists the sections.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* file);
// The leading signed decimal number of the value; the default when the key is missing.
UINT GetPrivateProfileInt(const char* section, const char* key, INT defaultValue, const char* file);
// A null value deletes the key; a null key deletes the section.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);

}  // namespace win
