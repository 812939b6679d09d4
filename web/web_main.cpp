// kliv in a web page: the game and its closing sequence in one module, on the browser backend,
// and the hooks through which the page's tests read the screen, fly recordings and time passes.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "closing/plopp_state.h"
#include "closing/run_plopp.h"
#include "frame/pc/cp437.h"
#include "frame/pc/text.h"
#include "frame/pc/transfer.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "frame/program/startup.h"
#include "frontend/level_codes.h"
#include "host/options.h"
#include "host/pacer.h"
#include "host/web_host.h"
#include "host/web_page.h"
#include "levels/level_loader.h"
#include "mains/kliv_entries.h"
#include "play/outcomes.h"
#include "tests/frames/frame_log.h"
#include "tools/play/replay_run.h"

EM_JS(void, kliv_page_program_ended, (int status), { KlivPage.programEnded(status); });
EM_JS(void, kliv_page_options_refused, (), { KlivPage.optionsRefused(); });
EM_ASYNC_JS(void, kliv_page_wait_restart, (), { await KlivPage.restartWanted(); });
EM_JS(int, kliv_page_test_wants_frame_log, (), { return KlivPage.test.wantsFrameLog() ? 1 : 0; });
EM_JS(int, kliv_page_test_whole_picture_rule, (), { return KlivPage.test.wholePictureRule() ? 1 : 0; });

namespace {

// The page's files: the build's data/ is packed as /data, beside the "executable" at /.
constexpr const char* kDataRoot = "/data";
// Where the frame log goes when the page's test asks for it; the test reads it from the page's files.
constexpr const char* kFrameLogFile = "/tmp/kliv-frames.log";

// plopp, as the finale starts it: in kliv's place on the same canvas, until it ends.
int runPloppInPage(const kliv::HostOptions& options) {
  auto plopp = std::make_unique<kliv::Plopp>();
  try {
    std::unique_ptr<kliv::Host> host = kliv::makeWebHost(options, plopp->pc, {});
    return kliv::runPlopp(*plopp, options.commandTail, std::cerr);
  } catch (const kliv::ProgramEnd& end) {
    return end.status;
  }
}

std::string& hookText() {
  static std::string text;
  return text;
}

}  // namespace

// ---- the page's test hooks; each returns at once, never waiting for the browser ----
extern "C" {

// The shadow text of the running program's screen, row by row, in UTF-8.
EMSCRIPTEN_KEEPALIVE const char* kliv_test_text() {
  std::string& text = hookText();
  text.clear();
  if (const kliv::Pc* pc = kliv::webActivePc()) {
    for (int row = 1; row <= pc->video.rows; ++row) text += kliv::utf8FromCp437(kliv::text::shadowRow(pc->video, row)) + "\n";
  }
  return text.c_str();
}

// The name of the program running in the page: "kliv", or "plopp" while the finale runs it.
EMSCRIPTEN_KEEPALIVE const char* kliv_test_program() {
  hookText() = kliv::webActiveProgram();
  return hookText().c_str();
}

// The keyboard's latest scan code, the one the steering reads (a release code when none is down).
EMSCRIPTEN_KEEPALIVE int kliv_test_latest_scan() {
  const kliv::Pc* pc = kliv::webActivePc();
  return pc ? pc->keyboard.latestScan : 0;
}

// Joystick A's reading on an axis (0 x, 1 y), 1..200, as the running program's PC holds it.
EMSCRIPTEN_KEEPALIVE int kliv_test_stick(int axis) {
  const kliv::Pc* pc = kliv::webActivePc();
  return pc ? (axis == 0 ? pc->gamePort.axisX : pc->gamePort.axisY) : 0;
}

// The per-pass trace of a level of the data root flown from its own recording, as kliv-replay
// --trace writes it; empty if the flight fails.
EMSCRIPTEN_KEEPALIVE const char* kliv_test_trace(int level, const char* root) {
  std::string& text = hookText();
  text.clear();
  const char* path = "/tmp/kliv-trace.csv";
  std::FILE* trace = std::fopen(path, "w");
  if (!trace) return text.c_str();
  try {
    auto p = std::make_unique<kliv::Program>();
    kliv::tools::prepareProgram(*p, root);
    kliv::tools::runReplay(*p, level, std::nullopt, trace);
  } catch (const std::exception& e) {
    std::cerr << "kliv: trace of level " << level << ": " << e.what() << "\n";
  }
  std::fclose(trace);
  if (std::FILE* in = std::fopen(path, "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
    std::fclose(in);
  }
  std::remove(path);
  return text.c_str();
}

// Game-loop passes per second of the wall clock, measured as the native benchmark does: level's
// attempt flown from a snapshot where its game loop begins to its outcome, again and again for
// about that many seconds, no pacing. 0 if the level does not reach its game loop.
EMSCRIPTEN_KEEPALIVE double kliv_test_pass_rate(int level, double seconds) {
  using Clock = std::chrono::steady_clock;
  auto start = std::make_unique<kliv::Program>();
  start->pc.files.root = kDataRoot;
  start->entries = &kliv::klivEntries();
  kliv::prepareWithoutStartup(*start);
  kliv::enterReplay(*start, level);
  if (kliv::runKliv(*start, kliv::Entry::LevelStartFull, kliv::RunStop::attempt(0)).end != kliv::RunEnd::Passes)
    return 0;
  auto p = std::make_unique<kliv::Program>(*start);
  const kliv::RunStop toTheOutcome = kliv::RunStop::attempt();
  int64_t passes = 0;
  Clock::duration flying{};
  while (flying < std::chrono::duration<double>(seconds)) {
    const Clock::time_point t0 = Clock::now();
    passes += kliv::runKliv(*p, kliv::Entry::NextPass, toTheOutcome).passes;
    flying += Clock::now() - t0;
    *p = *start;  // the attempt is over: fly it again (not timed)
  }
  return static_cast<double>(passes) / std::chrono::duration<double>(flying).count();
}

}  // extern "C"

namespace {

// The page's test of the finale (the page's address asks for it with ?arg=--test-finale): the
// last level was just completed, its picture is on the screen behind a black palette, and the
// game goes on from the finale, which starts plopp in the page and comes back to the intro.
void fromTheFinale(kliv::Program& p) {
  kliv::GameState& g = p.state;
  kliv::prepareWithoutStartup(p);
  g.currentLevel = g.lastLevel;
  p.pc.setMode(kliv::DisplayMode::High640x480);
  kliv::loadLevel(p);
  g.currentLevel = g.lastLevel + 1;
  for (int i = 0; i <= 16; ++i) p.pc.setPaletteEntry(static_cast<float>(i), 0, 0, 0);
  kliv::finale(p);
}

// Options of the command line that mean nothing in a page (no headless run, no script or
// settings file, the browser's own window and fullscreen): refused, as a bad option is.
constexpr std::string_view kNotInThePage[] = {"--headless", "--script", "--config", "--handoff", "--tones",
                                              "--stop-after", "--fullscreen", "--window", "--scale",
                                              "--help", "--version"};

std::optional<std::string> refusedOption(const std::vector<char*>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") break;
    const std::string_view name = arg.substr(0, arg.find('='));
    for (std::string_view refused : kNotInThePage)
      if (name == refused) return "option " + std::string(name) + " does not apply in the page";
  }
  return std::nullopt;
}

// What the player chose last time (the mute button, the options screen), where the address
// does not say otherwise.
void applyStoredChoices(kliv::HostOptions& o) {
  const auto given = [&](std::string_view key) {
    return std::find(o.givenOptions.begin(), o.givenOptions.end(), key) != o.givenOptions.end();
  };
  if (!given("mute"))
    if (const std::optional<std::string> v = kliv::page::readStored(kliv::page::kStoredMute)) o.mute = *v == "1";
  if (!given("volume"))
    if (const std::optional<std::string> v = kliv::page::readStored(kliv::page::kStoredVolume)) {
      char* end = nullptr;
      const double volume = std::strtod(v->c_str(), &end);
      if (end != v->c_str() && *end == 0 && volume >= 0 && volume <= 1) o.volume = volume;
    }
  if (!given("scaling"))
    if (const std::optional<std::string> v = kliv::page::readStored(kliv::page::kStoredScaling))
      if (const std::optional<kliv::Scaling> s = kliv::parseScaling(*v)) o.scaling = *s;
  if (!given("colour-aid"))
    if (const std::optional<std::string> v = kliv::page::readStored(kliv::page::kStoredColourAid)) o.colourAid = *v == "1";
  if (const std::optional<std::string> v = kliv::page::readStored(kliv::page::kStoredLetterSteering))
    o.letterSteering = *v == "1";
}

// One run of kliv in the page, from its start to its end; its exit status.
int runOnce(const kliv::HostOptions& options, bool finale) {
  // The program object is large (screen pages); keep it off the stack.
  auto program = std::make_unique<kliv::Program>();
  program->entries = &kliv::klivEntries();
  // Only the page's test asks for it: a record of every presented picture, and whether it
  // showed the bubble whole; and the whole-picture rule off, to show that it is needed.
  std::unique_ptr<kliv::FrameLog> frameLog;
  if (kliv_page_test_wants_frame_log()) {
    frameLog = std::make_unique<kliv::FrameLog>(std::ofstream(kFrameLogFile));
    program->observer = frameLog.get();
  }
  kliv::setFrameSink(frameLog.get());
  kliv::setWholePictureRule(kliv_page_test_whole_picture_rule() != 0);
  try {
    std::unique_ptr<kliv::Host> host = kliv::makeWebHost(options, program->pc, {{"plopp", runPloppInPage}});
    return finale ? kliv::runKlivFrom(*program, fromTheFinale) : kliv::runKliv(*program);
  } catch (const kliv::ProgramEnd& end) {
    return end.status;  // the host gave up before the program started
  } catch (const std::exception& e) {
    std::cerr << "kliv: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  const auto testFinale = std::find(args.begin(), args.end(), std::string_view("--test-finale"));
  const bool finale = testFinale != args.end();
  if (finale) args.erase(testFinale);
  std::string error;
  std::optional<kliv::HostOptions> options =
      kliv::parseHostOptions(static_cast<int>(args.size()), args.data(), error);
  if (const std::optional<std::string> refused = refusedOption(args); options && refused) {
    options.reset();
    error = *refused;
  }
  if (!options) {
    // The page shows this line: the address, not the player, has to change.
    std::cerr << "kliv: " << error << "\n";
    kliv_page_options_refused();
    return 2;
  }
  options->programName = "kliv";  // not the module's stand-in for argv[0]
  // The page outlives the game: when it ends, the page offers to start it again, from the start.
  for (bool first = true;; first = false) {
    kliv::HostOptions run = *options;
    applyStoredChoices(run);
    kliv_page_program_ended(runOnce(run, finale && first));
    kliv_page_wait_restart();
  }
}
