// The headless input script parser: any bytes give a script or one error naming the file and a
// line of it. A parsed command keeps its arguments in the ranges the runner relies on, and its
// source text, as messages quote it, parses to the same command again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/pc/pc.h"
#include "host/script.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace kliv;

bool sameCommand(const ScriptCommand& a, const ScriptCommand& b) {
  return a.op == b.op && a.seconds == b.seconds && a.text == b.text && a.key == b.key && a.x == b.x && a.y == b.y &&
         a.value == b.value && a.down == b.down;
}

void checkArguments(const ScriptCommand& c) {
  // A time in seconds becomes virtual nanoseconds, to which the runner adds the clock.
  fuzz::require(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds * kNanosPerSecond < 0x1p62,
                "seconds far inside the virtual clock's range");
  switch (c.op) {
    case ScriptOp::ExpectPixel:
      fuzz::require(c.x >= 0 && c.x < 640 && c.y >= 0 && c.y < 480 && c.value >= -1 && c.value <= 15,
                    "expect-pixel inside the screen and the colours");
      break;
    case ScriptOp::Stick:
      fuzz::require(c.x >= 0 && c.x <= 65535 && c.y >= 0 && c.y <= 65535, "stick counts of sixteen bits");
      break;
    case ScriptOp::Button:
      fuzz::require(c.value == 1 || c.value == 2, "button 1 or 2");
      break;
    case ScriptOp::Type:
      fuzz::require(!c.text.empty(), "type has a text");
      break;
    case ScriptOp::Shot:
      fuzz::require(!c.text.empty(), "shot has a file name");
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::chars(data, size);
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  lines += !text.empty() && text.back() != '\n';

  std::string error;
  const std::optional<Script> script = parseScript(text, "fuzz.txt", error);
  if (!script) {
    fuzz::require(error.rfind("fuzz.txt:", 0) == 0, "the error names the file");
    std::size_t at = 9, line = 0;
    while (at < error.size() && error[at] >= '0' && error[at] <= '9') line = line * 10 + (error[at++] - '0');
    fuzz::require(at > 9 && line >= 1 && line <= lines && error.compare(at, 2, ": ") == 0,
                  "the error names a line of the script");
    return 0;
  }
  fuzz::require(script->name == "fuzz.txt", "the script keeps its name");
  int previous = 0;
  for (const ScriptCommand& c : script->commands) {
    fuzz::require(c.line > previous && static_cast<std::size_t>(c.line) <= lines, "commands in line order");
    previous = c.line;
    fuzz::require(!c.source.empty() && c.source.find('\n') == std::string::npos, "the source is one line");
    checkArguments(c);
    // A focus-back stands only after a focus-lost: it is read again behind one.
    const bool afterPause = c.op == ScriptOp::FocusBack;
    std::string again;
    const std::optional<Script> reparsed =
        parseScript(afterPause ? "focus-lost\n" + c.source : c.source, "again", again);
    const std::size_t expected = afterPause ? 2 : 1;
    fuzz::require(reparsed && reparsed->commands.size() == expected && sameCommand(reparsed->commands.back(), c),
                  "the quoted source is the same command");
  }
  return 0;
}
