// A level file as the tools see it: the fifteen header values and the records, in the values the
// file stores (so a steering acceleration of 1.5 is 150). Read from the readable source form
// (.lvl), printed back in its canonical form, compiled to the encoded LEV_nnn.DAT and decompiled
// from it. compile(decompile(f)) == f for every file compile writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "levels/level_format.h"
#include "tools/source_text.h"

namespace kliv::tools {

constexpr int kHeaderFields = static_cast<int>(level_format::kHeader.size());
// The header's field names in file order, as levels/level_format.h lists them.
extern const std::array<const char*, kHeaderFields> kHeaderNames;

// The record kinds the loader knows (levels/level_format.h, in its order), and RAW: a kind field
// that is none of them, which the loader skips. RAW carries the decoded kind text, so any such
// field survives a round trip.
enum class RecordKind { Lin, Box, Fld, Pol, Eop, Fil, Cir, Txt, Pic, Raw };

struct RecordLayout {
  RecordKind kind;
  const char* name;    // the kind text as stored, "LIN"; "RAW" for RAW
  const char* fields;  // one letter per field after the kind: 'n' number, 't' text
};
const RecordLayout& layoutOf(RecordKind kind);
// The layout of a kind text the loader knows; nullptr for any other text.
const RecordLayout* knownKind(std::string_view kindText);

struct Record {
  RecordKind kind = RecordKind::Raw;
  std::vector<SourceValue> values;  // the fields after the kind; RAW: one text, the kind text
  int line = 0;                     // where it stands in the source or the file
};

struct Level {
  std::array<long, kHeaderFields> header{};
  std::vector<Record> records;
};

// Parses the readable source; errors are SourceErrors naming file:line.
Level parseLevelSource(std::string_view text, const std::string& file);
// The canonical source: the header in file order, a blank line, one record a line.
std::string printLevelSource(const Level& level);

// The encoded file: the header on one line, then one record a line, DOS line ends.
std::string compileLevel(const Level& level, const std::string& file);
// Reads an encoded level file; errors are SourceErrors naming file:line.
Level decompileLevel(std::string_view bytes, const std::string& file);

}  // namespace kliv::tools
