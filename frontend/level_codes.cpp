/*
 * Loads the level count and then the codes, one field after another in file order, and closes the
 * slot before handing the table to the state.
 */
#include "frontend/level_codes.h"

#include <string>

#include "frame/datafiles/fields_reader.h"
#include "frame/pc/numbers.h"
#include "frame/pc/transfer.h"
#include "frame/program/program.h"

namespace kliv {

namespace {
constexpr int kSlot = 2;
}

void readLevelCodeFile(Program& p) {
  Pc& pc = p.pc;
  const std::string name = p.state.dataDir + "Lev_XXX.DAT";
  openFile(pc, kSlot, name);
  const float last = readNumberField(pc, kSlot, "the level count");
  // Both limits are tested before the count sizes the table, so a bad count never reaches the
  // allocation.
  if (last < 0) fail(name + ": level count " + std::to_string(roundToInt(last)) + " is below 0");
  if (last > kMaxLastLevel)
    fail(name + ": level count " + std::to_string(roundToInt(last)) + " is above " + std::to_string(kMaxLastLevel));
  p.state.lastLevel = last;
  // The decoded count is a whole number: the encoding adds whole excesses.
  const int n = roundToInt(last);
  // Level 0 has a code too: a count of 30 means 31 entries, 0 to 30.
  std::vector<std::string> codes(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const std::string what = "the code of level " + std::to_string(i);
    codes[i] = readTextField(pc, kSlot, what);
  }
  pc.files.close(kSlot);
  p.state.levelCodes = std::move(codes);
}

}  // namespace kliv
