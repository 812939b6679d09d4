// The level loader drawing into an emulated PC: any level file (with a small valid picture
// beside it) ends loaded or in a failure naming the level file, never out of bounds.
#include <cstddef>
#include <cstdint>

#include "frame/pc/transfer.h"
#include "frame/program.h"
#include "levels/level_loader.h"
#include "levels/picture.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace kliv;
  const auto& root = fuzz::dataRoot();
  static const bool pictureWritten = [&root] {
    kliv::Block b;
    b.width = 12, b.height = 5;
    for (int i = 0; i < 60; ++i) b.pixels.push_back(static_cast<uint8_t>(i % 16));
    const std::vector<uint8_t> image = encodePictureImage(b);
    fuzz::writeFile(root / "PICS" / "DOT.FS9", encodePictureSize(b.width, b.height));
    fuzz::writeFile(root / "PICS" / "DOT.BS9", std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    return true;
  }();
  (void)pictureWritten;
  fuzz::writeFile(root / "DAT" / "LEV_000.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
  Program p;
  p.pc.files.root = root;
  p.pc.setMode(DisplayMode::High640x480);
  p.state.currentLevel = 0;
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
