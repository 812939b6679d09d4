// Headless game-loop passes per second: level 0 flown by its solution recording, a bubble of
// radius 10 moving in nearly every pass, no pacing. Each attempt restarts from a snapshot taken
// where the game loop begins; copying it back is not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "frame/control.h"
#include "frame/pc/files.h"
#include "frame/pc/transfer.h"
#include "frame/program.h"
#include "frontend/level_codes.h"
#include "levels/level_start.h"
#include "play/game_loop.h"

namespace kliv {
namespace {

// The build's data directory: <build>/data beside <build>/bench.
std::filesystem::path dataRoot() {
  return executableDir().parent_path() / "data";
}

// Level 0 as a replay of its recording, stopped where the game loop begins.
std::unique_ptr<Program> attemptAtFirstPass() {
  auto p = std::make_unique<Program>();
  p->pc.files.root = dataRoot();
  float units = 1;
  p->pc.calibratedDelay(units, p->state.delayCount);
  readLevelCodeFile(*p);
  GameState& g = p->state;
  g.currentLevel = 0;
  g.gameStartLevel = 0;
  g.savedInputMode = kKeyboard;
  g.inputMode = kReplay;
  g.lives = 3;
  try {
    levelStartFull(*p);
  } catch (const JumpTo& j) {
    if (j.entry == Entry::GameLoop) return p;
  }
  return nullptr;
}

void BM_GameLoopPasses(benchmark::State& state) {
  std::unique_ptr<Program> start;
  try {
    start = attemptAtFirstPass();
  } catch (const RuntimeFailure& f) {
    state.SkipWithError(("no level 0 to fly: " + f.cause).c_str());
    return;
  }
  if (!start) {
    state.SkipWithError("the level start did not reach the game loop");
    return;
  }
  auto p = std::make_unique<Program>(*start);
  int64_t passes = 0;
  for (auto _ : state) {
    try {
      gameLoopPass(*p);
      ++passes;
    } catch (const JumpTo&) {
      state.PauseTiming();
      *p = *start;  // the attempt is over: fly it again
      state.ResumeTiming();
    }
  }
  state.counters["passes/s"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(p->state.bubbleX);
}
BENCHMARK(BM_GameLoopPasses);

}  // namespace
}  // namespace kliv
