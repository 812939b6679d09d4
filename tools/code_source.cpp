#include "tools/code_source.h"

#include <cmath>
#include <optional>

#include "frame/pc/files.h"
#include "frame/datafiles/fields_codec.h"
#include "frame/datafiles/fields_reader.h"
#include "frontend/level_codes.h"
#include "tools/source_text.h"

namespace kliv::tools {

namespace {
constexpr const char* kCountName = "last_level";
}

CodeList parseCodeSource(std::string_view text, const std::string& file) {
  std::vector<SourceLine> lines = sourceLines(text, file);
  if (lines.empty() || lines[0].word != kCountName)
    failAt(file, lines.empty() ? 1 : lines[0].number, std::string("the list must begin with ") + kCountName + " = N");
  const SourceValue count = parseAssignment(lines[0].rest, file, lines[0].number);
  if (count.isText || count.number < 0 || count.number > kMaxLastLevel)
    failAt(file, lines[0].number, std::string(kCountName) + " must be a whole number 0.." + std::to_string(kMaxLastLevel));
  CodeList list;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const SourceLine& line = lines[i];
    // The number of codes so far is the next level, so gaps, repeats and reordering are refused.
    // The comparison is by text: 01 does not pass for 1.
    const std::string expected = std::to_string(list.codes.size());
    if (line.word != expected) failAt(file, line.number, "expected the code of level " + expected + " (" + expected + " = \"...\")");
    // With last_level = 2 a fourth code finds 3 codes stored, and 3 > 2 is refused; the check
    // after the loop then has only a short list to catch.
    if (static_cast<long>(list.codes.size()) > count.number)
      failAt(file, line.number, "level " + expected + " lies beyond " + kCountName + " = " + std::to_string(count.number));
    const SourceValue code = parseAssignment(line.rest, file, line.number);
    if (!code.isText) failAt(file, line.number, "a code is a quoted text");
    list.codes.push_back(code.text);
  }
  if (static_cast<long>(list.codes.size()) != count.number + 1)
    failAt(file, lines.back().number, "the code of level " + std::to_string(list.codes.size()) + " is missing");
  return list;
}

std::string printCodeSource(const CodeList& list) {
  std::string out = std::string(kCountName) + " = " + std::to_string(list.codes.size() - 1) + "\n";
  for (std::size_t i = 0; i < list.codes.size(); ++i)
    out += std::to_string(i) + " = " + formatValue(SourceValue{true, 0, list.codes[i]}).value() + "\n";
  return out;
}

std::string compileCodes(const CodeList& list, const std::string& file) {
  std::string out = writeField(encodeNumberField(static_cast<long>(list.codes.size()) - 1)) + "\r\n";
  for (std::size_t i = 0; i < list.codes.size(); ++i) {
    std::string encoded;
    try {
      encoded = encodeTextField(list.codes[i]);
    } catch (const std::invalid_argument& e) {
      failAt(file, static_cast<int>(i) + 2, "code of level " + std::to_string(i) + ": " + e.what());
    }
    if (!canWriteField(encoded))
      failAt(file, static_cast<int>(i) + 2, "code of level " + std::to_string(i) + " holds a character no field can hold");
    out += writeField(encoded) + "\r\n";
  }
  return out;
}

CodeList decompileCodes(std::string_view bytes, const std::string& file) {
  OpenFile f;
  f.name = file;
  // readField works on an OpenFile, so the bytes are copied into one.
  f.data.assign(bytes.begin(), bytes.end());
  int line = 1;
  auto field = [&](const std::string& what) {
    // Kept before the read, which moves f.pos, so that line is counted from where the read began;
    // later checks of the field's content report this line too.
    const std::size_t at = f.pos;
    std::optional<std::string> got = readField(f);
    line = 1;
    for (std::size_t i = 0; i < at; ++i)
      if (bytes[i] == '\n') ++line;
    if (!got) failAt(file, line, "the file ends before " + what);
    return std::move(*got);
  };
  const float n = decodeNumberField(field("the level count"));
  if (n < 0 || n > kMaxLastLevel)
    failAt(file, line, "level count " + std::to_string(n) + " lies outside 0.." + std::to_string(kMaxLastLevel));
  CodeList list;
  // N = 2 reads three codes, levels 0 to 2. The cast drops any fraction of the float.
  for (int i = 0; i <= static_cast<int>(n); ++i) {
    std::optional<std::string> code = decodeTextField(field("the code of level " + std::to_string(i)));
    if (!code) failAt(file, line, "the code of level " + std::to_string(i) + " holds a character above the text constant");
    if (code->find('\0') != std::string::npos)
      failAt(file, line, "the code of level " + std::to_string(i) + " holds the character 0, which a source cannot show");
    list.codes.push_back(std::move(*code));
  }
  return list;
}

}  // namespace kliv::tools
