// How the physical keys of the window's keyboard reach the emulated one: each SDL scancode names
// its key in the one key table (key_table.h). Keys are named by their position (SDL scancodes,
// the USB HID usage numbers), so the codes match the keyboard layout a PC would have reported.
#pragma once

#include <optional>

#include "host/keys.h"

namespace kliv {

// The key at an SDL scancode; nullopt for keys the emulated keyboard does not have.
std::optional<KeyInfo> windowKeyOf(int sdlScancode);

}  // namespace kliv
