// The group manager's command server: strict parsing of the execute texts and the group commands.
#include "platform/dde/progman_server.h"

#include <algorithm>
#include <charconv>

#include "platform/core/paths.h"
#include "platform/core/sjis.h"
#include "platform/dde/group_store.h"

namespace hako::progman {
namespace {

// Control bytes are 0x00 to 0x1F and DEL.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Reads one argument at `pos`; stops before the ',' or ')' that ends it.
bool ParseArgument(std::string_view text, std::size_t* pos, std::string* out) {
  std::size_t i = *pos;
  out->clear();
  // Quoted argument: everything up to the closing quote, which is consumed; a quote never closed
  // fails.
  if (i < text.size() && text[i] == '"') {
    ++i;
    for (;;) {
      if (i >= text.size()) return false;
      unsigned char c = static_cast<unsigned char>(text[i]);
      // A lead byte carries its trail byte with it, checked only for being a control byte, so a
      // trail byte equal to ']' (0x5D) stays part of the argument instead of ending it.
      if (sjis::IsLead(c)) {
        if (i + 1 >= text.size() || IsControl(static_cast<unsigned char>(text[i + 1]))) return false;
        out->append(text.substr(i, 2));
        i += 2;
        continue;
      }
      if (c == '"') break;
      if (c == '[' || c == ']' || IsControl(c)) return false;
      out->push_back(static_cast<char>(c));
      ++i;
    }
    *pos = i + 1;
    return true;
  }
  // Bare argument: stops before ',' or ')' and leaves it for ParseCommands; it may be empty, so
  // "(,x)" gives "" and "x". Reaching the end of the text also returns true, and the caller then
  // refuses the text.
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (sjis::IsLead(c)) {
      if (i + 1 >= text.size() || IsControl(static_cast<unsigned char>(text[i + 1]))) return false;
      out->append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == ',' || c == ')') break;
    if (c == '"' || c == '[' || c == ']' || c == '(' || IsControl(c)) return false;
    out->push_back(static_cast<char>(c));
    ++i;
  }
  *pos = i;
  return true;
}

bool ParseNumber(std::string_view text, int* value) {
  // Up to ten characters, and from_chars reports values out of int range, so "2147483647" parses,
  // "9999999999" fails, and "-2147483648" (eleven characters) is refused; a leading '+' is refused
  // by from_chars, while "-5" is accepted.
  if (text.empty() || text.size() > 10) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  // The whole text must be the number: for "12x", from_chars stops at 'x' and the check fails.
  return ec == std::errc() && end == text.data() + text.size();
}

// An argument that is a number, or `fallback` when empty.
bool NumberOr(const std::vector<std::string>& args, std::size_t index, int fallback, int* value) {
  // A missing or empty argument takes the fallback, so in "AddItem(cmd,name,,)" the icon index is
  // 0.
  if (index >= args.size() || args[index].empty()) {
    *value = fallback;
    return true;
  }
  return ParseNumber(args[index], value);
}

// The program's file name without folder and extension, the name of an item added without one.
std::string NameFromCommand(std::string_view command) {
  // The text before the first blank is taken as the program; the extension is cut at the last dot,
  // so a file name "Tool.exe" gives "Tool", and one without a dot is kept whole.
  std::size_t blank = command.find(' ');
  std::string_view program = command.substr(0, blank);
  std::string_view name = paths::FileName(program);
  std::size_t dot = sjis::FindLast(name, '.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace

std::optional<std::vector<Command>> ParseCommands(std::string_view text) {
  std::vector<Command> commands;
  std::size_t i = 0;
  // An empty text is refused, not taken as zero commands.
  if (text.empty()) return std::nullopt;
  while (i < text.size()) {
    // Each command must start exactly where the previous one ended; blanks or any other bytes
    // between commands refuse the whole text.
    if (text[i] != '[') return std::nullopt;
    ++i;
    Command command;
    // A command name is ASCII letters only, so the byte after it must be '(' or ']'.
    while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) {
      command.name.push_back(text[i++]);
    }
    if (command.name.empty() || i >= text.size()) return std::nullopt;
    // Parentheses are optional: "[Reload]" and "[Reload()]" both have no arguments, while
    // "[Reload(,)]" has two empty ones.
    if (text[i] == '(') {
      ++i;
      if (i < text.size() && text[i] == ')') {
        ++i;
      } else {
        for (;;) {
          std::string argument;
          if (!ParseArgument(text, &i, &argument)) return std::nullopt;
          command.arguments.push_back(std::move(argument));
          // Text ending right after an argument, with no ')' or ',', refuses the whole text.
          if (i >= text.size()) return std::nullopt;
          if (text[i] == ')') {
            ++i;
            break;
          }
          // Only a comma may follow an argument: text after a closing quote is no argument of its own.
          if (text[i] != ',') return std::nullopt;
          ++i;
        }
      }
    }
    // Each command must close with ']' right after its name or its ')'.
    if (i >= text.size() || text[i] != ']') return std::nullopt;
    ++i;
    commands.push_back(std::move(command));
  }
  return commands;
}

// The groups are read once here; afterwards each command writes its own changes to the store.
Server::Server() : groups_(store::LoadAll()) {}

// Commands run in order and stop at the first failure; changes made by earlier ones are not
// undone.
bool Server::Execute(std::string_view text) {
  auto commands = ParseCommands(text);
  if (!commands) return false;
  for (const Command& command : *commands) {
    if (!Run(command)) return false;
  }
  return true;
}

// Command names match case-insensitively; an unknown name fails and so stops Execute.
bool Server::Run(const Command& command) {
  const std::string& name = command.name;
  const auto& args = command.arguments;
  if (sjis::EqualNoCase(name, "CreateGroup")) return CreateGroup(args);
  if (sjis::EqualNoCase(name, "ShowGroup")) return ShowGroup(args);
  if (sjis::EqualNoCase(name, "AddItem")) return AddItem(args);
  if (sjis::EqualNoCase(name, "ReplaceItem")) return ReplaceItem(args);
  if (sjis::EqualNoCase(name, "DeleteItem")) return DeleteItem(args);
  if (sjis::EqualNoCase(name, "DeleteGroup")) return DeleteGroup(args);
  if (sjis::EqualNoCase(name, "Reload")) return Reload(args);
  if (sjis::EqualNoCase(name, "ExitProgman")) {
    int unused = 0;
    // At most one argument, which must be empty or a number; its value is not used. Only the flag
    // is set, and the program serving the text ends when it sees it.
    if (args.size() > 1 || !NumberOr(args, 0, 0, &unused)) return false;
    exitRequested_ = true;
    return true;
  }
  return false;
}

Group* Server::FindGroup(std::string_view name) {
  auto it = std::find_if(groups_.begin(), groups_.end(),
                         [&](const Group& g) { return sjis::EqualNoCase(g.name, name); });
  return it == groups_.end() ? nullptr : &*it;
}

const Group* Server::FindGroup(std::string_view name) const {
  // The const lookup reuses the non-const one; the search itself changes nothing.
  return const_cast<Server*>(this)->FindGroup(name);
}

Group* Server::Active() { return active_.empty() ? nullptr : FindGroup(active_); }

std::string Server::ActiveGroup() const { return active_; }

// Any change of active group forgets a pending ReplaceItem position, so an AddItem after a
// ShowGroup appends at the end.
void Server::Activate(std::string_view name) {
  active_ = name;
  insertAt_.reset();
}

bool Server::CreateGroup(const std::vector<std::string>& args) {
  // A second argument is accepted but not used.
  if (args.empty() || args.size() > 2 || !store::ValidName(args[0])) return false;
  // An existing group, matched case-insensitively, is only activated under its stored spelling;
  // nothing is saved.
  if (Group* existing = FindGroup(args[0])) {
    Activate(existing->name);
    return true;
  }
  Group group{args[0], {}};
  // Saved before it joins groups_, so a failed write leaves the list unchanged and the command
  // fails.
  if (!store::Save(group)) return false;
  // lower_bound on a byte-wise name comparison keeps groups_ sorted.
  auto at = std::lower_bound(groups_.begin(), groups_.end(), group.name,
                             [](const Group& g, const std::string& n) { return g.name < n; });
  groups_.insert(at, std::move(group));
  Activate(args[0]);
  return true;
}

bool Server::ShowGroup(const std::vector<std::string>& args) {
  int show = 0;
  // The show number must parse, but only activating the group comes of it.
  if (args.size() != 2 || !ParseNumber(args[1], &show)) return false;
  Group* group = FindGroup(args[0]);
  if (!group) return false;
  Activate(group->name);
  return true;
}

bool Server::AddItem(const std::vector<std::string>& args) {
  Group* group = Active();
  // An item needs an active group, a non-empty command and at most nine arguments.
  if (!group || args.empty() || args.size() > 9 || args[0].empty()) return false;
  Item item;
  item.command = args[0];
  // An empty or missing name is made from the command, and that name must still pass
  // ValidItemName.
  item.name = args.size() > 1 && !args[1].empty() ? args[1] : NameFromCommand(args[0]);
  if (!store::ValidItemName(item.name)) return false;
  if (args.size() > 2) item.iconPath = args[2];
  if (!NumberOr(args, 3, 0, &item.iconIndex)) return false;
  bool xGiven = args.size() > 4 && !args[4].empty();
  bool yGiven = args.size() > 5 && !args[5].empty();
  // The position takes both x and y or neither; only one of them given fails.
  if (xGiven != yGiven) return false;
  if (xGiven) {
    if (!ParseNumber(args[4], &item.x) || !ParseNumber(args[5], &item.y)) return false;
    item.hasPosition = true;
  }
  if (args.size() > 6) item.folder = args[6];
  int hotKey = 0;
  // A negative hot key is refused before it is cast to unsigned.
  if (!NumberOr(args, 7, 0, &hotKey) || hotKey < 0) return false;
  item.hotKey = static_cast<unsigned>(hotKey);
  if (!NumberOr(args, 8, 0, &item.minimize)) return false;

  // Changes are made on a copy that replaces the group only after Save succeeds, so a failed write
  // keeps both memory and insertAt_ as they were.
  Group changed = *group;
  // A pending ReplaceItem position is used, clamped to the item count; without one the item goes
  // last. Example: after ReplaceItem removed index 1 of three items, the new item goes in at 1,
  // between the two left.
  std::size_t at = std::min(insertAt_.value_or(changed.items.size()), changed.items.size());
  // A group holds one item of a name (its launcher file is named after it): an item of the same name
  // is replaced where it stands.
  auto same = std::find_if(changed.items.begin(), changed.items.end(),
                           [&](const Item& other) { return sjis::EqualNoCase(other.name, item.name); });
  // An item whose name matches keeps its place, and the remembered position is not used.
  if (same != changed.items.end()) {
    *same = std::move(item);
  } else {
    changed.items.insert(changed.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  }
  if (!store::Save(changed)) return false;
  *group = std::move(changed);
  // The position serves one AddItem only.
  insertAt_.reset();
  return true;
}

bool Server::ReplaceItem(const std::vector<std::string>& args) {
  Group* group = Active();
  // Exactly one argument, the item's name, matched case-insensitively in the active group.
  if (!group || args.size() != 1) return false;
  auto it = std::find_if(group->items.begin(), group->items.end(),
                         [&](const Item& item) { return sjis::EqualNoCase(item.name, args[0]); });
  if (it == group->items.end()) return false;
  Group changed = *group;
  // The index is taken from the group itself, and it is the same in the copy made just before.
  std::size_t at = static_cast<std::size_t>(it - group->items.begin());
  changed.items.erase(changed.items.begin() + static_cast<std::ptrdiff_t>(at));
  if (!store::Save(changed)) return false;
  *group = std::move(changed);
  // Remembered only after a successful save, for the next AddItem in this group.
  insertAt_ = at;
  return true;
}

bool Server::DeleteItem(const std::vector<std::string>& args) {
  // Removes as ReplaceItem does, then forgets the position, so a following AddItem appends.
  if (!ReplaceItem(args)) return false;
  insertAt_.reset();
  return true;
}

bool Server::DeleteGroup(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) return false;
  Group* group = FindGroup(args[0]);
  // The group's file is removed first; if that fails the group stays in memory too.
  if (!group || !store::Remove(group->name)) return false;
  if (sjis::EqualNoCase(active_, group->name)) Activate("");
  // The pointer is turned into an index into groups_ for the erase; it is not used after it.
  groups_.erase(groups_.begin() + (group - groups_.data()));
  return true;
}

bool Server::Reload(const std::vector<std::string>& args) {
  if (args.size() > 1) return false;
  // With no name, everything is reloaded; the active group is kept only if a group of that name
  // still exists, and any pending position is dropped.
  if (args.empty() || args[0].empty()) {
    groups_ = store::LoadAll();
    if (!FindGroup(active_)) Activate("");
    insertAt_.reset();
    return true;
  }
  Group loaded;
  // A single group that cannot be loaded fails, and the list stays as it was.
  if (!store::Load(args[0], &loaded)) return false;
  if (Group* group = FindGroup(args[0])) {
    *group = std::move(loaded);
  } else {
    auto at = std::lower_bound(groups_.begin(), groups_.end(), loaded.name,
                               [](const Group& g, const std::string& n) { return g.name < n; });
    groups_.insert(at, std::move(loaded));
  }
  insertAt_.reset();
  return true;
}

std::optional<std::string> Server::Request(std::string_view item) const {
  std::string answer;
  // The keyword is matched case-insensitively and checked before any group name.
  if (sjis::EqualNoCase(item, "GROUPS")) {
    for (const Group& group : groups_) answer += group.name + "\r\n";
    return answer;
  }
  const Group* group = FindGroup(item);
  if (!group) return std::nullopt;
  for (const Item& i : group->items) {
    // Name and command are quoted; folder and icon path follow bare.
    answer += "\"" + i.name + "\",\"" + i.command + "\"," + i.folder + "," + i.iconPath + ",";
    // Without a position both x and y are empty: an item "Tool" with command "tool.exe" and
    // everything else unset gives "Tool","tool.exe",,,,,0,0,0 with the two names in quotes.
    answer += i.hasPosition ? std::to_string(i.x) + "," + std::to_string(i.y) : std::string(",");
    answer += "," + std::to_string(i.iconIndex) + "," + std::to_string(i.hotKey) + "," +
              std::to_string(i.minimize) + "\r\n";
  }
  return answer;
}

}  // namespace hako::progman
