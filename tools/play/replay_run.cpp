#include "tools/play/replay_run.h"

#include "frame/pc/host.h"
#include "frame/pc/keyboard.h"
#include "frame/pc/transfer.h"
#include "frame/program/control.h"
#include "frame/program/startup.h"
#include "mains/kliv_entries.h"

namespace kliv::tools {
namespace {

// Hands the level start a recording of the caller's instead of the level's own, and the passes
// to a trace.
class ReplayFeed : public PlayObserver {
 public:
  void afterPass(const Program& p) override {
    if (trace) trace->afterPass(p);
  }
  bool supplyRecording(Program& p) override {
    if (!recording || !*recording) return false;
    OpenFile f;
    f.name = "LEV_" + p.state.levelText + ".LOG";
    f.data = **recording;
    p.pc.files.slots[2] = std::move(f);
    return true;
  }

  const std::optional<std::vector<uint8_t>>* recording = nullptr;
  PassTrace* trace = nullptr;
};

// Puts feed in front of the program's observer for as long as it lives.
class Feeding {
 public:
  Feeding(Program& p, PlayObserver& feed) : p_(p), before_(p.observer) { p.observer = &feed; }
  ~Feeding() { p_.observer = before_; }
  Feeding(const Feeding&) = delete;
  Feeding& operator=(const Feeding&) = delete;

 private:
  Program& p_;
  PlayObserver* before_;
};

// The program's end is the caller's to see, as it would be without the run in between.
void passOnProgramEnd(const RunResult& r) {
  if (r.end == RunEnd::ProgramEnded) endProgram(r.status);
}

// Stands in for a player at the keyboard: every sixtieth of a second a key that steers nothing
// goes down and up, so whatever waits for a key goes on, and no key is ever held.
class KeyTapper final : public Host {
 public:
  void sync(Pc& pc) override {
    pc.keyboard.keyDown(scan::kReturn, '\r');
    pc.keyboard.keyUp(scan::kReturn);
    pc.nextSync = pc.now + kTapEvery;
  }
  void toneScheduled(const Pc&, const Tone&) override {}
  bool runProgram(Pc&, const std::string&, const std::string&) override { return false; }
  void holdErrorScreen(Pc&) override {}

 private:
  static constexpr int64_t kTapEvery = 1'000'000'000 / 60;
};

void printFloat(std::FILE* out, float v, char after) { std::fprintf(out, "%.9g%c", static_cast<double>(v), after); }

}  // namespace

std::string outcomeName(AttemptOutcome o) {
  switch (o) {
    case AttemptOutcome::Completed: return "completed";
    case AttemptOutcome::Burst: return "burst";
    case AttemptOutcome::RecordingEnded: return "recording ended";
    case AttemptOutcome::Escaped: return "escaped";
  }
  return "?";
}

void prepareProgram(Program& p, const std::filesystem::path& root) {
  p.pc.files.root = root;
  p.pc.host = nullptr;
  p.pc.nextSync = INT64_MAX;
  p.entries = &klivEntries();
  prepareWithoutStartup(p);
}

PassTrace::PassTrace(std::FILE* out) : out_(out) {
  std::fputs("pass,x,y,vx,vy,size,drawnSize,timeLeft,vflag,hflag,contact,code,time\n", out_);
}

void PassTrace::afterPass(const Program& p) {
  const GameState& g = p.state;
  std::fprintf(out_, "%d,", ++passes);
  for (float v : {g.bubbleX, g.bubbleY, g.vx, g.vy, g.sizeFactor, g.drawnSizeFactor, g.timeLeft, g.verticalFlag,
                  g.horizontalFlag, g.contactColour})
    printFloat(out_, v, ',');
  printFloat(out_, g.steeringCode, ',');
  // Virtual nanoseconds at the end of the pass: the pace of play, separate from its motion.
  std::fprintf(out_, "%lld\n", static_cast<long long>(p.pc.now));
}

ReplayResult runReplay(Program& p, int level, const std::optional<std::vector<uint8_t>>& recording,
                       std::FILE* traceFile) {
  ReplayFeed feed;
  feed.recording = &recording;
  std::optional<PassTrace> trace;
  if (traceFile) {
    trace.emplace(traceFile);
    feed.trace = &*trace;
  }
  const Feeding feeding(p, feed);
  enterReplay(p, level);
  const RunResult run = runKliv(p, Entry::LevelStartFull, RunStop::attempt());
  passOnProgramEnd(run);
  ReplayResult r;
  r.outcome = run.outcome.value_or(AttemptOutcome::RecordingEnded);
  r.pass = run.passes + 1;
  return r;
}

void startAttempt(Program& p, int level) {
  const std::optional<std::vector<uint8_t>> empty = std::vector<uint8_t>{};
  ReplayFeed feed;
  feed.recording = &empty;
  const Feeding feeding(p, feed);
  enterReplay(p, level);
  RunStop stop = RunStop::attempt();
  stop.afterPasses = 0;
  const RunResult run = runKliv(p, Entry::LevelStartFull, stop);
  passOnProgramEnd(run);
  if (run.end != RunEnd::Passes)
    fail("the level start of level " + std::to_string(level) + " did not reach the game loop");
}

void playFirstPass(Program& p, int level) {
  KeyTapper player;
  Host* const before = p.pc.host;
  const int64_t syncBefore = p.pc.nextSync;
  p.pc.host = &player;
  p.pc.nextSync = p.pc.now;
  enterLevel(p, level, kKeyboard);
  RunResult run;
  try {
    run = runKliv(p, Entry::LevelStartFull, RunStop::attempt(1));
  } catch (...) {
    p.pc.host = before;
    p.pc.nextSync = syncBefore;
    throw;
  }
  p.pc.host = before;
  p.pc.nextSync = syncBefore;
  passOnProgramEnd(run);
  if (run.end != RunEnd::Passes)
    fail("level " + std::to_string(level) + " did not reach its first pass of flight");
}

std::optional<AttemptOutcome> stepPass(Program& p) {
  RunStop stop = RunStop::attempt();
  stop.afterPasses = 1;
  const RunResult run = runKliv(p, Entry::NextPass, stop);
  passOnProgramEnd(run);
  if (run.end == RunEnd::Passes) return std::nullopt;
  return run.outcome.value_or(AttemptOutcome::RecordingEnded);
}

}  // namespace kliv::tools
