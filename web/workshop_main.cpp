// The level workshop's module in the page: a level source compiled by the level compiler, drawn
// by the game's own level loader with the status band the level start draws below it, checked
// by the level checker, and flown on the browser backend. The page's script (web/werkstatt.js)
// calls the exports below; each answers with a JSON text.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/pc/cp437.h"
#include "frame/pc/host.h"
#include "frame/pc/numbers.h"
#include "frame/pc/read_file.h"
#include "frame/pc/text.h"
#include "frame/pc/transfer.h"
#include "frame/datafiles/fields_reader.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "frame/program/startup.h"
#include "host/options.h"
#include "host/web_host.h"
#include "levels/level_loader.h"
#include "levels/level_start.h"
#include "levels/status_band.h"
#include "mains/kliv_entries.h"
#include "tools/code_source.h"
#include "tools/level_check.h"
#include "tools/level_file.h"
#include "tools/level_source.h"
#include "tools/play/replay_run.h"
#include "web/workshop_level.h"

namespace {

using namespace kliv;
using namespace kliv::tools;
using kliv::workshop::answer;
using kliv::workshop::json;

constexpr int kWidth = 640, kHeight = 480;
constexpr int kRecordingOffset = 5;
constexpr int kAnyReleaseCode = 200;  // every code above the keypad steers alike
// The guide of a special behaviour: what its first passes draw over the level, outside the
// bubble and the exit portal, which the level start draws anyway.
constexpr int kGuidePasses = 3;
constexpr int kExitPortalReach = 22;

// Nothing below the emulated PC: the loader and the status display run at once.
class QuietHost : public Host {
 public:
  explicit QuietHost(Pc& pc) : pc_(pc) {
    pc.host = this;
    pc.nextSync = INT64_MAX;
  }
  ~QuietHost() override { pc_.host = nullptr; }
  void sync(Pc& pc) override { pc.nextSync = INT64_MAX; }
  void toneScheduled(const Pc&, const Tone&) override {}
  bool runProgram(Pc&, const std::string&, const std::string&) override { return false; }
  void holdErrorScreen(Pc&) override {}

 private:
  Pc& pc_;
};

struct Drawn {
  std::vector<uint8_t> screen = std::vector<uint8_t>(kWidth * kHeight, 0);
  std::vector<uint8_t> guide = std::vector<uint8_t>(kWidth * kHeight, 0);  // colour + 1 where a special draws
  std::string compiled;
  Dac palette = defaultDac();  // as the level start leaves it: the colours of play
};
Drawn& drawn() {
  static Drawn d;
  return d;
}

// The line a compiler message "FILE:LINE: what" names, 0 if none.
int lineOf(const std::string& message, const std::string& file) {
  if (!message.starts_with(file + ":")) return 0;
  return std::atoi(message.c_str() + file.size() + 1);
}

std::string valueJson(const SourceValue& v) {
  return v.isText ? json(utf8FromCp437(v.text)) : std::to_string(v.number);
}

std::string levelJson(const Level& level) {
  std::string out = "\"header\":[";
  for (int i = 0; i < kHeaderFields; ++i) out += (i ? "," : "") + std::to_string(level.header[i]);
  out += "],\"records\":[";
  for (std::size_t i = 0; i < level.records.size(); ++i) {
    const Record& r = level.records[i];
    out += i ? "," : "";
    out += "{\"kind\":" + json(layoutOf(r.kind).name) + ",\"line\":" + std::to_string(r.line) + ",\"values\":[";
    for (std::size_t k = 0; k < r.values.size(); ++k) out += (k ? "," : "") + valueJson(r.values[k]);
    out += "]}";
  }
  return out + "]";
}

// The band as the level start draws it, on a program of its own (the loader runs again there).
void drawBand(int level, Drawn& drawn) {
  auto p = std::make_unique<Program>();
  QuietHost host(p->pc);
  p->entries = &klivEntries();
  p->pc.files.root = workshop::kRoot;
  prepareWithoutStartup(*p);
  enterLevel(*p, level, kKeyboard);
  p->state.introFlag = 0;
  statusDisplay(*p);
  const uint8_t* px = p->pc.video.shownPixels();
  const int top = static_cast<int>(status_band::kTop);
  std::copy(px + top * kWidth, px + kHeight * kWidth, drawn.screen.begin() + top * kWidth);
  drawn.palette = p->pc.video.dac;
}

void drawGuide(int level, const Program& loaded, std::vector<uint8_t>& guide) {
  std::fill(guide.begin(), guide.end(), 0);
  if (roundToInt(loaded.state.specialNumber) <= 0) return;
  auto p = std::make_unique<Program>();
  prepareProgram(*p, workshop::kRoot);
  startAttempt(*p, level);
  for (int i = 0; i < kGuidePasses; ++i) {
    p->pc.files.slots[2]->data.push_back(static_cast<uint8_t>(kAnyReleaseCode + kRecordingOffset));
    if (stepPass(*p)) break;
  }
  const uint8_t* before = loaded.pc.video.shownPixels();
  const uint8_t* after = p->pc.video.shownPixels();
  const GameState& g = loaded.state;
  const float bubbleReach = 10 * g.sizeFactor + 8;
  for (int y = 0; y < static_cast<int>(status_band::kTop); ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int i = y * kWidth + x;
      if (before[i] == after[i]) continue;
      if (std::hypot(x - g.bubbleX, y - g.bubbleY) <= bubbleReach) continue;
      if (std::hypot(x - g.exitX, y - g.exitY) <= kExitPortalReach) continue;
      guide[i] = static_cast<uint8_t>(after[i] + 1);
    }
  }
}

// Collects the steering codes of a test flight's attempts, as kliv-record writes them.
class FlightRecorder : public PlayObserver {
 public:
  void afterPass(const Program& p) override {
    int code = roundToInt(p.state.steeringCode);
    if (code > 250 || code < -kRecordingOffset) code = kAnyReleaseCode;
    bytes_.push_back(static_cast<uint8_t>(code + kRecordingOffset));
  }
  void outcome(const Program&, AttemptOutcome o) override {
    // A completed attempt is the one worth keeping; otherwise the last one flown.
    if (!(kept && lastOutcome == AttemptOutcome::Completed) || o == AttemptOutcome::Completed) {
      recording = bytes_;
      lastOutcome = o;
      kept = true;
    }
    bytes_.clear();
  }
  std::vector<uint8_t> recording;
  AttemptOutcome lastOutcome = AttemptOutcome::RecordingEnded;
  bool kept = false;

 private:
  std::vector<uint8_t> bytes_;
};

// The program of the test flight or replay running, for the page's tests.
const Program* flying = nullptr;

std::vector<uint8_t>& flightRecording() {
  static std::vector<uint8_t> r;
  return r;
}

HostOptions pageOptions() {
  std::string error;
  char name[] = "kliv";
  char* argv[] = {name, nullptr};
  std::optional<HostOptions> options = parseHostOptions(1, argv, error);
  options->programName = "kliv";
  return *options;
}

// A gamepad's axes span 1..200 and its first button pulls bit 4 of the port byte low: the
// calibration the joystick steering would otherwise ask the player for.
void calibrateGamepad(GameState& g) {
  g.joyLeftX = 1;
  g.joyRightX = 200;
  g.joyUpY = 1;
  g.joyDownY = 200;
  g.portAtRelease = 0xF0;
  g.portBeforePress = 0xE0;
}

std::string outcomeJson(std::optional<AttemptOutcome> o) {
  return o ? json(outcomeName(*o)) : std::string("null");
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ws_prepare() { workshop::prepareRoot(); }

// The sixteen colours of play as the level start of the last good drawing left them, 0..255.
EMSCRIPTEN_KEEPALIVE const char* ws_palette() {
  const Dac& dac = drawn().palette;
  std::string out = "[";
  for (int i = 0; i < 16; ++i) {
    const auto eight = [](uint8_t six) { return std::to_string(six * 255 / 63); };
    out += (i ? ",[" : "[") + eight(dac[i].r) + "," + eight(dac[i].g) + "," + eight(dac[i].b) + "]";
  }
  return answer(out + "]");
}

EMSCRIPTEN_KEEPALIVE int ws_last_shipped_level() { return workshop::lastShippedLevel(); }
EMSCRIPTEN_KEEPALIVE const char* ws_shipped_code(int level) { return answer(workshop::shippedCode(level)); }

// Compiles source as level number level (with that access code), writes it into the workshop's data root and draws it:
// {"ok":true, header, records, special, beeps} or {"ok":false, "error", "line", "stage"}.
EMSCRIPTEN_KEEPALIVE const char* ws_open(const char* source, int level, const char* code) {
  const std::string file = "LEV_" + levelText(static_cast<float>(level)) + ".lvl";
  Level parsed;
  std::string compiled;
  try {
    parsed = parseLevelSource(source, file);
    compiled = compileLevel(parsed, file);
  } catch (const SourceError& e) {
    const std::string message = e.what();
    return answer("{\"ok\":false,\"stage\":\"compiler\",\"error\":" + json(message) +
                  ",\"line\":" + std::to_string(lineOf(message, file)) + "}");
  }
  workshop::writeFile(workshop::levelFile(level), compiled);
  workshop::writeCodes(level, code);
  LevelFileLocation where;
  where.root = workshop::kRoot;
  where.dataDir = "DAT\\";
  where.level = level;
  LoadedLevel loaded = loadLevelFile(where);
  if (!loaded.failure.empty()) {
    // The flights, the checker and the solver keep the last good level.
    if (!drawn().compiled.empty()) workshop::writeFile(workshop::levelFile(level), drawn().compiled);
    return answer("{\"ok\":false,\"stage\":\"loader\",\"error\":" + json(loaded.failure) + ",\"line\":0}");
  }
  Drawn next;
  next.compiled = compiled;
  const uint8_t* px = loaded.program->pc.video.shownPixels();
  std::copy(px, px + kWidth * kHeight, next.screen.begin());
  std::string guideError;
  try {
    drawBand(level, next);
    drawGuide(level, *loaded.program, next.guide);
  } catch (const RuntimeFailure& f) {
    guideError = f.cause;
  } catch (const ControlTransfer&) {
    guideError = "the level start left through a transfer of control";
  }
  drawn() = std::move(next);
  const GameState& g = loaded.program->state;
  return answer("{\"ok\":true," + levelJson(parsed) + ",\"special\":" +
                std::to_string(roundToInt(g.specialNumber)) + ",\"beeps\":" + std::to_string(loaded.beeps) +
                ",\"startError\":" + json(guideError) + "}");
}

// The pixel indices of the last good drawing, 640 x 480, and the special's guide beside them.
EMSCRIPTEN_KEEPALIVE const uint8_t* ws_screen() { return drawn().screen.data(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* ws_guide() { return drawn().guide.data(); }
// The compiled level file of the last good drawing.
EMSCRIPTEN_KEEPALIVE const char* ws_compiled() { return drawn().compiled.data(); }
EMSCRIPTEN_KEEPALIVE int ws_compiled_size() { return static_cast<int>(drawn().compiled.size()); }

// The checker's findings on the level file last written, the page's German beside the tools' English: [{"warning", "text", "textEn"}].
EMSCRIPTEN_KEEPALIVE const char* ws_check(int level) {
  std::string out = "[";
  for (const CheckProblem& p : checkLevelFile(workshop::levelFile(level)))
    out += (out.size() > 1 ? "," : "") + std::string("{\"warning\":") + (p.warning ? "true" : "false") +
           ",\"text\":" + json(p.textDe) + ",\"textEn\":" + json(p.text) + "}";
  return answer(out + "]");
}

// The canonical source of an encoded level file: {"ok", "source"} or {"ok":false, "error"}.
EMSCRIPTEN_KEEPALIVE const char* ws_decompile(const char* bytes, int size) {
  try {
    return answer("{\"ok\":true,\"source\":" +
                  json(printLevelSource(decompileLevel(std::string_view(bytes, static_cast<std::size_t>(size)), "LEV.DAT"))) +
                  "}");
  } catch (const SourceError& e) {
    return answer("{\"ok\":false,\"error\":" + json(e.what()) + "}");
  }
}

// The encoded level-code list of a game of one level with that code (the data root "Spielen"
// gives the game's page): {"ok", "bytes" as text of code page 437 bytes} or an error.
EMSCRIPTEN_KEEPALIVE const char* ws_codes(const char* code) {
  try {
    CodeList list;
    list.codes.push_back(parseCodeSource(std::string("last_level = 0\n0 = ") + json(code) + "\n", "codes.txt").codes.at(0));
    const std::string bytes = compileCodes(list, "codes.txt");
    std::string hex;
    for (unsigned char c : bytes) {
      static const char* digits = "0123456789abcdef";
      hex += digits[c >> 4];
      hex += digits[c & 15];
    }
    return answer("{\"ok\":true,\"hex\":" + json(hex) + "}");
  } catch (const SourceError& e) {
    return answer("{\"ok\":false,\"error\":" + json(e.what()) + "}");
  }
}

// The pictures of the data, with their sizes: [{"name":"PICS\\X","width","height"}].
EMSCRIPTEN_KEEPALIVE const char* ws_pictures() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/data/PICS")) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.ends_with(".FS9")) names.push_back(name.substr(0, name.size() - 4));
  }
  std::sort(names.begin(), names.end());
  std::string out = "[";
  for (const std::string& name : names) {
    Pc pc;
    pc.files.root = "/data";
    float w = 0, h = 0;
    try {
      openFile(pc, 1, "PICS\\" + name + ".FS9");
      w = readPlainNumberField(pc, 1, "the picture size");
      h = readPlainNumberField(pc, 1, "the picture size");
    } catch (const RuntimeFailure&) {
      continue;
    }
    out += (out.size() > 1 ? "," : "") + std::string("{\"name\":") + json("PICS\\" + name) +
           ",\"width\":" + std::to_string(roundToInt(w) + 1) + ",\"height\":" + std::to_string(roundToInt(h) + 1) + "}";
  }
  return answer(out + "]");
}

// A test flight of the level last written: the game on the browser backend from the level
// start, the keyboard or (gamepad != 0) the gamepad steering, until the bubble reaches the exit,
// the player leaves with Esc or the lives run out. {"outcome", "passes", "kept"}; the attempt
// kept (the one reaching the exit, else the last) is ws_recording's.
EMSCRIPTEN_KEEPALIVE const char* ws_fly(int level, int gamepad) {
  auto program = std::make_unique<Program>();
  Program& p = *program;
  p.entries = &klivEntries();
  FlightRecorder recorder;
  RunResult run;
  std::string failure;
  try {
    std::unique_ptr<Host> host = makeWebHost(pageOptions(), p.pc, {});
    p.pc.files.root = workshop::kRoot;
    prepareWithoutStartup(p);
    enterLevel(p, level, gamepad ? kJoystick : kKeyboard);
    if (gamepad) calibrateGamepad(p.state);
    p.observer = &recorder;
    RunStop stop;
    stop.atOutcomes = {AttemptOutcome::Completed, AttemptOutcome::Escaped};
    stop.leavingPlay = true;
    stop.failuresToCaller = true;
    // No intro page: the maker knows which level this is.
    p.state.positionTable.fill(0);
    p.state.directionTable.fill(0);
    flying = &p;
    run = runKliv(p, Entry::LevelStartRestart, stop);
  } catch (const RuntimeFailure& f) {
    failure = f.cause;
  } catch (const ProgramEnd&) {
    failure = "the program ended";
  }
  flying = nullptr;
  flightRecording() = recorder.recording;
  return answer("{\"outcome\":" + (recorder.kept ? json(outcomeName(recorder.lastOutcome)) : outcomeJson(run.outcome)) +
                ",\"passes\":" + std::to_string(recorder.recording.size()) +
                ",\"failure\":" + json(failure) + "}");
}

EMSCRIPTEN_KEEPALIVE const uint8_t* ws_recording() { return flightRecording().data(); }
EMSCRIPTEN_KEEPALIVE int ws_recording_size() { return static_cast<int>(flightRecording().size()); }

// A recording of the level last written flown in the page as the menu's replay flies it, until
// its attempt ends: {"outcome", "failure"}.
EMSCRIPTEN_KEEPALIVE const char* ws_replay(int level, const uint8_t* bytes, int size) {
  const std::string log = workshop::levelFile(level).substr(0, workshop::levelFile(level).size() - 4) + ".LOG";
  workshop::writeFile(log, std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)));
  auto program = std::make_unique<Program>();
  Program& p = *program;
  p.entries = &klivEntries();
  RunResult run;
  std::string failure;
  try {
    std::unique_ptr<Host> host = makeWebHost(pageOptions(), p.pc, {});
    p.pc.files.root = workshop::kRoot;
    prepareWithoutStartup(p);
    enterReplay(p, level);
    RunStop stop = RunStop::attempt();
    flying = &p;
    run = runKliv(p, Entry::LevelStartRestart, stop);
  } catch (const RuntimeFailure& f) {
    failure = f.cause;
  } catch (const ProgramEnd&) {
    failure = "the program ended";
  }
  flying = nullptr;
  return answer("{\"outcome\":" + outcomeJson(run.outcome) + ",\"failure\":" + json(failure) + "}");
}

// For the page's tests: the shadow text of a running flight's screen, row by row, in UTF-8.
EMSCRIPTEN_KEEPALIVE const char* ws_test_text() {
  std::string text;
  if (const Pc* pc = webActivePc()) {
    for (int row = 1; row <= pc->video.rows; ++row) text += utf8FromCp437(kliv::text::shadowRow(pc->video, row)) + "\n";
  }
  return answer(text);
}

// For the page's tests: where the flying bubble is, [x, y, time left], or null.
EMSCRIPTEN_KEEPALIVE const char* ws_test_bubble() {
  if (!flying) return answer("null");
  const GameState& g = flying->state;
  return answer("[" + std::to_string(g.bubbleX) + "," + std::to_string(g.bubbleY) + "," + std::to_string(g.timeLeft) + "]");
}

}  // extern "C"

// The module's main only readies the data root; the page calls the exports.
int main() {
  kliv::workshop::prepareRoot();
  return 0;
}
