/*
 * Turns source text into values in two stages: sourceLines cuts it into numbered pairs of a word
 * and a rest, then parseValues or parseAssignment reads such a rest through a Cursor that only
 * moves forward. The line number travels along, so that an error in either stage leaves through
 * failAt as a SourceError naming its place. formatValue goes the other way, from a value back to
 * source text.
 */
#include "tools/source_text.h"

#include <cctype>

#include "frame/pc/cp437.h"
#include "frame/pc/shown_text.h"

namespace kliv::tools {

void failAt(const std::string& file, int line, const std::string& what) {
  throw SourceError(shownText(file, kLongestShownPath) + ":" + std::to_string(line) + ": " + shownText(what));
}

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The line without its comment; a '#' inside a quoted text belongs to the text.
std::string_view withoutComment(std::string_view line) {
  // A doubled quote flips this twice and so changes nothing: in "a""#" # x the first '#' still
  // counts as quoted and the second one starts the comment.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

// Holds a view of the text and a reference to the file name, so both must outlive it; the parse
// functions keep it as a local for that reason.
class Cursor {
 public:
  Cursor(std::string_view s, const std::string& file, int line) : s_(s), file_(file), line_(line) {}
  void skipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  bool atEnd() {
    skipBlanks();
    return pos_ >= s_.size();
  }
  // Moves past blanks before it looks, so expect and value accept blanks ahead of what they read;
  // '\0' stands for the end.
  char peek() { return atEnd() ? '\0' : s_[pos_]; }
  void expect(char c) {
    if (peek() != c) failAt(file_, line_, std::string("expected '") + c + "' at \"" + std::string(s_.substr(pos_)) + "\"");
    ++pos_;
  }
  SourceValue value() {
    SourceValue v;
    if (peek() == '"') {
      v.isText = true;
      v.text = text();
    } else {
      v.number = number();
    }
    return v;
  }
  [[noreturn]] void fail(const std::string& what) { failAt(file_, line_, what); }

 private:
  long number() {
    skipBlanks();
    std::size_t start = pos_;
    if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) ++pos_;
    // Kept apart from start so that a sign without digits is refused, while the messages still
    // show the sign.
    std::size_t digits = pos_;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    if (pos_ == digits) {
      std::size_t end = pos_;
      while (end < s_.size() && s_[end] != ',' && s_[end] != ' ') ++end;
      fail("expected a whole number or a quoted text, found \"" + std::string(s_.substr(start, end - start)) + "\"");
    }
    // Checked before std::stol, which would throw its own exception on overflow; seven digits fit
    // any long. Leading zeros count too, so 00000001 is refused.
    if (pos_ - digits > 7) fail("number " + std::string(s_.substr(start, pos_ - start)) + " is too large");
    long n = std::stol(std::string(s_.substr(digits, pos_ - digits)));
    if (s_[start] == '-') n = -n;
    if (n > kMaxSourceNumber || n < -kMaxSourceNumber)
      fail("number " + std::to_string(n) + " lies outside -" + std::to_string(kMaxSourceNumber) + ".." +
           std::to_string(kMaxSourceNumber));
    return n;
  }
  std::string text() {
    expect('"');
    std::string utf8;
    for (;;) {
      if (pos_ >= s_.size()) fail("text without its closing double quote");
      char c = s_[pos_++];
      if (c == '"') {
        // A quote right after a quote is one character of the text: "a""b" reads as a"b. Any other
        // quote ends it.
        if (pos_ < s_.size() && s_[pos_] == '"') {
          utf8 += '"';
          ++pos_;
          continue;
        }
        break;
      }
      utf8 += c;
    }
    std::optional<std::string> cp = cp437Exact(utf8);
    if (!cp) {
      // Name the first character that has no code page 437 form.
      for (std::size_t i = 0; i < utf8.size();) {
        // The lead byte tells how many bytes the UTF-8 character takes, so that the message shows
        // it whole.
        std::size_t len = 1;
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0xF0) len = 4;
        else if (b >= 0xE0) len = 3;
        else if (b >= 0xC0) len = 2;
        std::string one = utf8.substr(i, len);
        if (!cp437Exact(one)) fail("character \"" + one + "\" has no code page 437 form");
        i += len;
      }
      fail("text is not valid UTF-8");
    }
    return *cp;
  }

  std::string_view s_;
  const std::string& file_;
  int line_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<SourceLine> sourceLines(std::string_view text, const std::string& file) {
  std::vector<SourceLine> lines;
  int number = 0;
  while (!text.empty()) {
    // Counted before blank lines are skipped, so the numbers match those of the file.
    ++number;
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The comment goes first, so that the blanks in front of it are trimmed as well.
    std::string_view line = trim(withoutComment(raw));
    if (line.empty()) continue;
    std::size_t wordEnd = 0;
    while (wordEnd < line.size() && line[wordEnd] != ' ' && line[wordEnd] != '\t' && line[wordEnd] != '=' &&
           line[wordEnd] != '"')
      ++wordEnd;
    // Happens when the line starts with '=' or a double quote, since leading blanks are already
    // gone.
    if (wordEnd == 0) failAt(file, number, "a line must begin with a record kind or a name");
    lines.push_back({number, std::string(line.substr(0, wordEnd)), std::string(trim(line.substr(wordEnd)))});
  }
  return lines;
}

std::vector<SourceValue> parseValues(std::string_view rest, const std::string& file, int line) {
  Cursor c(rest, file, line);
  std::vector<SourceValue> values;
  if (c.atEnd()) return values;
  for (;;) {
    values.push_back(c.value());
    if (c.atEnd()) return values;
    // After a comma the loop demands another value, so "1,2," fails in number() instead of ending
    // the list.
    c.expect(',');
  }
}

SourceValue parseAssignment(std::string_view rest, const std::string& file, int line) {
  Cursor c(rest, file, line);
  c.expect('=');
  if (c.atEnd()) c.fail("a value must follow '='");
  SourceValue v = c.value();
  if (!c.atEnd()) c.fail("one value only after '='");
  return v;
}

std::optional<std::string> formatValue(const SourceValue& value) {
  if (!value.isText) return std::to_string(value.number);
  if (value.text.find('\0') != std::string::npos) return std::nullopt;
  std::string out = "\"";
  // Doubles each quote, the reverse of what Cursor::text does when it reads.
  for (char c : utf8FromCp437(value.text)) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

}  // namespace kliv::tools
