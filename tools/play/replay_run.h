// Playing a level headless the way a replay does, for the replay runner, the solver and tests,
// through the game's own trampoline with a stop condition (frame/program/control.h). The Pc has no host:
// the virtual clock runs on without ever waiting.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frame/program/program.h"

namespace kliv::tools {

struct ReplayResult {
  AttemptOutcome outcome = AttemptOutcome::RecordingEnded;
  int pass = 0;  // the pass in which the attempt ended, counting from 1
};

std::string outcomeName(AttemptOutcome o);

// Readies a fresh program without a host on the data under root as the start-up leaves it:
// delay calibrated, level codes read, keyboard steering.
void prepareProgram(Program& p, const std::filesystem::path& root);

// The CSV trace of the passes: a header line, then one line per pass, floats with nine
// significant digits so that they read back to the same value.
class PassTrace : public PlayObserver {
 public:
  explicit PassTrace(std::FILE* out);
  void afterPass(const Program& p) override;
  int passes = 0;

 private:
  std::FILE* out_;
};

// Runs the level start's full entry and the game loop until the attempt's outcome is known.
// recording, when given, stands in for the level's own LEV_nnn.LOG; trace, when given, gets
// every pass. A run-time failure of the game propagates as RuntimeFailure.
ReplayResult runReplay(Program& p, int level, const std::optional<std::vector<uint8_t>>& recording,
                       std::FILE* trace = nullptr);

// Runs the level start of a replay with an empty recording in slot 2 and stops where the game
// loop would begin. Bytes appended to slot 2 then steer the passes of stepPass.
void startAttempt(Program& p, int level);

// Runs the level start as a player meets it (keyboard steering, three lives, the level's page
// and the ready prompt each answered by a key that steers nothing) and then the first pass of
// flight with no key held; stops after that pass, where a window would present it.
void playFirstPass(Program& p, int level);

// Steps an attempt that is already running (a replay whose recording is in slot 2) by one pass;
// a pass that a level behaviour abandons counts as one, and the attempt goes on. Returns the
// outcome if the pass ended the attempt.
std::optional<AttemptOutcome> stepPass(Program& p);

}  // namespace kliv::tools
