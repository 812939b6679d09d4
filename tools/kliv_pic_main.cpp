// kliv-pic: converts pictures between indexed PNG files and the programs' picture files.
#include <iostream>
#include <string>
#include <vector>

#include "frame/pc/video.h"
#include "tools/picture_files.h"
#include "tools/source_text.h"
#include "tools/tool_args.h"

namespace {

// Converts in one of two directions, chosen by the first word, with the second word as input and
// -o as output. Either way the picture is read completely into memory and handed straight to the
// writer. Failures of both directions meet in one SourceError handler, which prints them and
// returns 1.
constexpr const char* kUsage = R"(Usage: kliv-pic to-pic IN.png -o PICS/NAME
       kliv-pic to-png PICS/NAME -o OUT.png
to-pic writes the picture files NAME.FS9 (size) and NAME.BS9 (image) of an indexed PNG whose
palette index is the colour index 0..15 (other kinds of PNG, and indices above 15, are refused).
to-png writes the picture NAME.FS9 + NAME.BS9 as an indexed PNG with the game's default palette.

Options:
  -o PATH      the picture name (without extension) or the PNG file to write
  --help       show this text
)";

}  // namespace

static int runTool(int argc, char** argv) {
  using namespace kliv::tools;
  const ToolUsage usage{"kliv-pic", kUsage};
  const CommandLine line = parseCommandLine(argc, argv, {{}, {{"-o", "a file name"}}});
  if (line.help) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  const std::string out = line.value("-o");
  const std::vector<std::string>& words = line.words;
  if (words.size() != 2) return usage.wrong("expected a command and one input");
  // Both directions need -o, so it is tested before the command word: an unknown command without
  // -o is told about the -o first.
  if (out.empty()) return usage.wrong("-o OUT is needed");
  try {
    if (words[0] == "to-pic") {
      writePictureFiles(readPicturePng(words[1]), out);
    } else if (words[0] == "to-png") {
      std::string error;
      // This writer reports failure by returning false and filling error; throwing the text sends
      // it through the same handler as the other failures.
      if (!writeIndexedPng(out, readPictureFiles(words[1]), kliv::defaultDac(), error)) throw SourceError(error);
    } else {
      return usage.wrong("unknown command " + words[0]);
    }
  } catch (const SourceError& e) {
    std::cerr << "kliv-pic: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) { return kliv::tools::guardedMain("kliv-pic", runTool, argc, argv); }
