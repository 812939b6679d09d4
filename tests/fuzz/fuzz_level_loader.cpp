// The level loader drawing into an emulated PC: any level file (with small valid pictures beside
// it) ends loaded or in a failure naming the level file, never out of bounds.
//
// Every execution starts from one prepared Program, assigned over the one of the last execution:
// the same fresh machine each time (so coverage does not depend on what ran before), without
// building a Program and its screen memory anew.
#include <cstddef>
#include <cstdint>

#include "frame/pc/draw_work.h"
#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "levels/level_loader.h"
#include "levels/picture.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace kliv;

// A 12 x 5 picture of all sixteen colours, under its own name and under the name the shipped
// levels use, so that the shipped levels, the seeds, load to their end.
void writePictures(const std::filesystem::path& root) {
  Block b;
  b.width = 12, b.height = 5;
  for (int i = 0; i < 60; ++i) b.pixels.push_back(static_cast<uint8_t>(i % 16));
  const std::vector<uint8_t> image = encodePictureImage(b);
  for (const char* name : {"DOT", "TESTBILD"}) {
    fuzz::writeFile(root / "PICS" / (std::string(name) + ".FS9"), encodePictureSize(b.width, b.height));
    fuzz::writeFile(root / "PICS" / (std::string(name) + ".BS9"), fuzz::chars(image.data(), image.size()));
  }
}

const Program& prepared() {
  static const Program p = [] {
    writePictures(fuzz::dataRoot());
    Program q;
    q.pc.files.root = fuzz::dataRoot();
    q.pc.setMode(DisplayMode::High640x480);
    q.state.currentLevel = 0;
    return q;
  }();
  return p;
}

}  // namespace

// The fill tests one input may ask for: about a ninth of a full-screen fill's. Under the sanitizers
// a screen's fill costs a millisecond, and the fuzzer soon favours inputs of many of them; every
// record is still read and drawn, only a fill stops early once they are used up.
constexpr uint64_t kFillTestsPerInput = 100'000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static Program p;
  p = prepared();
  draw::drawWork().fillTestsLeft = kFillTestsPerInput;
  fuzz::writeFile(fuzz::dataRoot() / "DAT" / "LEV_000.DAT", fuzz::chars(data, size));
  try {
    loadLevel(p);
    fuzz::require(p.state.sizeFactor >= 0 || p.state.sizeFactor != p.state.sizeFactor, "size made positive");
    fuzz::require(p.state.firstPass == 0, "first-pass flag cleared");
  } catch (const RuntimeFailure& f) {
    fuzz::require(f.cause.rfind("DAT\\LEV_000.DAT: ", 0) == 0, "the failure names the level file");
  }
  fuzz::require(!p.pc.files.isOpen(1) && !p.pc.files.isOpen(2), "no file left open");
  return 0;
}
