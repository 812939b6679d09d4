// kliv-pic: converts pictures between indexed PNG files and the programs' picture files.
#include <iostream>
#include <string>
#include <vector>

#include "frame/pc/video.h"
#include "tools/picture_files.h"
#include "tools/source_text.h"

namespace {

constexpr const char* kUsage = R"(Usage: kliv-pic to-pic IN.png -o PICS/NAME
       kliv-pic to-png PICS/NAME -o OUT.png
to-pic writes the picture files NAME.FS9 (size) and NAME.BS9 (image) of an indexed PNG whose
palette index is the colour index 0..15 (other kinds of PNG, and indices above 15, are refused).
to-png writes the picture NAME.FS9 + NAME.BS9 as an indexed PNG with the game's default palette.

Options:
  -o PATH      the picture name (without extension) or the PNG file to write
  --help       show this text
)";

int usageError(const std::string& what) {
  std::cerr << "kliv-pic: " << what << "\nTry 'kliv-pic --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kliv::tools;
  std::string out;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "-o") {
      if (++i >= argc) return usageError("-o needs a file name");
      out = argv[i];
    } else if (a.starts_with("-") && a.size() > 1) {
      return usageError("unknown option " + a);
    } else {
      words.push_back(a);
    }
  }
  if (words.size() != 2) return usageError("expected a command and one input");
  if (out.empty()) return usageError("-o OUT is needed");
  try {
    if (words[0] == "to-pic") {
      writePictureFiles(readPicturePng(words[1]), out);
    } else if (words[0] == "to-png") {
      std::string error;
      if (!writeIndexedPng(out, readPictureFiles(words[1]), kliv::defaultDac(), error)) throw SourceError(error);
    } else {
      return usageError("unknown command " + words[0]);
    }
  } catch (const SourceError& e) {
    std::cerr << "kliv-pic: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
