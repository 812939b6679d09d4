// The exit portal's animations and the game palette fades, watched service call by service call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "frame/pc/host.h"
#include "frame/program/program.h"
#include "play/exit_portal.h"
#include "play/float_loop.h"
#include "play/game_palette.h"

namespace kliv {
namespace {

// Hands control to the test after every service call (or, with a longer step, every so often
// while the program waits).
class WatchingHost : public Host {
 public:
  explicit WatchingHost(Pc& pc, int64_t step = 1) : step_(step) {
    pc.host = this;
    pc.nextSync = pc.now + step_;
  }
  void sync(Pc& pc) override {
    if (watch) watch(pc);
    pc.nextSync = pc.now + step_;
  }
  void toneScheduled(const Pc&, const Tone&) override {}
  bool runProgram(Pc&, const std::string&, const std::string&) override { return false; }
  void holdErrorScreen(Pc&) override {}

  std::function<void(Pc&)> watch;

 private:
  int64_t step_;
};

constexpr float kX = 200, kY = 150;

struct Scene {
  Program p;
  Scene() {
    p.pc.setMode(DisplayMode::High640x480);
    p.state.delayCount = 3000;
  }
  int pixel(int x, int y) const { return p.pc.video.pages[0][static_cast<std::size_t>(y) * 640 + x]; }
  // Pixels of a colour within distance r of the exit centre.
  int inDisc(int colour, float r) const {
    int n = 0;
    for (int y = -20; y <= 20; ++y)
      for (int x = -20; x <= 20; ++x)
        if (std::hypot(x, y) <= r && pixel(static_cast<int>(kX) + x, static_cast<int>(kY) + y) == colour) ++n;
    return n;
  }
  int notBlackInDisc(float r) const {
    int n = 0;
    for (int c = 1; c < 16; ++c) n += inDisc(c, r);
    return n;
  }
  // Fade steps, told by the time spent: a step is sixteen palette writes and nothing else.
  int64_t fadeSteps(float fade) {
    const int64_t before = p.pc.now;
    paletteFade(p, fade);
    const int64_t spent = p.pc.now - before, step = 16 * p.pc.costs.paletteWrite;
    EXPECT_EQ(spent % step, 0);
    return spent / step;
  }
  bool gamePaletteInForce() const {
    for (const GamePaletteEntry& e : kGamePalette) {
      const Rgb6 want{static_cast<uint8_t>(e.red), static_cast<uint8_t>(e.green), static_cast<uint8_t>(e.blue)};
      if (!(p.pc.video.dac[static_cast<std::size_t>(e.index)] == want)) return false;
    }
    return true;
  }
};

TEST(FloatLoop, CountsRunsAsSinglePrecisionAccumulation) {
  struct Case {
    float first, last, step;
    int runs;
  };
  const Case cases[] = {
      {2, 15, 0.1f, 130},                 // the opening rings: 2.0 .. 14.9
      {0, 0.8f, 0.02f, 41},               // the arcs of the rim
      {1, 0, -1.0f * 80.0f / 3000.0f, 38},  // a fade with delayCount 3000
      {0, 63, 0.5f, 127},
      {63, 0, -0.5f, 127},
      {15, 0, -1, 16},
      {1, 1, 1, 1},
      {0.5f, 0.5f, 0, 1},  // a step that cannot advance runs once instead of forever
  };
  for (const Case& c : cases) {
    float lastValue = NAN;
    EXPECT_EQ(floatLoop(c.first, c.last, c.step, [&](float v) { lastValue = v; }), c.runs)
        << c.first << " to " << c.last << " step " << c.step;
    if (c.runs == 130) {
      EXPECT_NEAR(lastValue, 14.9f, 1e-4f);
    }
  }
}

TEST(PaletteFade, StepsFollowDelayCount) {
  struct Case {
    float delayCount, fade;
    int64_t steps;
  };
  const Case cases[] = {
      {3000, 0, 38}, {3000, 1, 38}, {640, 0, 9}, {80, 1, 2}, {3000, 2, 1}, {3000, 3, 1}, {6000, 0, 76},
  };
  for (const Case& c : cases) {
    Scene s;
    s.p.state.delayCount = c.delayCount;
    EXPECT_EQ(s.fadeSteps(c.fade), c.steps) << "delayCount " << c.delayCount << ", p " << c.fade;
  }
}

TEST(PaletteFade, SetAtOnceGivesTheGamePaletteAndLeavesEntryZero) {
  Scene s;
  s.p.pc.setPaletteEntry(0, 1, 2, 3);
  paletteFade(s.p, 2);
  EXPECT_TRUE(s.gamePaletteInForce());
  EXPECT_EQ(s.p.pc.video.dac[0], (Rgb6{1, 2, 3}));
  EXPECT_EQ(s.p.pc.video.dac[kBorderRegister], (Rgb6{63, 10, 0}));  // the border is played too
}

TEST(PaletteFade, OutThenInRestoresTheTableExactly) {
  // With a step that lands on 1 the fade in ends at full brightness by itself.
  Scene s;
  s.p.state.delayCount = 640;
  s.p.pc.setPaletteEntry(0, 1, 2, 3);
  paletteFade(s.p, 2);
  paletteFade(s.p, 0);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(s.p.pc.video.dac[static_cast<std::size_t>(i)], Rgb6{}) << "entry " << i;
  paletteFade(s.p, 1);
  EXPECT_TRUE(s.gamePaletteInForce());
  EXPECT_EQ(s.p.pc.video.dac[0], (Rgb6{1, 2, 3}));
}

TEST(PaletteFade, AtOtherSpeedsTheFadeInStopsAStepShortAndTheSetCompletesIt) {
  // delayCount 3000: the last step is t = 0.987, so the level start sets the palette afterwards.
  Scene s;
  paletteFade(s.p, 2);
  paletteFade(s.p, 0);
  for (int i = 1; i <= 16; ++i) {
    const Rgb6 c = s.p.pc.video.dac[static_cast<std::size_t>(i)];
    EXPECT_LE(std::max({c.r, c.g, c.b}), 1) << "entry " << i << " nearly black";
  }
  paletteFade(s.p, 1);
  EXPECT_EQ(s.p.pc.video.dac[1], (Rgb6{7, 20, 62}));
  paletteFade(s.p, 2);
  EXPECT_TRUE(s.gamePaletteInForce());
}

TEST(ExitPortal, AppearsAsADiscThatGlowsUpAndFlashes) {
  Scene s;
  s.p.pc.filledBox(150, 100, 250, 200, 3);  // level graphics around the exit
  WatchingHost host(s.p.pc);
  std::vector<Rgb6> glow;
  host.watch = [&](Pc& pc) {
    if (glow.empty() || !(glow.back() == pc.video.dac[15])) glow.push_back(pc.video.dac[15]);
  };
  exitPortalAnimation(s.p, kX, kY, 0);
  ASSERT_FALSE(glow.empty());
  EXPECT_EQ(glow.front(), (Rgb6{0, 0, 0}));  // drawn while still invisible
  const auto brightest = std::max_element(glow.begin(), glow.end(), [](Rgb6 a, Rgb6 b) { return a.g < b.g; });
  EXPECT_EQ(*brightest, (Rgb6{63, 62, 63}));
  EXPECT_EQ(s.p.pc.video.dac[15], (Rgb6{63, 31, 63}));
  EXPECT_EQ(s.inDisc(3, 14.5f), 0);  // a solid disc over the level graphics
  EXPECT_GT(s.inDisc(15, 14.5f), 600);
  EXPECT_EQ(s.pixel(static_cast<int>(kX) + 17, static_cast<int>(kY)), 3);  // nothing beyond its rim
}

TEST(ExitPortal, OpensIn130RingsIntoABlackHole) {
  Scene s;
  exitPortalAnimation(s.p, kX, kY, 0);
  WatchingHost host(s.p.pc);
  // Each ring puts its colour (2, 1, 2, ...) on the ray to the right of the centre; nothing else
  // of the opening draws colours 1 or 2 there.
  std::vector<int> ray(16), ringColours;
  const auto readRay = [&](Pc& pc) {
    std::vector<int> now(16);
    for (int i = 0; i < 16; ++i) now[static_cast<std::size_t>(i)] = draw::point(pc.video, kX + i, kY);
    return now;
  };
  ray = readRay(s.p.pc);
  host.watch = [&](Pc& pc) {
    const std::vector<int> now = readRay(pc);
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i] != ray[i] && (now[i] == 1 || now[i] == 2)) ringColours.push_back(now[i]);
    ray = now;
  };
  exitPortalAnimation(s.p, kX, kY, 1);
  ASSERT_EQ(ringColours.size(), 130u);
  EXPECT_EQ(ringColours.front(), 2);
  EXPECT_EQ(ringColours.back(), 1);
  for (std::size_t i = 1; i < ringColours.size(); ++i) EXPECT_NE(ringColours[i], ringColours[i - 1]);
  // The outer circle has dissolved too: the whole disc is black.
  EXPECT_EQ(s.notBlackInDisc(16), 0);
}

TEST(ExitPortal, ClosesOverTheBubbleAndLeavesNothing) {
  Scene s;
  exitPortalAnimation(s.p, kX, kY, 0);
  exitPortalAnimation(s.p, kX, kY, 1);
  s.p.pc.circle(kX, kY, 10, 1);  // the bubble that glided in
  WatchingHost host(s.p.pc, 1'000'000);
  int mostCovered = 0;
  host.watch = [&](Pc&) { mostCovered = std::max(mostCovered, s.inDisc(15, 14.5f)); };
  const int64_t before = s.p.pc.now;
  exitPortalAnimation(s.p, kX, kY, 2);
  EXPECT_GT(mostCovered, 600);  // the disc was solid again, over the bubble
  EXPECT_EQ(s.p.pc.video.dac[15], (Rgb6{0, 0, 0}));
  EXPECT_EQ(s.notBlackInDisc(16), 0);
  // Sixteen calibrated waits of 0.05 pace the closing.
  const int64_t waits = 16 * (static_cast<int64_t>(0.05f * 3000) + 1) * s.p.pc.costs.delayPass;
  EXPECT_GE(s.p.pc.now - before, waits);
}

TEST(ExitPortal, AnyOtherModeDoesNothing) {
  for (float mode : {-1.0f, 0.5f, 3.0f}) {
    Scene s;
    const auto screen = s.p.pc.video.pages[0];
    const Dac dac = s.p.pc.video.dac;
    const int64_t before = s.p.pc.now;
    exitPortalAnimation(s.p, kX, kY, mode);
    EXPECT_EQ(s.p.pc.video.pages[0], screen) << mode;
    EXPECT_EQ(s.p.pc.video.dac, dac) << mode;
    EXPECT_EQ(s.p.pc.now, before) << mode;
  }
}

}  // namespace
}  // namespace kliv
