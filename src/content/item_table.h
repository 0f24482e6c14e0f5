#pragma once

#include <string>
#include <vector>

class ContentRegistry;

// The game's own items: what kind each is, what it is worth and restores, what it is made of, what
// using it does, what it places, whether its recipe starts locked and how hard it hits. This is the
// registry's first table; the gear categories and the structures read it.
void BuildItems(ContentRegistry& registry);

// Gives every record of the game's items in `registry` the use that the item table names for it, as
// far as its script is registered; a registry of a few items (a test's) takes them the same way.
void AssignUseScripts(ContentRegistry& registry);

// The lower-case internal names by item id, which the console completes item names from.
std::vector<std::string> ItemNames();

// The members of `Item` as mods and scripts write them (`Item.IronOre`), by id, for the game's fixed
// range; the shared-chest scroll has no member.
const std::vector<std::string>& ItemMemberNames();
