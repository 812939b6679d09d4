// The level-code list as the tools see it: the highest level number N and the access codes of
// levels 0..N. Source form:
//   last_level = 2
//   0 = "BLASE"
//   1 = ""        (no code)
//   2 = "*"       (no code either; a code beginning with '*' can never be typed)
// compile(decompile(f)) == f for every file compile writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kliv::tools {

struct CodeList {
  std::vector<std::string> codes;  // code page 437, index 0..N; N = codes.size() - 1
};

CodeList parseCodeSource(std::string_view text, const std::string& file);
std::string printCodeSource(const CodeList& list);
// The encoded Lev_XXX.DAT: N on the first line, then one code a line, DOS line ends.
std::string compileCodes(const CodeList& list, const std::string& file);
// Reads an encoded code file as the game does: fields after the last code are not read.
CodeList decompileCodes(std::string_view bytes, const std::string& file);

}  // namespace kliv::tools
