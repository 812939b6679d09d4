// The headless backend: a real driver for the emulated PC that never waits. Virtual time runs
// as fast as the program spends it; input comes from a script, tones go to a log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "frame/pc/host.h"
#include "host/handoff.h"
#include "host/options_screen.h"
#include "host/progress.h"
#include "host/script.h"

namespace kliv {

struct HostOptions;

struct HeadlessSetup {
  double stopAfterSeconds = 600;          // the run ends (status 0) after this much virtual time
  std::unique_ptr<ScriptRunner> script;   // may be null: no input at all
  std::unique_ptr<std::ostream> toneLog;  // may be null: tones are not logged
  std::filesystem::path exeDir;           // where runProgram finds its programs
  std::string programName = "kliv";       // for lines on stderr
  // For handing the script on to a program we start, and for going on with a caller's script.
  std::string scriptPath;
  std::string tonesPath;
  int64_t toneOffset = 0;    // tone times are counted from the first program's start
  std::string handoffPath;   // set when we go on with a caller's script: written back at the end
  // The player's choices as this run has them: handed on to a program we start, and reported
  // back to our caller (formatRunChoices).
  std::string runChoices;
  std::optional<std::filesystem::path> progressFile;  // --progress: kept progress, else none
  // As the options and the settings file give them; without them the script keeps the steering
  // it was made with and the options screen works on the defaults.
  std::optional<Settings> settings;
  std::filesystem::path settingsFile;   // where the options screen writes them, empty for none
};

class HeadlessHost final : public Host {
 public:
  static constexpr int64_t kSyncInterval = 1'000'000;  // 1 ms of virtual time

  // Takes over pc: sets pc.host and the first synchronisation point.
  HeadlessHost(Pc& pc, HeadlessSetup setup);
  ~HeadlessHost() override;

  void sync(Pc& pc) override;
  void toneScheduled(const Pc& pc, const Tone& tone) override;
  bool runProgram(Pc& pc, const std::string& program, const std::string& tail) override;
  void holdErrorScreen(Pc& pc) override;
  std::optional<KeptProgress> keptProgress() override;
  void keepProgress(const KeptProgress& progress) override;

  // What the last program we started handed back (its run choices among it), for tests.
  const std::optional<Handoff>& lastHandBack() const { return lastHandBack_; }

 private:
  HeadlessSetup setup_;
  int64_t stopAt_;
  Pc* pc_;
  int scriptEndStatus_ = -1;  // the script ended the run with this status
  std::optional<Handoff> lastHandBack_;
  ProgressStore progress_;
  Settings settings_;
  OptionsScreen screen_;

  void applyOption(OptionsScreen::Change change);
};

// One line of the tone log: "START FREQUENCY TICKS", start in virtual seconds with 3 decimals.
std::string toneLogLine(const Tone& tone, int64_t offset = 0);

// The headless host for the options (--script, --tones, --stop-after). A script or a tone log
// that cannot be opened is named on stderr and ends the run with status 2.
std::unique_ptr<Host> makeHeadlessHost(const HostOptions& options, Pc& pc);

}  // namespace kliv
