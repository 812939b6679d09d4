// kliv-level: compiles readable level sources and the level-code list to the encoded data files,
// and decompiles them back.
#include <iostream>
#include <string>
#include <vector>

#include "tools/code_source.h"
#include "tools/level_source.h"
#include "tools/tool_args.h"
#include "tools/tool_files.h"

namespace {

// A raw literal keeps the quotes and the backslash in PICS\NAME as typed. The text ends at the
// first closing parenthesis directly followed by a double quote, so no sentence added here may
// contain that pair.
constexpr const char* kUsage = R"(Usage: kliv-level [--codes] compile SRC -o OUT
       kliv-level [--codes] decompile FILE
Compiles a readable level source (.lvl) to an encoded level file LEV_nnn.DAT, or prints the
canonical source of an encoded level file on standard output. With --codes the same for the
level-code list (source codes.txt, encoded Lev_XXX.DAT).

Level source: the fifteen header fields as "name = value", in the values the file stores
(steering = 150 for an acceleration of 1.5), then one record a line:
  LIN x1,y1,x2,y2,c   BOX x1,y1,x2,y2,c   FLD x1,y1,x2,y2,c   POL x2,y2   EOP
  FIL x,y,f,b   CIR x,y,r,c,s,e,a   TXT row,col,"text",c   PIC x,y,"PICS\NAME"
  RAW "XYZ"   (a kind field the loader skips)
Header fields: steering vertical_force horizontal_friction horizontal_drift size start_x
start_y exit_x exit_y time_limit velocity_y velocity_x brake rebound vertical_friction.
Code list source: "last_level = N", then N + 1 lines "i = "CODE"" for i = 0..N.
Texts are UTF-8, stored in code page 437; "" in a text is one double quote; '#' starts a comment.

Options:
  --codes      work on the level-code list instead of a level file
  -o FILE      where compile writes
  --help       show this text
)";

}  // namespace

// Wrong command lines leave through usage.wrong; whatever fails while reading, converting or
// writing arrives as a SourceError at the one catch below and becomes status 1.
static int runTool(int argc, char** argv) {
  using namespace kliv::tools;
  const ToolUsage usage{"kliv-level", kUsage};
  const CommandLine line = parseCommandLine(argc, argv, {{"--codes"}, {{"-o", "a file name"}}});
  if (line.help) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  const bool codes = line.has("--codes");
  const std::string out = line.value("-o");
  const std::vector<std::string>& words = line.words;
  // This test must come before the two references below, which would otherwise index past the end
  // of a shorter list.
  if (words.size() != 2) return usage.wrong("expected a command and one file");
  const std::string& command = words[0];
  const std::string& in = words[1];
  try {
    if (command == "compile") {
      if (out.empty()) return usage.wrong("compile needs -o OUT");
      // The source is read and compiled completely before OUT is touched, so a source that fails
      // to compile leaves an existing output file as it was.
      const std::string source = readWholeFile(in);
      const std::string bytes = codes ? compileCodes(parseCodeSource(source, in), in)
                                      : compileLevel(parseLevelSource(source, in), in);
      writeWholeFile(out, bytes);
    } else if (command == "decompile") {
      // A given -o is refused rather than ignored, or the user would look for a file that was
      // never written.
      if (!out.empty()) return usage.wrong("decompile writes to standard output; -o is not for it");
      const std::string bytes = readWholeFile(in);
      std::cout << (codes ? printCodeSource(decompileCodes(bytes, in)) : printLevelSource(decompileLevel(bytes, in)));
      // A full disk or a closed pipe behind standard output is a failure too, not a short source.
      std::cout.flush();
      // Thrown inside the try, so it ends in the catch below like a bad input file: a message on
      // standard error and status 1.
      if (!std::cout) throw SourceError("standard output: cannot be written");
    } else {
      return usage.wrong("unknown command " + command);
    }
  } catch (const SourceError& e) {
    std::cerr << "kliv-level: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) { return kliv::tools::guardedMain("kliv-level", runTool, argc, argv); }
