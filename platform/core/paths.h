// Windows paths over the Linux tree: '\' and '/', drive letters, the Windows and System folders
// under HAKO_ROOT, and case-insensitive lookup of names that already exist.
#pragma once
#include <string>
#include <string_view>

namespace hako::paths {

// The root folder under which drives and the Windows folder live: HAKO_ROOT, else
// $XDG_DATA_HOME/hako (or ~/.local/share/hako). Drive C: is <root>/c, D: is <root>/d, ...
std::string Root();
// "C:\WINDOWS" and "C:\WINDOWS\SYSTEM" as the programs see them (Windows spelling).
std::string WindowsDir();
std::string SystemDir();

// Maps a Windows path (absolute with a drive, rooted "\x", relative to the current directory)
// to a host path. Each existing component is found without regard to ASCII case; components
// that do not exist keep their spelling (so a file can be created). Trail bytes of Shift-JIS
// characters are never taken for '\'.
std::string ToHost(std::string_view windowsPath);
// The inverse for paths below the root ("<root>/c/x/y" -> "C:\x\y"); other host paths get drive Z:.
std::string ToWindows(std::string_view hostPath);

// Helpers over Windows spelling, Shift-JIS aware.
std::string_view FileName(std::string_view windowsPath);   // after the last '\', '/' or ':'
std::string_view Directory(std::string_view windowsPath);  // up to and without the last separator
std::string Join(std::string_view dir, std::string_view name);  // one '\' between

}  // namespace hako::paths
