// The level checker: what would make a level unplayable or stop the game, found before anyone
// plays it. Errors: a start whose bubble rim is not free, TXT positions outside the text grid,
// pictures that are missing or do not fit the screen, colours outside 0..15, a special number
// outside 0..10, a file the loader cannot read. Warnings: no free path for the bubble from the
// start to the exit (specials may open one in play); deadly colours that a player takes for a
// wall, a fragile wall, free space or, beside it, the exit; wall cells the crates' behaviour
// would push; a ring that passes for the bubble; and, by flying the level (level_play_check.h),
// a start that kills, a clock without room, a recording over the bubble's own blues.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kliv::tools {

struct CheckProblem {
  bool warning = false;
  std::string text;
  std::string textDe;  // the same finding for the workshop page, built from the same values
};

// The instruction pages (levels 100 and up) are shown, never played: no start or exit checks.
constexpr int kFirstInstructionPage = 100;

std::vector<CheckProblem> checkLevelFile(const std::filesystem::path& file);

}  // namespace kliv::tools
