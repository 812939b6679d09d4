// "BEREITMACHEN... TASTE!" before an attempt: shown over the level, blinking while it waits, and
// gone without a trace afterwards.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frame/program/program.h"
#include "play/ready_prompt.h"
#include "tests/test_host.h"

namespace kliv {
namespace {

constexpr int kLeft = 232, kTop = 192, kRight = 407, kBottom = 207;
constexpr int64_t kMs = 1'000'000;

using Region = std::vector<uint8_t>;

struct Scene {
  Program p;
  explicit Scene(bool levelGraphics) {
    p.pc.setMode(DisplayMode::High640x480);
    p.state.delayCount = 3000;
    p.state.inputMode = kKeyboard;
    if (levelGraphics) {
      // Stripes of several colours through the prompt's region and around it.
      for (int x = 200; x < 440; x += 6) p.pc.filledBox(x, 180, x + 3, 220, static_cast<float>(3 + x / 6 % 12));
      p.pc.circle(320, 200, 30, 7);
    }
  }
  Region region() const {
    Region r;
    for (int y = kTop; y <= kBottom; ++y)
      for (int x = kLeft; x <= kRight; ++x) r.push_back(p.pc.video.pages[0][static_cast<std::size_t>(y) * 640 + x]);
    return r;
  }
};

void pressKey(Pc& pc) {
  pc.keyboard.keyDown(28, '\r');
  pc.keyboard.keyUp(28);
}

// Runs the prompt with a key at `keyAt` seconds; collects the region as it looks at every sync
// from `watchFrom` on.
struct PromptRun {
  std::vector<Region> seen;
  int64_t endedAt = 0;
};
PromptRun runPrompt(Scene& s, double keyAt, double watchFrom) {
  testing::TestHost host(s.p.pc);
  PromptRun run;
  host.at(keyAt, pressKey);
  for (double t = watchFrom; t < keyAt; t += 0.004) host.at(t, [&](Pc&) { run.seen.push_back(s.region()); });
  readyPrompt(s.p);
  run.endedAt = s.p.pc.now;
  return run;
}

TEST(ReadyPrompt, RestoresTheScreenPixelForPixel) {
  struct Case {
    const char* name;
    float inputMode;
  };
  for (const Case c : {Case{"keyboard", kKeyboard}, Case{"replay", kReplay}}) {
    Scene s(true);
    s.p.state.inputMode = c.inputMode;
    const auto before = s.p.pc.video.pages[0];
    testing::TestHost host(s.p.pc);
    host.at(1.0, pressKey);
    readyPrompt(s.p);
    EXPECT_EQ(s.p.pc.video.pages[0], before) << c.name;
    EXPECT_FALSE(s.p.pc.keyboard.waiting()) << c.name;
    EXPECT_EQ(host.tones.size(), 11u) << c.name;  // the sweep
    if (c.inputMode == kKeyboard) {
      EXPECT_GE(s.p.pc.now, 1000 * kMs) << c.name;
    } else {
      EXPECT_LT(s.p.pc.now, 1000 * kMs) << c.name;  // a replay does not wait
    }
  }
}

// The first look of the region while the prompt waits that differs from the screen before.
Region shownText(const PromptRun& run, const Region& before) {
  for (const Region& r : run.seen)
    if (r != before) return r;
  return before;
}

TEST(ReadyPrompt, ShowsTheTextOverTheLevelInExclusiveOrColours) {
  // On black the prompt is in its own colours; over graphics each glyph pixel is text colour XOR
  // graphics colour and every other pixel keeps the graphics.
  Scene black(false), level(true);
  const Region empty = black.region(), graphics = level.region();
  const Region text = shownText(runPrompt(black, 0.5, 0.1), empty);
  const Region over = shownText(runPrompt(level, 0.5, 0.1), graphics);
  int yellowLeft = 0, greenRight = 0, other = 0;
  const int width = kRight - kLeft + 1, split = 15 * 8;  // "BEREITMACHEN..." then " TASTE!"
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int x = static_cast<int>(i) % width;
    if (text[i] == 14 && x < split) {
      ++yellowLeft;
    } else if (text[i] == 10 && x >= split) {
      ++greenRight;
    } else if (text[i] != 0) {
      ++other;
    }
  }
  EXPECT_GT(yellowLeft, 150);
  EXPECT_GT(greenRight, 60);
  EXPECT_EQ(other, 0);
  Region expected(graphics.size());
  for (std::size_t i = 0; i < graphics.size(); ++i) expected[i] = graphics[i] ^ text[i];
  EXPECT_EQ(over, expected);
}

TEST(ReadyPrompt, BlinksBetweenTheTextAndTheFormerScreen) {
  Scene s(true);
  const Region graphics = s.region();
  const PromptRun run = runPrompt(s, 1.5, 0.2);
  ASSERT_FALSE(run.seen.empty());
  const Region withText = shownText(run, graphics);
  ASSERT_NE(withText, graphics);
  int on = 0, off = 0;
  for (const Region& r : run.seen) {
    if (r == withText) {
      ++on;
    } else if (r == graphics) {
      ++off;
    } else {
      ADD_FAILURE() << "the region showed something else";
    }
  }
  EXPECT_GT(on, 5);
  EXPECT_GT(off, 5);
}

TEST(ReadyPrompt, TheTextStaysForTwoBlinkPeriodsBeforeItFirstGoesOff) {
  Scene s(true);
  const Region graphics = s.region();
  testing::TestHost host(s.p.pc);
  host.at(2.0, pressKey);
  std::vector<std::pair<int64_t, bool>> changes;  // when the text went on or off
  for (double t = 0; t < 2.0; t += 0.0005)
    host.at(t, [&](Pc& pc) {
      const Region r = s.region();
      if (r == graphics && !changes.empty() && changes.back().second) changes.push_back({pc.now, false});
      if (r != graphics && (changes.empty() || !changes.back().second)) changes.push_back({pc.now, true});
    });
  readyPrompt(s.p);
  ASSERT_GE(changes.size(), 6u);
  ASSERT_EQ(host.tones.size(), 11u);
  const int64_t period = changes[3].first - changes[2].first;  // a later "on" phase
  EXPECT_NEAR(static_cast<double>(changes[4].first - changes[3].first), static_cast<double>(period), period * 0.1);
  // The wait begins once the last tone of the sweep is queued, as the one before it starts.
  const int64_t waitStart = host.tones[9].start;
  EXPECT_GT(changes[1].first - waitStart, period * 3 / 2);
  EXPECT_LT(changes[1].first - waitStart, period * 5 / 2);
}

TEST(ReadyPrompt, AKeyHeldAtTheStartDoesNotStartTheAttempt) {
  Scene s(false);
  testing::TestHost host(s.p.pc);
  s.p.pc.keyboard.keyDown(57, ' ');  // held from the last pass
  host.at(0.6, [](Pc& pc) { pc.keyboard.keyUp(57); });
  host.at(1.2, pressKey);
  readyPrompt(s.p);
  EXPECT_GE(s.p.pc.now, 1200 * kMs);
  EXPECT_FALSE(s.p.pc.keyboard.waiting());
}

TEST(ReadyPrompt, JoystickModeStartsOnAFreshPressOrAKey) {
  struct Case {
    const char* name;
    bool byKey;
  };
  for (const Case c : {Case{"button", false}, Case{"key", true}}) {
    Scene s(false);
    s.p.state.inputMode = kJoystick;
    testing::TestHost host(s.p.pc);
    s.p.pc.gamePort.setButton(1, true);  // still held from the calibration
    host.at(0.5, [](Pc& pc) { pc.gamePort.setButton(1, false); });
    if (c.byKey) {
      host.at(1.0, pressKey);
    } else {
      host.at(1.0, [](Pc& pc) { pc.gamePort.setButton(1, true); });
    }
    readyPrompt(s.p);
    EXPECT_GE(s.p.pc.now, 1000 * kMs) << c.name;
    EXPECT_LT(s.p.pc.now, 1100 * kMs) << c.name;
  }
}

}  // namespace
}  // namespace kliv
