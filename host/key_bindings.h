// Keys the player binds to the game's controls in play, besides the keypad (and the letter
// block): each action reports the scan code the game's steering reads for it. Leave reports Esc
// and buffers Esc's character instead of its own, so a key bound to it is Esc everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "host/keys.h"

namespace kliv {

struct BoundAction {
  const char* setting;  // the settings file's key
  const char* label;    // the options screen's line (code page 437 is made from it)
  uint8_t scan;         // what the bound key reports
};

constexpr std::size_t kBoundActions = 11;
inline constexpr std::array<BoundAction, kBoundActions> kBindable{{
    {"key-up-left", "Taste links oben", 71},
    {"key-up", "Taste oben", 72},
    {"key-up-right", "Taste rechts oben", 73},
    {"key-left", "Taste links", 75},
    {"key-brake", "Taste bremsen", 76},
    {"key-right", "Taste rechts", 77},
    {"key-down-left", "Taste links unten", 79},
    {"key-down", "Taste unten", 80},
    {"key-down-right", "Taste rechts unten", 81},
    {"key-burst", "Taste platzen lassen", 57},
    {"key-leave", "Taste Level verlassen", 1},
}};
constexpr uint8_t kLeaveScan = 1;

// Key names (key table names, "" for none), one for each action of kBindable.
using KeyBindings = std::array<std::string, kBoundActions>;

// The bound keys by their make codes: 0 for none or a name the key table does not know.
std::array<uint8_t, kBoundActions> boundScans(const KeyBindings& bindings);

}  // namespace kliv
