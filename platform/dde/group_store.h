// The group manager's groups on disk: one folder a group under "<Windows folder>\progman", one
// ".desktop" launcher an item, and ".order" listing the item names in order. Every file is written
// through the safe path resolver, to a temporary name and renamed into place.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dde/progman_server.h"

namespace hako::progman::store {

// Whether a name can be a group's (a plain file name).
bool ValidName(std::string_view name);
// Whether a name can be an item's: any name whose launcher file name (below) is a plain file name.
bool ValidItemName(std::string_view name);
// The launcher's file name of an item: the name with the characters a file name cannot hold (and
// '%') written as %XX, and ".desktop" after it. Items such as "Game:Uninstall" are kept so.
std::string ItemFileName(std::string_view name);
// Every group kept on disk, sorted by name (byte order).
std::vector<Group> LoadAll();
// One group from disk; false when its folder does not exist.
bool Load(std::string_view name, Group* group);
// Writes the group's folder, its launchers and its order; removes launchers of items it no longer has.
bool Save(const Group& group);
// Removes the group's launchers, its order and its folder.
bool Remove(std::string_view name);
// The desktop entry of an item, and back (false when it is not one of ours).
std::string FormatEntry(const Item& item);
bool ParseEntry(std::string_view text, Item* item);

}  // namespace hako::progman::store
