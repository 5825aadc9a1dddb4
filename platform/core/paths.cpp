// Windows paths over the Linux tree.
//
// Drives A: to Y: are folders <root>/a ... <root>/y (C: and its Windows, System and Temp folders
// are created on demand); Z: is the host's own "/", so a host path outside the root still has a
// Windows spelling. A path rooted without a drive ("\x") is on the drive of the current directory.
// Existing names are found without regard to ASCII case; Shift-JIS trail bytes are never folded
// and never taken for separators; names keep the bytes the program gave them.
#include "platform/core/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"

namespace hako::paths {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string CurrentDirectory() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
}

// Splits a Windows or host path into its components, Shift-JIS aware.
std::vector<std::string> Split(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (sjis::IsLead(static_cast<unsigned char>(c)) && i + 1 < path.size()) {
      current += c;
      current += path[++i];
    } else if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// Splits a host path at '/' only: host names may be UTF-8, whose bytes are not Shift-JIS.
std::vector<std::string> SplitHost(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The host folder of a drive letter (upper case); C: is created when missing.
std::string DriveHost(char letter) {
  if (letter == 'Z') return "";
  std::string dir = Root() + "/" + static_cast<char>(letter - 'A' + 'a');
  if (letter == 'C') {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!Exists(dir + "/windows/temp")) {
      // The root and its drive folder are the user's; below them, a planted link is not followed.
      safepath::MakeHostFolders(dir);
      safepath::CreateDirectories(safepath::BelowHostFolder(dir, {"windows", "system"}));
      safepath::CreateDirectories(safepath::BelowHostFolder(dir, {"windows", "temp"}));
    }
  }
  return dir;
}

// The root with its links resolved, when that differs from its spelling. Every path a program
// names passes here, so the answer for the root last asked about is kept (the root's own folders
// are not moved or relinked while a program runs); a root that cannot be resolved yet is asked
// again next time.
std::optional<std::string> ResolvedRoot(const std::string& root) {
  static std::mutex mutex;
  static std::string spelled, resolvedRoot;
  std::lock_guard<std::mutex> lock(mutex);
  if (spelled.empty() || spelled != root) {
    char resolved[PATH_MAX];
    if (::realpath(root.c_str(), resolved) == nullptr) return std::nullopt;
    spelled = root;
    resolvedRoot = resolved;
  }
  if (resolvedRoot == root) return std::nullopt;
  return resolvedRoot;
}

// The drive letter of a host path, 'Z' when it is not below the root.
char DriveOf(const std::string& hostPath, std::string* rest) {
  std::string root = Root();
  std::vector<std::string> roots{root};
  if (auto resolved = ResolvedRoot(root)) roots.push_back(std::move(*resolved));
  for (const std::string& r : roots) {
    if (hostPath.size() >= r.size() + 2 && hostPath.compare(0, r.size(), r) == 0 &&
        hostPath[r.size()] == '/') {
      char d = hostPath[r.size() + 1];
      bool single = hostPath.size() == r.size() + 2 || hostPath[r.size() + 2] == '/';
      if (d >= 'a' && d <= 'y' && single) {
        if (rest != nullptr) *rest = hostPath.substr(std::min(hostPath.size(), r.size() + 2));
        return static_cast<char>(d - 'a' + 'A');
      }
    }
  }
  if (rest != nullptr) *rest = hostPath;
  return 'Z';
}

// Finds a name in a folder: the exact spelling first, else the first match without regard to
// ASCII case in byte order; empty when there is none.
std::string FindEntry(const std::string& dir, const std::string& name) {
  if (Exists((dir.empty() ? "" : dir) + "/" + name)) return name;
  DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (d == nullptr) return {};
  std::vector<std::string> matches;
  while (dirent* e = ::readdir(d)) {
    if (sjis::EqualNoCase(e->d_name, name)) matches.emplace_back(e->d_name);
  }
  ::closedir(d);
  if (matches.empty()) return {};
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

}  // namespace

std::string Root() {
  // Relative values name folders below the start folder, not below wherever the program is now.
  std::string root = env::Folder("HAKO_ROOT");
  if (root.empty()) {
    std::string data = env::Folder("XDG_DATA_HOME");
    if (data.empty()) {
      std::string home = env::Folder("HOME");
      data = (home.empty() ? std::string("/tmp") : home) + "/.local/share";
    }
    root = data + "/hako";
  }
  return root;
}

std::string WindowsDir() { return "C:\\WINDOWS"; }
std::string SystemDir() { return "C:\\WINDOWS\\SYSTEM"; }

std::string ToHost(std::string_view windowsPath) {
  // The host folder the path starts from, and the drive folder that ".." never climbs above.
  std::string base, floor;
  std::string_view rest = windowsPath;
  const std::string cwd = CurrentDirectory();
  std::string cwdRest;
  const char cwdDrive = DriveOf(cwd, &cwdRest);
  auto onCurrentDrive = [&] {
    base = cwd;
    floor = DriveHost(cwdDrive);
  };
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    const char letter = static_cast<char>(rest[0] & ~0x20);
    rest.remove_prefix(2);
    if ((rest.empty() || !IsSeparator(rest[0])) && cwdDrive == letter) {
      onCurrentDrive();  // "C:x" is relative to the current folder when that is on C:
    } else {
      base = floor = DriveHost(letter);
    }
  } else if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
    base = floor = Root() + "/unc";  // network names have no host meaning; keep them inside the root
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    base = floor = DriveHost(cwdDrive);
  } else {
    onCurrentDrive();
  }

  // Components, with "." and ".." applied lexically (never above the drive's folder).
  const std::size_t floorCount = SplitHost(floor).size();
  std::vector<std::string> parts = SplitHost(base);
  std::vector<bool> given(parts.size(), false);  // components spelled by the caller
  for (std::string& part : Split(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      if (parts.size() > floorCount) {
        parts.pop_back();
        given.pop_back();
      }
      continue;
    }
    parts.push_back(std::move(part));
    given.push_back(true);
  }
  std::string host;
  bool resolving = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string name = parts[i];
    if (resolving && given[i]) {
      std::string found = FindEntry(host, parts[i]);
      if (found.empty()) {
        resolving = false;
      } else {
        name = found;
      }
    }
    host += "/" + name;
  }
  return host.empty() ? "/" : host;
}

std::string ToWindows(std::string_view hostPath) {
  std::string path(hostPath);
  if (path.empty() || path.front() != '/') path = CurrentDirectory() + "/" + path;
  std::vector<std::string> parts;
  for (std::string& part : SplitHost(path)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::string normal;
  for (const std::string& part : parts) normal += "/" + part;
  if (normal.empty()) normal = "/";
  std::string rest;
  char letter = DriveOf(normal, &rest);
  std::string out(1, letter);
  out += ':';
  if (rest.empty()) return out + "\\";
  for (char c : rest) out += c == '/' ? '\\' : c;
  return out;
}

std::string_view FileName(std::string_view windowsPath) {
  std::size_t cut = std::string_view::npos;
  for (char sep : {'\\', '/', ':'}) {
    std::size_t p = sjis::FindLast(windowsPath, sep);
    if (p != std::string_view::npos && (cut == std::string_view::npos || p > cut)) cut = p;
  }
  return cut == std::string_view::npos ? windowsPath : windowsPath.substr(cut + 1);
}

std::string_view Directory(std::string_view windowsPath) {
  std::size_t cut = std::string_view::npos;
  for (char sep : {'\\', '/'}) {
    std::size_t p = sjis::FindLast(windowsPath, sep);
    if (p != std::string_view::npos && (cut == std::string_view::npos || p > cut)) cut = p;
  }
  if (cut == std::string_view::npos) {
    // "C:x" -> "C:"; a bare name has no directory.
    std::size_t colon = sjis::FindLast(windowsPath, ':');
    return colon == std::string_view::npos ? std::string_view() : windowsPath.substr(0, colon + 1);
  }
  return windowsPath.substr(0, cut);
}

std::string Join(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty()) return std::string(name);
  std::size_t last = sjis::FindLast(out, '\\');
  bool endsWithSep = (last != std::string::npos && last + 1 == out.size()) || out.back() == '/';
  if (!endsWithSep) out += '\\';
  while (!name.empty() && IsSeparator(name.front())) name.remove_prefix(1);
  return out + std::string(name);
}

}  // namespace hako::paths
