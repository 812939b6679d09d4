#include "web/workshop_level.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "levels/level_loader.h"

namespace kliv::workshop {
namespace fs = std::filesystem;

void prepareRoot() {
  if (fs::exists(fs::path(kRoot) / "DAT")) return;
  fs::create_directories(kRoot);
  fs::copy("/data", kRoot, fs::copy_options::recursive);
}

std::string levelFile(int level) {
  return std::string(kRoot) + "/DAT/LEV_" + levelText(static_cast<float>(level)) + ".DAT";
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string json(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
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
