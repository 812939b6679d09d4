// kliv-record: a person plays one level in the window; when the bubble reaches the exit, the
// steering code of every pass of that attempt is written as LEV_nnn.LOG (byte = code + 5).
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/pc/numbers.h"
#include "frame/pc/write_file.h"
#include "frame/pc/transfer.h"
#include "frame/program/control.h"
#include "frame/program/error_stop.h"
#include "frame/program/program.h"
#include "frame/program/startup.h"
#include "host/options.h"
#include "levels/level_loader.h"
#include "mains/kliv_entries.h"
#include "tools/tool_args.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecordingOffset = 5;
constexpr int kHighestWritableCode = 250;  // a byte holds code + 5
// Every code above the keypad steers alike (no key: the rebound damping only), so an unwritable
// code is stored as this one.
constexpr int kAnyReleaseCode = 200;
constexpr int kNotRecorded = 1;
constexpr int kWrongCommandLine = 2;
constexpr int kNotWritten = 3;

// Collects the codes of the current attempt and writes them when it reaches the exit.
class Recorder : public kliv::PlayObserver {
 public:
  explicit Recorder(fs::path out) : out_(std::move(out)) {}
  void afterPass(const kliv::Program& p) override {
    int code = kliv::roundToInt(p.state.steeringCode);
    if (code > kHighestWritableCode || code < -kRecordingOffset) code = kAnyReleaseCode;
    bytes_.push_back(static_cast<uint8_t>(code + kRecordingOffset));
  }
  void outcome(const kliv::Program&, kliv::AttemptOutcome o) override {
    if (o == kliv::AttemptOutcome::Completed) {
      const std::string error =
          kliv::writeWholeFile(out_, std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
      written = error.empty();
      failed = !written;
      if (written) std::cerr << "kliv-record: wrote " << out_.string() << " (" << bytes_.size() << " passes)\n";
      else std::cerr << "kliv-record: " << error << " (" << bytes_.size() << " passes not recorded)\n";
    }
    bytes_.clear();  // a burst: the next attempt is recorded from its first pass
  }
  bool written = false;
  bool failed = false;  // the attempt reached the exit, but its file could not be written

 private:
  fs::path out_;
  std::vector<uint8_t> bytes_;
};

// A gamepad's axes span 1..200 and its first button pulls bit 4 of the port byte low: the
// calibration the joystick steering would otherwise ask the player for.
void calibrateGamepad(kliv::GameState& g) {
  g.joyLeftX = 1;
  g.joyRightX = 200;
  g.joyUpY = 1;
  g.joyDownY = 200;
  g.portAtRelease = 0xF0;
  g.portBeforePress = 0xE0;
}

// The attempt ends the recording when it reaches the exit or the player leaves it with Esc; a
// burst starts the level again, until the lives run out and the game leaves play.
kliv::RunStop recordingStop() {
  kliv::RunStop stop;
  stop.atOutcomes = {kliv::AttemptOutcome::Completed, kliv::AttemptOutcome::Escaped};
  stop.leavingPlay = true;
  return stop;
}

}  // namespace

static int runTool(int argc, char** argv) {
  // --force is ours; every other option is the window's.
  std::vector<char*> args;
  bool force = false;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--force") force = true;
    else args.push_back(argv[i]);
  }
  std::string error;
  std::optional<kliv::HostOptions> options =
      kliv::parseHostOptions(static_cast<int>(args.size()), args.data(), error);
  if (!options) {
    std::cerr << "kliv-record: " << error << "\n";
    return kWrongCommandLine;
  }
  std::istringstream tail(options->commandTail);
  std::string levelArg, device;
  tail >> levelArg >> device;
  const std::optional<int> level = kliv::tools::levelNumber(levelArg);
  const std::string text = std::string(
                               "Usage: kliv-record [--force] [OPTION]... LEVEL [gamepad]\n"
                               "Opens the window and lets you play LEVEL with the keyboard (or the gamepad). When the\n"
                               "bubble reaches the exit, the attempt is written as LEV_nnn.LOG in the current\n"
                               "directory. Esc ends without writing. An existing LEV_nnn.LOG is replaced only with\n"
                               "--force.\n\n") +
                           kliv::hostOptionsHelp();
  const kliv::tools::ToolUsage usage{"kliv-record", text};
  if (options->help) return usage.help();
  if (!level || !(device.empty() || device == "gamepad")) return usage.wrongShowingUsage();
  const fs::path out = fs::current_path() / ("LEV_" + kliv::levelText(static_cast<float>(*level)) + ".LOG");
  std::error_code ec;
  if (!force && fs::exists(fs::symlink_status(out, ec))) {
    std::cerr << "kliv-record: " << out.string() << " exists; --force replaces it\n";
    return kWrongCommandLine;
  }
  auto program = std::make_unique<kliv::Program>();
  kliv::Program& p = *program;
  p.entries = &kliv::klivEntries();
  try {
    std::unique_ptr<kliv::Host> host = kliv::makeHost(*options, p.pc);
    Recorder recorder(out);
    p.observer = &recorder;
    try {
      kliv::prepareWithoutStartup(p);
    } catch (const kliv::RuntimeFailure& failure) {
      return kliv::errorStop(p, failure.cause);  // no level codes: the game would stop the same way
    }
    kliv::enterLevel(p, *level, device == "gamepad" ? kliv::kJoystick : kliv::kKeyboard);
    if (p.state.inputMode == kliv::kJoystick) calibrateGamepad(p.state);
    const kliv::RunResult run = kliv::runKliv(p, kliv::Entry::LevelStartFull, recordingStop());
    if (recorder.failed) return kNotWritten;
    if (run.end == kliv::RunEnd::ProgramEnded) return run.status;
    return recorder.written ? 0 : kNotRecorded;
  } catch (const kliv::ProgramEnd& e) {
    return e.status;  // the host gave up before the level began
  }
}

int main(int argc, char** argv) { return kliv::tools::guardedMain("kliv-record", runTool, argc, argv); }
