// The level-code file: any contents end in a filled table or a failure naming the file.
#include <cstddef>
#include <cstdint>

#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "frontend/level_codes.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace kliv;
  // One fresh Program assigned over the last one: the same start every time, without the cost
  // of building a Program per execution.
  static const Program prepared = [] {
    Program q;
    q.pc.files.root = fuzz::dataRoot();
    return q;
  }();
  static Program p;
  p = prepared;
  fuzz::writeFile(fuzz::dataRoot() / "DAT" / "Lev_XXX.DAT", fuzz::chars(data, size));
  try {
    readLevelCodeFile(p);
    fuzz::require(p.state.lastLevel >= 0 && p.state.lastLevel <= kMaxLastLevel, "count within its limits");
    fuzz::require(p.state.levelCodes.size() == static_cast<std::size_t>(p.state.lastLevel) + 1, "N + 1 codes");
  } catch (const RuntimeFailure& f) {
    fuzz::require(f.cause.find("Lev_XXX.DAT") != std::string::npos, "the failure names the file");
  }
  return 0;
}
