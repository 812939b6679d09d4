// The drawing services as the programs call them, through the Pc so that the cost accounting is
// part of every figure.
#include <benchmark/benchmark.h>

#include "frame/pc/pc.h"
#include "frame/pc/present.h"

namespace kliv {
namespace {

Pc graphicsPc() {
  Pc pc;
  pc.setMode(DisplayMode::High640x480);
  return pc;
}

void BM_LineAcrossTheScreen(benchmark::State& state) {
  Pc pc = graphicsPc();
  int c = 0;
  for (auto _ : state) pc.line(0, 0, 639, 479, static_cast<float>(++c & 15));
}
BENCHMARK(BM_LineAcrossTheScreen);

void BM_Circle(benchmark::State& state) {
  Pc pc = graphicsPc();
  const float r = static_cast<float>(state.range(0));
  int c = 0;
  for (auto _ : state) pc.circle(320, 240, r, static_cast<float>(++c & 15));
}
BENCHMARK(BM_Circle)->Arg(10)->Arg(60);

// A rim of the largest radius a data file can give, crossing the screen: only its part on the
// screen is walked, so it costs about what a screen-sized circle does.
void BM_HugeCircleAcrossTheScreen(benchmark::State& state) {
  Pc pc = graphicsPc();
  const bool arc = state.range(0) != 0;
  int c = 0;
  for (auto _ : state)
    pc.circle(320, 240 + 2.68e8f, 2.68e8f, static_cast<float>(++c & 15),
              arc ? std::optional<draw::ArcRange>(draw::ArcRange{1.5f, 1.6f}) : std::nullopt);
}
BENCHMARK(BM_HugeCircleAcrossTheScreen)->Arg(0)->Arg(1);

void BM_PaintTheWholeScreen(benchmark::State& state) {
  Pc pc = graphicsPc();
  int c = 0;
  for (auto _ : state) pc.paint(320, 240, static_cast<float>(++c & 15));
}
BENCHMARK(BM_PaintTheWholeScreen);

void BM_SetPaletteEntry(benchmark::State& state) {
  Pc pc = graphicsPc();
  int i = 0;
  for (auto _ : state) {
    ++i;
    pc.setPaletteEntry(static_cast<float>(i & 15), static_cast<float>(i & 63), 20, 40);
  }
}
BENCHMARK(BM_SetPaletteEntry);

void BM_PresentFrame640x480(benchmark::State& state) {
  Pc pc = graphicsPc();
  for (int c = 0; c < 16; ++c) pc.filledBox(c * 40.0f, 0, c * 40.0f + 39, 479, static_cast<float>(c));
  for (auto _ : state) benchmark::DoNotOptimize(presentFrame(pc.video, true, 16));
}
BENCHMARK(BM_PresentFrame640x480);

}  // namespace
}  // namespace kliv
