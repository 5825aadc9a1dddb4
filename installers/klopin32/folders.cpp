// klopin32's install folder: backslash helpers, the acceptance test of a typed folder, its free space
// and its creation level by level through the safe path resolver.
#include "installers/klopin32/klopin_app.h"
#include "platform/core/files.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"

namespace klopin32 {

namespace {

// The path ends with a backslash only when the last one hako::sjis::FindLast finds sits at the
// final index; an empty path is false.
bool EndsWithBackslash(std::string_view path) {
  return !path.empty() && hako::sjis::FindLast(path, '\\') == path.size() - 1;
}

}  // namespace

void AddBackslash(std::string& path) {
  if (!EndsWithBackslash(path)) path += '\\';
}

void RemoveBackslash(std::string& path) {
  // The length test keeps a drive root whole: "C:\" (3 characters) is left as is, while "C:\a\"
  // becomes "C:\a".
  if (path.size() > 3 && EndsWithBackslash(path)) path.pop_back();
}

bool IsNetworkPath(std::string_view path) { return path.size() >= 2 && path[0] == '\\' && path[1] == '\\'; }

std::string VolumeRoot(std::string_view path) {
  if (IsNetworkPath(path)) {
    const std::vector<std::string> parts = hako::safepath::SplitComponents(path);
    if (parts.size() < 2) return {};
    // The root is the share's first two components with backslashes around them, as in
    // "\\srv\share\".
    return "\\\\" + parts[0] + "\\" + parts[1] + "\\";
  }
  // A drive path keeps its letter and colon, so "D:\x" gives "D:\"; anything else gives an empty
  // root.
  if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2)) + "\\";
  return {};
}

bool IsAcceptableFolder(std::string_view folder) {
  // Only the colon is checked, so "C:x" passes as well as "C:\x".
  return IsNetworkPath(folder) || (folder.size() >= 3 && folder[1] == ':');
}

std::uint32_t FreeKbOf(std::uint32_t bytesPerSector, std::uint32_t sectorsPerCluster,
                       std::uint32_t freeClusters) {
  // Bytes per cluster are divided by 256 and the product by 4, dividing by 1024 in two steps: 512
  // × 8 / 256 = 16, and 16 × 1000 / 4 = 4000 KB.
  return (bytesPerSector * sectorsPerCluster) / 256u * freeClusters / 4u;
}

std::uint32_t GetFreeKb(std::string_view path) {
  std::string root;
  if (IsNetworkPath(path))
    root = std::string(path);
  else if (path.size() >= 2 && path[1] == ':')
    root = std::string(path.substr(0, 3));
  else
    root = std::string(path);
  win::DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!win::GetDiskFreeSpace(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                             &totalClusters))
    return kUnknownFreeKb;
  return FreeKbOf(bytesPerSector, sectorsPerCluster, freeClusters);
}

int CreateInstallFolder() {
  std::string folder = App().installFolder;
  AddBackslash(folder);
  const std::string root = VolumeRoot(folder);
  // A folder with neither a drive nor a share root fails with 1 before anything is created.
  if (root.empty()) return 1;
  const hako::safepath::Target target = hako::safepath::Resolve(root, folder);
  if (!target.ok()) return 1;
  // Returns 0 when every level exists or was made, and 1 on any failure.
  return hako::safepath::CreateDirectories(target) == hako::safepath::Status::Ok ? 0 : 1;
}

}  // namespace klopin32
