// Headless game-loop passes per second: level 0 flown by its solution recording, a bubble of
// radius 10 moving in nearly every pass, no pacing, and every shipped level the same way. Each
// run flies the attempt from a snapshot taken where the game loop begins to its outcome, through
// the game's own trampoline; copying the snapshot back is not timed. Beside it, the least work a
// pass must do, as a yardstick: the 24 rim reads and the erase and redraw of a radius-10 bubble
// on a bare framebuffer, without any service of the PC. Each flight also counts the allocations
// its passes make.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/counting_allocator.h"
#include "frame/pc/ellipse_outline.h"
#include "frame/pc/files.h"
#include "frame/pc/transfer.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "frame/program/startup.h"
#include "mains/kliv_entries.h"

namespace kliv {
namespace {

// The build's data directory: <build>/data beside <build>/bench.
std::filesystem::path dataRoot() {
  return executableDir().parent_path() / "data";
}

// A level as a replay of its recording, stopped where the game loop begins.
std::unique_ptr<Program> attemptAtFirstPass(int level = 0) {
  auto p = std::make_unique<Program>();
  p->pc.files.root = dataRoot();
  p->entries = &klivEntries();
  prepareWithoutStartup(*p);
  enterReplay(*p, level);
  if (runKliv(*p, Entry::LevelStartFull, RunStop::attempt(0)).end != RunEnd::Passes) return nullptr;
  return p;
}

void flyTheAttempt(benchmark::State& state, int level) {
  std::unique_ptr<Program> start;
  try {
    start = attemptAtFirstPass(level);
  } catch (const RuntimeFailure& f) {
    state.SkipWithError(("no level " + std::to_string(level) + " to fly: " + f.cause).c_str());
    return;
  }
  if (!start) {
    state.SkipWithError("the level start did not reach the game loop");
    return;
  }
  auto p = std::make_unique<Program>(*start);
  const RunStop toTheOutcome = RunStop::attempt();
  int64_t passes = 0;
  uint64_t allocated = 0;
  for (auto _ : state) {
    const uint64_t before = allocationsSoFar();
    passes += runKliv(*p, Entry::NextPass, toTheOutcome).passes;
    allocated += allocationsSoFar() - before;
    state.PauseTiming();
    *p = *start;  // the attempt is over: fly it again
    state.ResumeTiming();
  }
  state.counters["passes/s"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
  // Allocations of the flights, the end of each attempt included, shared out over their passes.
  state.counters["allocs/pass"] = passes > 0 ? static_cast<double>(allocated) / static_cast<double>(passes) : 0.0;
  benchmark::DoNotOptimize(p->state.bubbleX);
}

void BM_GameLoopPasses(benchmark::State& state) { flyTheAttempt(state, 0); }
BENCHMARK(BM_GameLoopPasses);

// Every shipped level flown the same way by its own recording: the argument is the level.
void BM_LevelPasses(benchmark::State& state) { flyTheAttempt(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_LevelPasses)->DenseRange(0, 23);

void BM_ReferenceKernel(benchmark::State& state) {
  constexpr int kWidth = 640, kHeight = 480;
  std::vector<uint8_t> screen(kWidth * kHeight, 0);
  // The bubble's two shapes: the outline of radius 10 and the highlight arc of radius 2r/3.
  const std::vector<draw::Offset> outline = draw::ellipseOutline(10, 10);
  const std::vector<draw::Offset> ring = draw::ellipseOutline(20.0 / 3, 20.0 / 3);
  std::vector<draw::Offset> highlight;
  for (uint32_t i : draw::arcMembers(ring, 20.0 / 3, 20.0 / 3, 1.7f, 3.1f)) highlight.push_back(ring[i]);
  // 24 rim samples: six rows on each side, above and below.
  std::array<draw::Offset, 24> rim;
  for (int i = 0; i < 6; ++i)
    for (int q = 0; q < 4; ++q) rim[i * 4 + q] = {(q & 1 ? 1 : -1) * (i + 1), (q & 2 ? 1 : -1) * (10 - i)};
  const auto drawShape = [&](const std::vector<draw::Offset>& shape, int x, int y, uint8_t c) {
    for (const draw::Offset& o : shape) screen[static_cast<std::size_t>(y - o.dy) * kWidth + x + o.dx] = c;
  };
  int x = 100, y = 200, lastX = x, lastY = y, dx = 1;
  int64_t passes = 0, seen = 0;
  for (auto _ : state) {
    for (const draw::Offset& o : rim) seen += screen[static_cast<std::size_t>(y + o.dy) * kWidth + x + o.dx];
    drawShape(outline, lastX, lastY, 0);
    drawShape(highlight, lastX, lastY, 0);
    drawShape(outline, x, y, 1);
    drawShape(highlight, x, y, 2);
    lastX = x, lastY = y;
    if (x + dx < 50 || x + dx > 590) dx = -dx;
    x += dx;
    ++passes;
    benchmark::DoNotOptimize(screen.data());
  }
  benchmark::DoNotOptimize(seen);
  state.counters["passes/s"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenceKernel);

}  // namespace
}  // namespace kliv
