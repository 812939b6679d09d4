#include "tools/level_source.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "frame/pc/files.h"
#include "frame/datafiles/fields_codec.h"
#include "frame/datafiles/fields_reader.h"

namespace kliv::tools {

// The order matters: index i here is also the index into Level::header and the field's place in
// the encoded header.
const std::array<const char*, kHeaderFields> kHeaderNames = [] {
  std::array<const char*, kHeaderFields> names{};
  for (int i = 0; i < kHeaderFields; ++i) names[i] = level_format::kHeader[i].name;
  return names;
}();

namespace {

// The loader's kinds in their order, then RAW.
static_assert(static_cast<std::size_t>(RecordKind::Raw) == level_format::kRecords.size());
// Indexed by RecordKind, with RAW last, so layoutOf can look a kind up without searching.
constexpr std::array<RecordLayout, level_format::kRecords.size() + 1> kLayouts = [] {
  std::array<RecordLayout, level_format::kRecords.size() + 1> layouts{};
  for (std::size_t i = 0; i < level_format::kRecords.size(); ++i) {
    const level_format::RecordShape& r = level_format::kRecords[i];
    // Evaluated at compile time, where reaching a throw stops the build: a kind out of place
    // cannot become a wrong index.
    if (static_cast<std::size_t>(r.kind) != i) throw "the kinds are listed in their order";
    layouts[i] = {static_cast<RecordKind>(i), r.name, r.fields};
  }
  layouts.back() = {RecordKind::Raw, "RAW", "t"};
  return layouts;
}();

// Spells out a layout for error messages: "nt" becomes number,"text" and an empty layout becomes
// "no values".
std::string describeFields(const char* fields) {
  std::string out;
  for (const char* f = fields; *f; ++f) out += std::string(out.empty() ? "" : ",") + (*f == 'n' ? "number" : "\"text\"");
  return out.empty() ? "no values" : out;
}

// The -1 for an unknown name tells the parser to try the word as a record kind.
int headerIndex(std::string_view name) {
  for (int i = 0; i < kHeaderFields; ++i)
    if (name == kHeaderNames[i]) return i;
  return -1;
}

// Line numbers in an encoded file, for messages: the fields are read front to back, so counting
// goes on from the last position asked about, and reading a file is linear in its size.
class LineCounter {
 public:
  explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}
  // Positions must not decrease between calls: the count never goes back, so an earlier position
  // would get the line already reached. For "a\nb", at(0) gives 1 and then at(2) gives 2.
  int at(std::size_t pos) {
    pos = std::min(pos, bytes_.size());
    for (; counted_ < pos; ++counted_)
      if (bytes_[counted_] == '\n') ++line_;
    return line_;
  }

 private:
  // A view only: the bytes must outlive the counter.
  std::string_view bytes_;
  std::size_t counted_ = 0;
  int line_ = 1;
};

// Encodes in two steps, first as a text or number field, then as written by writeField, with
// canWriteField asked in between. Exceptions from the encoders become failures that name the file
// and line.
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
  const level_format::RecordShape* shape = level_format::recordShape(kindText);
  return shape ? &kLayouts[static_cast<std::size_t>(shape->kind)] : nullptr;
}

// Header fields may come in any order, but each exactly once and all before the first record.
// Records keep their source order.
Level parseLevelSource(std::string_view text, const std::string& file) {
  Level level;
  // Line where each header field was set; 0 means not yet seen.
  std::array<int, kHeaderFields> seenAt{};
  for (const SourceLine& line : sourceLines(text, file)) {
    const int h = headerIndex(line.word);
    if (h >= 0) {
      if (!level.records.empty()) failAt(file, line.number, "header field " + line.word + " after the first record");
      if (seenAt[h]) failAt(file, line.number, line.word + " is set twice (first on line " + std::to_string(seenAt[h]) + ")");
      const SourceValue v = parseAssignment(line.rest, file, line.number);
      if (v.isText) failAt(file, line.number, line.word + " must be a whole number");
      level.header[h] = v.number;
      seenAt[h] = line.number;
      continue;
    }
    const RecordLayout* layout = line.word == "RAW" ? &kLayouts.back() : knownKind(line.word);
    if (!layout) {
      // A word followed by "=" was meant as an assignment, so the message speaks of a header
      // field, not a record kind.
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
    // The count is compared first, and a false result keeps the loop from indexing values that are
    // not there. With the layout "nt", 5,"A" fits and "A",5 does not.
    bool fits = r.values.size() == fields.size();
    for (std::size_t i = 0; fits && i < fields.size(); ++i) fits = r.values[i].isText == (fields[i] == 't');
    if (!fits) failAt(file, line.number, std::string(layout->name) + " takes " + describeFields(layout->fields));
    // Encoded, such a name would look like the known kind, and the fields after it would be read
    // as its values.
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
      // Throws std::bad_optional_access if formatValue has no text for the value.
      out += formatValue(r.values[i]).value();
    }
    out += "\n";
  }
  return out;
}

// Writes the header as one comma-separated line, then one line per record, each ended by CR LF.
std::string compileLevel(const Level& level, const std::string& file) {
  std::string out;
  for (int i = 0; i < kHeaderFields; ++i) {
    out += encodeValue(SourceValue{false, level.header[i], {}}, file, 1);
    out += i + 1 < kHeaderFields ? "," : "\r\n";
  }
  for (const Record& r : level.records) {
    // A RAW record's only value is its kind name, which the loop below writes; the word RAW never
    // reaches the file.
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

// Splits the fields into records by each kind's layout, not by line ends. An unknown kind becomes
// a RAW record holding just its name, and the next field is again taken as a kind.
Level decompileLevel(std::string_view bytes, const std::string& file) {
  OpenFile f;
  f.name = file;
  f.data.assign(bytes.begin(), bytes.end());
  LineCounter lines(bytes);
  auto next = [&](const std::string& what) {
    // Taken before readField moves the position, so a message names the line where reading the
    // field began.
    const int line = lines.at(f.pos);
    std::optional<std::string> field = readField(f);
    if (!field) failAt(file, line, "the file ends inside " + what);
    return std::make_pair(std::move(*field), line);
  };
  auto number = [&](const std::string& what) {
    auto [field, line] = next(what);
    const float v = decodeNumberField(field);
    // Checked before the cast, because converting a float too large for long is undefined.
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
  // The end is accepted only between records; inside one, next reports it as a failure.
  while (!noFieldLeft(f)) {
    Record r;
    const std::string kind = text("a record kind", &r.line);
    const RecordLayout* layout = knownKind(kind);
    if (!layout) {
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
