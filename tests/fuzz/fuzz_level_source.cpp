// The level source compiler of kliv-level: any source text compiles or is refused with an error
// naming the file and line. A compiled level decompiles to the same level, and its canonical
// source compiles to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tools/level_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace kliv::tools;
  std::string compiled;
  Level level;
  try {
    level = parseLevelSource(kliv::fuzz::chars(data, size), "fuzz.lvl");
    compiled = compileLevel(level, "fuzz.lvl");
  } catch (const SourceError& e) {
    kliv::fuzz::require(std::string(e.what()).rfind("fuzz.lvl:", 0) == 0, "the error names the file");
    return 0;
  }
  const std::string canonical = printLevelSource(level);
  const Level back = decompileLevel(compiled, "fuzz.DAT");
  kliv::fuzz::require(printLevelSource(back) == canonical, "the compiled file decompiles to the same level");
  kliv::fuzz::require(compileLevel(back, "fuzz.DAT") == compiled, "the decompiled level compiles to the same bytes");
  kliv::fuzz::require(compileLevel(parseLevelSource(canonical, "canonical"), "canonical") == compiled,
                      "the canonical source means the same");
  return 0;
}
