// kliv-render: a level file drawn by the level loader, written as a PNG in the game palette.
#include <iostream>
#include <string>
#include <vector>

#include "tools/level_file.h"
#include "tools/screen_image.h"

namespace {

constexpr const char* kUsage = R"(Usage: kliv-render LEV_nnn.DAT [-o OUT.png] [--hash]
Loads the level file with the game's level loader on a 640 x 480 screen and writes the screen
as an indexed PNG in the game's default palette. Pictures are found through the data root: the
directory that holds the level file's directory (data/DAT/LEV_000.DAT -> data/PICS/...).

Options:
  -o FILE      the PNG to write
  --hash       print "fnv1a64 <16 hex digits>", a hash of the width, height and pixel indices
  --help       show this text
)";

int usageError(const std::string& what) {
  std::cerr << "kliv-render: " << what << "\nTry 'kliv-render --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kliv::tools;
  std::string out;
  bool hash = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--hash") {
      hash = true;
    } else if (a == "-o") {
      if (++i >= argc) return usageError("-o needs a file name");
      out = argv[i];
    } else if (a.starts_with("-") && a.size() > 1) {
      return usageError("unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 1) return usageError("expected one level file");
  if (out.empty() && !hash) return usageError("nothing to do: give -o OUT.png and/or --hash");
  std::string error;
  std::optional<LevelFileLocation> where = locateLevelFile(files[0], error);
  if (!where) {
    std::cerr << "kliv-render: " << error << "\n";
    return 1;
  }
  LoadedLevel loaded = loadLevelFile(*where);
  if (!loaded.failure.empty()) {
    std::cerr << "kliv-render: " << files[0] << ": the loader stops: " << loaded.failure << "\n";
    return 1;
  }
  const IndexedImage screen = shownScreen(loaded.program->pc.video);
  if (!out.empty() && !writeIndexedPng(out, screen, kliv::defaultDac(), error)) {
    std::cerr << "kliv-render: " << error << "\n";
    return 1;
  }
  if (hash) std::cout << "fnv1a64 " << hex64(fnv1a64(screen)) << "\n";
  return 0;
}
