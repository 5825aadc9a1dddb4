// The group manager's groups on disk, as desktop-entry launchers under the Windows folder.
//
// Values are kept as the programs' own Shift-JIS bytes, so that they read back exactly; the command
// parser admits no line breaks, so one value is one line.
#include "platform/dde/group_store.h"

#include <algorithm>
#include <charconv>

#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"

namespace hako::progman::store {
namespace {

// The folder below the Windows folder that holds one subfolder per group.
constexpr std::string_view kFolder = "progman";
constexpr std::string_view kSuffix = ".desktop";
// The order file's name does not end with ".desktop", so it is never taken for a launcher.
constexpr std::string_view kOrder = ".order";

// "progman\<group>[\<file>]" below the Windows folder.
safepath::Target Resolve(std::string_view group, std::string_view file = {}) {
  // Built with backslashes and resolved by safepath; callers must check ok() before writing.
  std::string relative = std::string(kFolder) + "\\" + std::string(group);
  if (!file.empty()) relative += "\\" + std::string(file);
  return safepath::Resolve(paths::WindowsDir(), relative);
}

// Unresolved path, used here only for reading and listing; every write goes through Resolve.
std::string GroupPath(std::string_view group) {
  return paths::WindowsDir() + "\\progman\\" + std::string(group);
}

// On a failed read, *ok is false and the text is empty, so a missing ".order" yields no lines.
std::string ReadText(const std::string& windowsPath, bool* ok) {
  auto bytes = files::ReadWholeFile(windowsPath.c_str());
  *ok = bytes.has_value();
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // For example, "x\r\ny\n" gives {"x","y"}: a final newline adds no empty line, while "a\n\nb"
    // keeps the empty middle line.
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// Names of the entries of a folder (without "." and ".."), folders or files.
std::vector<std::string> List(const std::string& windowsFolder, bool folders) {
  std::vector<std::string> names;
  win::WIN32_FIND_DATA data;
  // A missing folder makes FindFirstFile fail, giving an empty list.
  win::HANDLE find = win::FindFirstFile((windowsFolder + "\\*").c_str(), &data);
  if (find == win::INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = data.cFileName;
    // Continue in a do-while jumps to the condition, so FindNextFile still advances.
    if (name == "." || name == "..") continue;
    bool isFolder = (data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder == folders) names.push_back(name);
  } while (win::FindNextFile(find, &data));
  win::FindClose(find);
  return names;
}

bool EndsWithSuffix(std::string_view name) {
  // The name must be longer than the suffix, so ".desktop" alone does not count. The suffix
  // compares without regard to case.
  return name.size() > kSuffix.size() &&
         sjis::EqualNoCase(name.substr(name.size() - kSuffix.size()), kSuffix);
}

bool ParseInt(std::string_view text, int* value) {
  if (text.empty()) return false;
  // No leading '+' or blank is accepted, out-of-range values fail, and the whole text must be
  // consumed, so "12x" is refused.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ValidName(std::string_view name) { return safepath::CheckFileName(name) == safepath::Status::Ok; }

std::string ItemFileName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string file;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // A lead byte and its trail byte are copied together. A trail byte that equals an escaped
    // character therefore stays unescaped. A lead byte at the very end is copied as is.
    if (sjis::IsLead(c) && i + 1 < name.size()) {
      file += name[i];
      file += name[++i];
    } else if (std::string_view("<>:\"/\\|?*%").find(static_cast<char>(c)) != std::string_view::npos) {
      file += '%';
      file += kHex[c >> 4];
      file += kHex[c & 0xF];
    } else {
      file += name[i];
    }
  }
  return file + std::string(kSuffix);
}

bool ValidItemName(std::string_view name) {
  // The empty name is refused explicitly, since ".desktop" alone might pass the file name check.
  return !name.empty() && safepath::CheckFileName(ItemFileName(name)) == safepath::Status::Ok;
}

std::string FormatEntry(const Item& item) {
  // Values are written unescaped, relying on each being one line.
  std::string text = "[Desktop Entry]\nType=Application\n";
  text += "Name=" + item.name + "\n";
  text += "X-Hako-CommandLine=" + item.command + "\n";
  text += "X-Hako-IconPath=" + item.iconPath + "\n";
  text += "X-Hako-IconIndex=" + std::to_string(item.iconIndex) + "\n";
  text +=
      "X-Hako-Position=" + (item.hasPosition ? std::to_string(item.x) + "," + std::to_string(item.y) : "") +
      "\n";
  text += "X-Hako-Folder=" + item.folder + "\n";
  text += "X-Hako-HotKey=" + std::to_string(item.hotKey) + "\n";
  text += "X-Hako-Minimize=" + std::to_string(item.minimize) + "\n";
  return text;
}

bool ParseEntry(std::string_view text, Item* item) {
  std::vector<std::string> lines = Lines(text);
  // The header must be the exact first line after its '\r' is stripped.
  if (lines.empty() || lines[0] != "[Desktop Entry]") return false;
  *item = Item{};
  bool named = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // The key ends at the first '=', so "X-Hako-CommandLine=a=b" keeps the value "a=b". Unknown
    // keys, such as Type, fall through every branch.
    std::string_view key(line.data(), eq);
    std::string_view value(line.data() + eq + 1, line.size() - eq - 1);
    int number = 0;
    if (key == "Name") {
      item->name = value;
      named = true;
    } else if (key == "X-Hako-CommandLine") {
      item->command = value;
    } else if (key == "X-Hako-IconPath") {
      item->iconPath = value;
    } else if (key == "X-Hako-IconIndex" && ParseInt(value, &number)) {
      item->iconIndex = number;
    } else if (key == "X-Hako-Position") {
      std::size_t comma = value.find(',');
      int x = 0, y = 0;
      if (comma != std::string_view::npos && ParseInt(value.substr(0, comma), &x) &&
          ParseInt(value.substr(comma + 1), &y)) {
        item->hasPosition = true;
        item->x = x;
        item->y = y;
      }
    } else if (key == "X-Hako-Folder") {
      item->folder = value;
    } else if (key == "X-Hako-HotKey" && ParseInt(value, &number) && number >= 0) {
      item->hotKey = static_cast<unsigned>(number);
    } else if (key == "X-Hako-Minimize" && ParseInt(value, &number)) {
      item->minimize = number;
    }
  }
  // A Name key is required; a later Name line overrides an earlier one.
  return named && ValidItemName(item->name);
}

bool Load(std::string_view name, Group* group) {
  // The name is validated before it is used to build a path.
  if (!ValidName(name)) return false;
  std::string folder = GroupPath(name);
  if (win::GetFileAttributes(folder.c_str()) == win::INVALID_FILE_ATTRIBUTES) return false;
  group->name = name;
  group->items.clear();
  // Items in the order kept in ".order", then launchers it does not name, by file name.
  std::vector<std::string> files = List(folder, false);
  std::sort(files.begin(), files.end());
  bool ok = false;
  std::vector<std::string> order = Lines(ReadText(folder + "\\" + std::string(kOrder), &ok));
  std::vector<std::string> wanted;
  for (const std::string& itemName : order) {
    // Blank order lines are skipped. Names are mapped to file names to match the listing.
    if (!itemName.empty()) wanted.push_back(ItemFileName(itemName));
  }
  for (const std::string& file : files) {
    // This comparison is by exact bytes, so launchers not named in the order follow in sorted
    // file-name order.
    if (EndsWithSuffix(file) && std::find(wanted.begin(), wanted.end(), file) == wanted.end())
      wanted.push_back(file);
  }
  for (const std::string& file : wanted) {
    bool read = false;
    std::string text = ReadText(folder + "\\" + file, &read);
    Item item;
    // Order entries whose launcher is missing or not ours are skipped here.
    if (!read || !ParseEntry(text, &item)) continue;
    // Duplicate names are compared case-insensitively. The first one wins, so the order file takes
    // precedence over unlisted launchers.
    bool duplicate = std::any_of(group->items.begin(), group->items.end(),
                                 [&](const Item& other) { return sjis::EqualNoCase(other.name, item.name); });
    if (!duplicate) group->items.push_back(std::move(item));
  }
  // True even when there are no items and no order file.
  return true;
}

std::vector<Group> LoadAll() {
  std::vector<Group> groups;
  std::vector<std::string> names = List(paths::WindowsDir() + "\\" + std::string(kFolder), true);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    Group group;
    // Folders whose name is invalid are left out.
    if (Load(name, &group)) groups.push_back(std::move(group));
  }
  return groups;
}

bool Save(const Group& group) {
  safepath::Target folder = Resolve(group.name);
  if (!folder.ok() || safepath::CreateDirectories(folder) != safepath::Status::Ok) return false;
  std::string order;
  for (const Item& item : group.items) {
    safepath::Target target = Resolve(group.name, ItemFileName(item.name));
    if (!target.ok()) return false;
    std::string text = FormatEntry(item);
    // A failure returns at once. Launchers already written stay on disk, and the order is not
    // rewritten.
    if (safepath::WriteFile(target, text.data(), text.size()) != safepath::Status::Ok) return false;
    // The order records item names, not file names; Load maps them back through ItemFileName.
    order += item.name + "\n";
  }
  safepath::Target orderFile = Resolve(group.name, kOrder);
  if (!orderFile.ok() || safepath::WriteFile(orderFile, order.data(), order.size()) != safepath::Status::Ok)
    return false;
  // Stale launchers are removed only after everything is written. The comparison ignores case.
  for (const std::string& file : List(GroupPath(group.name), false)) {
    if (!EndsWithSuffix(file)) continue;
    bool kept = std::any_of(group.items.begin(), group.items.end(), [&](const Item& item) {
      return sjis::EqualNoCase(ItemFileName(item.name), file);
    });
    if (!kept) {
      safepath::Target stale = Resolve(group.name, file);
      if (!stale.ok() || safepath::RemoveFile(stale) != safepath::Status::Ok) return false;
    }
  }
  return true;
}

bool Remove(std::string_view name) {
  safepath::Target folder = Resolve(name);
  if (!folder.ok()) return false;
  // Only files are listed. A subfolder left inside makes RemoveDirectory fail and the result
  // false.
  for (const std::string& file : List(GroupPath(name), false)) {
    safepath::Target target = Resolve(name, file);
    if (!target.ok() || safepath::RemoveFile(target) != safepath::Status::Ok) return false;
  }
  return win::RemoveDirectory(folder.windowsPath.c_str()) != 0;
}

}  // namespace hako::progman::store
