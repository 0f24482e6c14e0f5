#pragma once

#include <optional>
#include <string_view>

// Repairs a freshly loaded game: unlocks owed to learned skills and to every save, values that older
// versions worked out differently. Some steps run on every load, others only for saves older than the
// version that changed them.
//
// Versions are compared with every "." removed, as whole numbers: "2.30" is 230, "2.3" is 23.

// Whether `version` is at least `minimum`. A version that is not digits and dots counts as "0".
bool VersionNumberIsValid(std::string_view version, std::string_view minimum);

// Nothing counts as "0", which every gated step takes as older than itself.
void ApplyPatches(std::optional<std::string_view> version);
