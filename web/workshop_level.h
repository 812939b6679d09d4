// What the workshop's two modules share: the data root the draft level is flown on, and the
// answers they hand the page's script as JSON texts.
#pragma once

#include <string>
#include <string_view>

namespace kliv::workshop {

// The game's data (packed at /data) copied into a root of its own, where the draft level is
// written as DAT/LEV_nnn.DAT: the game's files stay as they were shipped.
constexpr const char* kRoot = "/ws";
void prepareRoot();
std::string levelFile(int level);  // /ws/DAT/LEV_nnn.DAT
void writeFile(const std::string& path, std::string_view bytes);
// The root's level-code list: the shipped one, lengthened with codes no one can type as far as
// level, and code (UTF-8; one the list cannot hold counts as none) as level's own.
void writeCodes(int level, const std::string& code);
// The last level of the shipped code list, and a shipped level's code (UTF-8; "" beyond it).
int lastShippedLevel();
std::string shippedCode(int level);

// A JSON string literal of text (UTF-8).
std::string json(std::string_view text);

// The text an export returns; it stays valid until the next export that answers.
const char* answer(std::string text);

}  // namespace kliv::workshop
