// The group manager's command server: the Program Manager command language parsed strictly, the
// groups and their items, the active group, and the answers to requests. The progman program and the
// in-process server of headless runs both serve through this class.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hako::progman {

struct Item {
  std::string name;
  std::string command;   // Windows command line
  std::string iconPath;  // empty: none
  int iconIndex = 0;
  bool hasPosition = false;
  int x = 0;
  int y = 0;
  std::string folder;  // default folder, empty: none
  unsigned hotKey = 0;
  int minimize = 0;
};

struct Group {
  std::string name;
  std::vector<Item> items;
};

// One bracketed command: its name and its arguments as written (quotes removed).
struct Command {
  std::string name;
  std::vector<std::string> arguments;
};
// Splits an execute text into its commands: "[Name(arg,...)]" one after another, nothing between.
// An argument is either between double quotes (holding no quote and no bracket) or bare (holding no
// quote, bracket, parenthesis or comma); control bytes are refused everywhere. Shift-JIS aware: a
// trail byte is never taken for a bracket. nullopt for any text that does not follow this.
std::optional<std::vector<Command>> ParseCommands(std::string_view text);

class Server {
 public:
  // Loads the groups kept under the Windows folder.
  Server();

  // Runs the commands of an execute text in order; false at the first one that fails (the ones
  // before it stay done) or when the text does not parse.
  bool Execute(std::string_view text);
  // "GROUPS": the group names, one per line; a group's name: one line per item of nine comma fields
  // ("name","command",folder,icon path,x,y,icon index,hot key,minimise). nullopt for anything else.
  std::optional<std::string> Request(std::string_view item) const;

  bool ExitRequested() const { return exitRequested_; }
  const std::vector<Group>& Groups() const { return groups_; }
  // The active group's name, empty when none.
  std::string ActiveGroup() const;

 private:
  bool Run(const Command& command);
  bool CreateGroup(const std::vector<std::string>& args);
  bool ShowGroup(const std::vector<std::string>& args);
  bool AddItem(const std::vector<std::string>& args);
  bool ReplaceItem(const std::vector<std::string>& args);
  bool DeleteItem(const std::vector<std::string>& args);
  bool DeleteGroup(const std::vector<std::string>& args);
  bool Reload(const std::vector<std::string>& args);
  Group* FindGroup(std::string_view name);
  const Group* FindGroup(std::string_view name) const;
  Group* Active();
  void Activate(std::string_view name);

  std::vector<Group> groups_;  // sorted by name
  std::string active_;
  std::optional<std::size_t> insertAt_;  // where the last ReplaceItem removed an item
  bool exitRequested_ = false;
};

}  // namespace hako::progman
