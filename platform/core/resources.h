// Resources embedded in a program: bitmaps, icons, "WAVE" data and strings, found by type and id.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace win {

// Integer ids and types are passed as MAKEINTRESOURCE values, as on Windows.
inline const char* MAKEINTRESOURCE(std::uintptr_t id) { return reinterpret_cast<const char*>(id); }
inline bool IS_INTRESOURCE(const char* p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }
inline const char* const RT_BITMAP = MAKEINTRESOURCE(2);
inline const char* const RT_ICON = MAKEINTRESOURCE(3);  // one icon image: a DIB of doubled height
inline const char* const RT_STRING = MAKEINTRESOURCE(6);
inline const char* const RT_RCDATA = MAKEINTRESOURCE(10);
inline const char* const RT_GROUP_ICON = MAKEINTRESOURCE(14);  // directory of an icon's images

HMODULE GetModuleHandle(const char* name);  // null: the program
HRSRC FindResource(HMODULE module, const char* name, const char* type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);
int LoadString(HINSTANCE module, UINT id, char* buffer, int size);

}  // namespace win

namespace hako::resources {
// Registers a resource of the program (type and name as MAKEINTRESOURCE or a string such as "WAVE").
// Bitmaps are stored as on Windows: the file without its 14-byte file header.
void Add(const char* type, const char* name, std::vector<unsigned char> bytes);
void AddString(unsigned id, std::string text);
// Registers a resource built into the program (see hako_embed_resources in CMakeLists.txt); it
// may run before main. A bitmap given as a whole BMP file loses its 14-byte file header. The bytes
// are served where they lie, so they must stay for the whole run, writable as a program's own
// copy would be. Built-in resources survive ResetForTests.
void Embed(const char* type, const char* name, unsigned char* begin, unsigned char* end,
           bool dropBitmapFileHeader);
void ResetForTests();
}  // namespace hako::resources
