// How the browser's keys reach the emulated keyboard: a key event's `code` (the physical key's
// position, whatever the layout) names its key in the one key table (key_table.h), as the
// window's key map does for SDL scancodes.
#pragma once

#include <optional>
#include <string_view>

#include "host/keys.h"

namespace kliv {

// The key of a KeyboardEvent.code such as "KeyA", "Numpad7" or "ArrowUp"; nullopt for keys the
// emulated keyboard does not have.
std::optional<KeyInfo> webKeyOf(std::string_view domCode);

}  // namespace kliv
