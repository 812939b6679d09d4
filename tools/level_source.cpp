#include "tools/level_source.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "frame/pc/files.h"
#include "frame/datafiles/fields_codec.h"
#include "frame/datafiles/fields_reader.h"

namespace kliv::tools {

const std::array<const char*, kHeaderFields> kHeaderNames = {
    "steering", "vertical_force", "horizontal_friction", "horizontal_drift", "size",
    "start_x",  "start_y",        "exit_x",              "exit_y",           "time_limit",
    "velocity_y", "velocity_x",   "brake",               "rebound",          "vertical_friction"};

namespace {

// layoutOf indexes this table by the enum value, so the rows must stand in the order of
// RecordKind; a row out of place would give a record another kind's name.
constexpr std::array<RecordLayout, 10> kLayouts = {{
    {RecordKind::Lin, "LIN", "nnnnn"},
    {RecordKind::Box, "BOX", "nnnnn"},
    {RecordKind::Fld, "FLD", "nnnnn"},
    {RecordKind::Pol, "POL", "nn"},
    {RecordKind::Eop, "EOP", ""},
    {RecordKind::Fil, "FIL", "nnnn"},
    {RecordKind::Cir, "CIR", "nnnnnnn"},
    {RecordKind::Txt, "TXT", "nntn"},
    {RecordKind::Pic, "PIC", "nnt"},
    {RecordKind::Raw, "RAW", "t"},
}};

// For error messages: nnt becomes number,number,"text", and the empty layout of EOP becomes no
// values.
std::string describeFields(const char* fields) {
  std::string out;
  for (const char* f = fields; *f; ++f) out += std::string(out.empty() ? "" : ",") + (*f == 'n' ? "number" : "\"text\"");
  return out.empty() ? "no values" : out;
}

int headerIndex(std::string_view name) {
  for (int i = 0; i < kHeaderFields; ++i)
    if (name == kHeaderNames[i]) return i;
  return -1;
}

// Line number in an encoded file of the byte at pos, for messages.
int lineAt(std::string_view bytes, std::size_t pos) {
  int line = 1;
  for (std::size_t i = 0; i < pos && i < bytes.size(); ++i)
    if (bytes[i] == '\n') ++line;
  return line;
}

// The encoders' exceptions carry no position, so they are caught here and raised again with file
// and line. The catch branches return nothing, so this relies on failAt never returning. A text
// that formatValue cannot show appears as a question mark.
std::string encodeValue(const SourceValue& v, const std::string& file, int line) {
  try {
    const std::string encoded = v.isText ? encodeTextField(v.text) : encodeNumberField(v.number);
    if (!canWriteField(encoded))
      failAt(file, line, "text " + formatValue(v).value_or("?") + " holds a character that no field can hold");
    return writeField(encoded);
  } catch (const std::invalid_argument& e) {
    failAt(file, line, std::string("text ") + formatValue(v).value_or("?") + ": " + e.what());
  } catch (const std::out_of_range& e) {
    failAt(file, line, e.what());
  }
}

}  // namespace

const RecordLayout& layoutOf(RecordKind kind) { return kLayouts[static_cast<int>(kind)]; }

const RecordLayout* knownKind(std::string_view kindText) {
  for (const RecordLayout& l : kLayouts)
    if (l.kind != RecordKind::Raw && kindText == l.name) return &l;
  return nullptr;
}

Level parseLevelSource(std::string_view text, const std::string& file) {
  Level level;
  std::array<int, kHeaderFields> seenAt{};
  for (const SourceLine& line : sourceLines(text, file)) {
    const int h = headerIndex(line.word);
    if (h >= 0) {
      if (!level.records.empty()) failAt(file, line.number, "header field " + line.word + " after the first record");
      // seenAt keeps the line of the first setting, with 0 for not yet set, so this test and the
      // one for missing fields rely on line numbers starting at 1. Fields may come in any order.
      if (seenAt[h]) failAt(file, line.number, line.word + " is set twice (first on line " + std::to_string(seenAt[h]) + ")");
      const SourceValue v = parseAssignment(line.rest, file, line.number);
      if (v.isText) failAt(file, line.number, line.word + " must be a whole number");
      level.header[h] = v.number;
      seenAt[h] = line.number;
      continue;
    }
    const RecordLayout* layout = nullptr;
    // Searches the whole table because RAW is a valid word in a source; knownKind would not find
    // it.
    for (const RecordLayout& l : kLayouts)
      if (line.word == l.name) layout = &l;
    if (!layout) {
      if (!line.rest.empty() && line.rest.front() == '=')
        failAt(file, line.number, "unknown header field \"" + line.word + "\"");
      failAt(file, line.number, "unknown record kind \"" + line.word + "\" (write RAW \"" + line.word +
                                    "\" for a kind the loader skips)");
    }
    Record r;
    r.kind = layout->kind;
    r.line = line.number;
    r.values = parseValues(line.rest, file, line.number);
    const std::string fields = layout->fields;
    bool fits = r.values.size() == fields.size();
    // The count is compared first, so a value is looked at only when there is one for each layout
    // letter. PIC with 10,20,"A" matches nnt; with "A",10,20 it stops at the first value.
    for (std::size_t i = 0; fits && i < fields.size(); ++i) fits = r.values[i].isText == (fields[i] == 't');
    if (!fits) failAt(file, line.number, std::string(layout->name) + " takes " + describeFields(layout->fields));
    if (r.kind == RecordKind::Raw && knownKind(r.values[0].text))
      failAt(file, line.number, "RAW \"" + r.values[0].text + "\" is a kind the loader knows; write it as such");
    level.records.push_back(std::move(r));
  }
  for (int i = 0; i < kHeaderFields; ++i)
    if (!seenAt[i]) failAt(file, 1, std::string("header field ") + kHeaderNames[i] + " is missing");
  return level;
}

std::string printLevelSource(const Level& level) {
  std::string out;
  for (int i = 0; i < kHeaderFields; ++i) out += std::string(kHeaderNames[i]) + " = " + std::to_string(level.header[i]) + "\n";
  if (!level.records.empty()) out += "\n";
  for (const Record& r : level.records) {
    out += layoutOf(r.kind).name;
    for (std::size_t i = 0; i < r.values.size(); ++i) {
      out += i == 0 ? " " : ",";
      // Each value must have a source form here: value() throws for one that has none.
      out += formatValue(r.values[i]).value();
    }
    out += "\n";
  }
  return out;
}

std::string compileLevel(const Level& level, const std::string& file) {
  std::string out;
  for (int i = 0; i < kHeaderFields; ++i) {
    out += encodeValue(SourceValue{false, level.header[i], {}}, file, 1);
    out += i + 1 < kHeaderFields ? "," : "\r\n";
  }
  for (const Record& r : level.records) {
    // The single value of a RAW record is its kind text, which the loop below writes; the other
    // kinds need their name put in front.
    if (r.kind != RecordKind::Raw) out += writeField(encodeTextField(layoutOf(r.kind).name)) + ",";
    for (std::size_t i = 0; i < r.values.size(); ++i) {
      out += encodeValue(r.values[i], file, r.line);
      out += i + 1 < r.values.size() ? "," : "";
    }
    if (!out.empty() && out.back() == ',') out.pop_back();  // EOP: the kind alone
    out += "\r\n";
  }
  return out;
}

Level decompileLevel(std::string_view bytes, const std::string& file) {
  OpenFile f;
  f.name = file;
  f.data.assign(bytes.begin(), bytes.end());
  auto next = [&](const std::string& what) {
    // Taken before readField moves the position, so a message points to where the reading of this
    // field began.
    const std::size_t at = f.pos;
    std::optional<std::string> field = readField(f);
    if (!field) failAt(file, lineAt(bytes, at), "the file ends inside " + what);
    return std::make_pair(std::move(*field), lineAt(bytes, at));
  };
  auto number = [&](const std::string& what) {
    auto [field, line] = next(what);
    const float v = decodeNumberField(field);
    // Tested while still a float, since converting a float that does not fit in a long is
    // undefined.
    if (std::fabs(v) > kMaxSourceNumber)
      failAt(file, line, what + " holds " + std::to_string(v) + ", beyond what a source may hold");
    return static_cast<long>(v);  // a decoded number is always whole
  };
  auto text = [&](const std::string& what, int* lineOut) {
    auto [field, line] = next(what);
    if (lineOut) *lineOut = line;
    std::optional<std::string> plain = decodeTextField(field);
    if (!plain) failAt(file, line, what + " holds a character above the text constant");
    if (plain->find('\0') != std::string::npos)
      failAt(file, line, what + " holds the character 0, which a source cannot show");
    return std::move(*plain);
  };

  Level level;
  for (int i = 0; i < kHeaderFields; ++i) level.header[i] = number(std::string("the header (") + kHeaderNames[i] + ")");
  // A record ends when its layout is used up, not at a line end: after LIN five numbers are read,
  // and the next field is taken as a kind.
  while (!noFieldLeft(f)) {
    Record r;
    const std::string kind = text("a record kind", &r.line);
    const RecordLayout* layout = knownKind(kind);
    if (!layout) {
      // Nothing tells how many fields belong to an unknown kind, so only this one is consumed. A
      // value after it is read as a kind in its turn and becomes a RAW record too, unless it
      // spells a known one.
      r.kind = RecordKind::Raw;
      r.values.push_back(SourceValue{true, 0, kind});
    } else {
      r.kind = layout->kind;
      const std::string what = std::string("a ") + layout->name + " record";
      for (const char* fld = layout->fields; *fld; ++fld) {
        if (*fld == 'n') r.values.push_back(SourceValue{false, number(what), {}});
        else r.values.push_back(SourceValue{true, 0, text(what, nullptr)});
      }
    }
    level.records.push_back(std::move(r));
  }
  return level;
}

}  // namespace kliv::tools
