// The level-code file: the highest level number N and the access codes of levels 0..N.
#pragma once

namespace kliv {

struct Program;

// The highest level number the code file may give. Level files are named LEV_<number>.DAT, and
// a DOS name holds at most eight characters, so LEV_9999 is the last one that can exist; a larger
// count can only come from a damaged file, and the table it asks for is never allocated.
constexpr int kMaxLastLevel = 9999;  // a limit of ours (docs/departures.md)

// Reads dataDir + "Lev_XXX.DAT" through file slot 2 into state.lastLevel and state.levelCodes.
// A missing file, a count below 0 or above kMaxLastLevel, fewer than N + 2 fields or a code with
// a character above the text constant is a RuntimeFailure naming the file.
void readLevelCodeFile(Program& p);

}  // namespace kliv
