/*
 * Keeps a writable copy of the game's data and turns text into answers for the page. The root has
 * to be prepared before a level or code list is written into it. Code lists are read from the
 * shipped file, so a code written for an earlier draft does not carry over.
 */
#include "web/workshop_level.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "frame/pc/cp437.h"
#include "levels/level_loader.h"
#include "tools/code_source.h"
#include "tools/source_text.h"
#include "tools/tool_files.h"

namespace kliv::workshop {
namespace fs = std::filesystem;

void prepareRoot() {
  // An existing DAT ends the call, so repeated calls keep the drafts; copying again would throw on
  // files already there.
  if (fs::exists(fs::path(kRoot) / "DAT")) return;
  fs::create_directories(kRoot);
  fs::copy("/data", kRoot, fs::copy_options::recursive);
}

std::string levelFile(int level) {
  return std::string(kRoot) + "/DAT/LEV_" + levelText(static_cast<float>(level)) + ".DAT";
}

void writeFile(const std::string& path, std::string_view bytes) {
  // The stream closes on return, so a reader called next finds the whole file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

constexpr const char* kShippedCodes = "/data/DAT/Lev_XXX.DAT";
constexpr const char* kNoCode = "*";  // a code beginning with '*' can never be typed

}  // namespace

void writeCodes(int level, const std::string& code) {
  tools::CodeList list = tools::decompileCodes(tools::readWholeFile(kShippedCodes), kShippedCodes);
  // With 30 shipped codes and level 32, the list grows to 33: entries 30 and 31 stay untypable,
  // and 32 is set below.
  if (static_cast<int>(list.codes.size()) <= level) list.codes.resize(static_cast<std::size_t>(level) + 1, kNoCode);
  std::string quoted = "\"";
  for (char c : code) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  try {
    list.codes[static_cast<std::size_t>(level)] =
        tools::parseCodeSource("last_level = 0\n0 = " + quoted + "\"\n", "code").codes.at(0);
  } catch (const tools::SourceError&) {
    list.codes[static_cast<std::size_t>(level)] = kNoCode;
  }
  writeFile(std::string(kRoot) + "/DAT/Lev_XXX.DAT", tools::compileCodes(list, "Lev_XXX.DAT"));
}

int lastShippedLevel() {
  return static_cast<int>(tools::decompileCodes(tools::readWholeFile(kShippedCodes), kShippedCodes).codes.size()) - 1;
}

std::string shippedCode(int level) {
  const tools::CodeList list = tools::decompileCodes(tools::readWholeFile(kShippedCodes), kShippedCodes);
  if (level < 0 || level >= static_cast<int>(list.codes.size())) return "";
  return utf8FromCp437(list.codes[static_cast<std::size_t>(level)]);
}

std::string json(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Unsigned, because a signed char would put UTF-8 bytes such as 0xC3 below 0x20 and escape
    // them.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

const char* answer(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}

}  // namespace kliv::workshop
