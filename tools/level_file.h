// A level file loaded by the real level loader into a kliv program in the 640 x 480 mode, for
// the tools that render and check levels. The data root is the directory that holds the level
// file's directory, so pictures are found as the game finds them.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frame/program/program.h"

namespace kliv::tools {

struct LevelFileLocation {
  std::filesystem::path root;  // data root
  std::string dataDir;         // "DAT\": the level file's directory, as a DOS prefix
  int level = 0;               // from the file name LEV_nnn.DAT
};

// Where the loader must look to open this file: the name must be LEV_nnn.DAT (any letter case)
// with nnn as the loader writes level numbers (005, 100, 1234).
std::optional<LevelFileLocation> locateLevelFile(const std::filesystem::path& file, std::string& error);

struct LoadedLevel {
  std::unique_ptr<Program> program;  // the screen and the state as the loader left them
  int beeps = 0;                     // bells rung while loading: pictures that did not fit
  std::string failure;               // the loader's run-time failure; empty if it finished
};

LoadedLevel loadLevelFile(const LevelFileLocation& where);

}  // namespace kliv::tools
