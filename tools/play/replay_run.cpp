#include "tools/play/replay_run.h"

#include "frame/control.h"
#include "frame/pc/transfer.h"
#include "frontend/level_codes.h"
#include "levels/level_start.h"
#include "play/game_loop.h"

namespace kliv::tools {
namespace {

// Watches one attempt: counts passes, remembers how it ended, forwards passes to a trace, and
// hands the level start a recording of the caller's instead of the level's own.
class AttemptWatch : public PlayObserver {
 public:
  void afterPass(const Program& p) override {
    ++passes;
    if (trace) trace->afterPass(p);
  }
  void outcome(const Program&, AttemptOutcome o) override {
    if (!ended) ended = o;
  }
  bool supplyRecording(Program& p) override {
    if (!recording || !*recording) return false;
    OpenFile f;
    f.name = "LEV_" + p.state.levelText + ".LOG";
    f.data = **recording;
    p.pc.files.slots[2] = std::move(f);
    return true;
  }

  int passes = 0;
  std::optional<AttemptOutcome> ended;
  const std::optional<std::vector<uint8_t>>* recording = nullptr;
  PassTrace* trace = nullptr;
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
  float units = 1;
  p.pc.calibratedDelay(units, p.state.delayCount);
  if (p.state.delayCount == 0) p.state.delayCount = 3000;
  readLevelCodeFile(p);
  p.state.inputMode = kKeyboard;
}

void enterAsReplay(Program& p, int level) {
  GameState& g = p.state;
  g.currentLevel = static_cast<float>(level);
  g.gameStartLevel = g.currentLevel;
  g.savedInputMode = g.inputMode;
  g.inputMode = kReplay;
  g.cheatMode = 0;
  g.collisionsOff = 0;
  g.lives = 3;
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
  AttemptWatch watch;
  watch.recording = &recording;
  std::optional<PassTrace> trace;
  if (traceFile) {
    trace.emplace(traceFile);
    watch.trace = &*trace;
  }
  PlayObserver* before = p.observer;
  p.observer = &watch;
  struct Restore {
    Program& p;
    PlayObserver* before;
    ~Restore() { p.observer = before; }
  } restore{p, before};

  enterAsReplay(p, level);
  Entry next = Entry::LevelStartFull;
  for (;;) {
    try {
      switch (next) {
        case Entry::LevelStartFull: levelStartFull(p);
        case Entry::LevelStartRestart: levelStartRestart(p);
        case Entry::GameLoop: gameLoop(p);
        default: break;
      }
      break;
    } catch (const JumpTo& jump) {
      next = jump.entry;
      if (next != Entry::LevelStartFull && next != Entry::LevelStartRestart && next != Entry::GameLoop) break;
    }
  }
  ReplayResult r;
  r.outcome = watch.ended.value_or(AttemptOutcome::RecordingEnded);
  r.pass = watch.passes + 1;
  return r;
}

void startAttempt(Program& p, int level) {
  const std::optional<std::vector<uint8_t>> empty = std::vector<uint8_t>{};
  AttemptWatch watch;
  watch.recording = &empty;
  PlayObserver* before = p.observer;
  p.observer = &watch;
  enterAsReplay(p, level);
  try {
    levelStartFull(p);
  } catch (const JumpTo& jump) {
    p.observer = before;
    if (jump.entry == Entry::GameLoop) {
      p.pc.startPassClock();  // as the game loop's entry does
      return;
    }
    fail("the level start of level " + std::to_string(level) + " did not reach the game loop");
  } catch (...) {
    p.observer = before;
    throw;
  }
}

std::optional<AttemptOutcome> stepPass(Program& p) {
  struct Watch : PlayObserver {
    std::optional<AttemptOutcome> ended;
    void outcome(const Program&, AttemptOutcome o) override { ended = o; }
  } watch;
  PlayObserver* before = p.observer;
  p.observer = &watch;
  try {
    gameLoopPass(p);
  } catch (const JumpTo& jump) {
    p.observer = before;
    // A level behaviour that abandons its pass restarts the loop: the attempt goes on.
    if (jump.entry == Entry::GameLoop && !watch.ended) {
      p.pc.startPassClock();
      return std::nullopt;
    }
    return watch.ended.value_or(AttemptOutcome::RecordingEnded);
  } catch (...) {
    p.observer = before;
    throw;
  }
  p.observer = before;
  return std::nullopt;
}

}  // namespace kliv::tools
