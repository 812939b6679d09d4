// A single key tap must always reach the game: Esc leaves a level whether the bubble flies or
// rests, and any key ends a replay, whatever moment within a pass the tap falls on. Keys arrive at
// host synchronisation points, as from the window or a script; the taps are spread over many
// phases of the pass with a fixed seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "frame/pc/keyboard.h"
#include "tests/test_host.h"
#include "tools/play/replay_run.h"

namespace kliv::tools {
namespace {

constexpr double kTapSeconds = 0.1;  // as long as a scripted press holds its key
constexpr int kTaps = 10;
constexpr int kPassesToReact = 40;

// The first three levels as they were when the pace was measured: each lets the bubble rest.
const std::filesystem::path kLevels = KLIV_PACING_ROOT;

enum class Motion { Flying, Resting };

// Level attempt under keyboard steering, after the level start and its prompts.
std::unique_ptr<Program> keyboardAttempt(int level) {
  auto p = std::make_unique<Program>();
  prepareProgram(*p, kLevels);
  startAttempt(*p, level);
  p->state.inputMode = kKeyboard;
  p->state.savedInputMode = 0;
  p->pc.files.close(2);
  return p;
}

// Passes until the attempt ends or the limit is reached; how it ended, if it did.
std::optional<AttemptOutcome> stepUntilOutcome(Program& p, int limit) {
  for (int i = 0; i < limit; ++i)
    if (std::optional<AttemptOutcome> o = stepPass(p)) return o;
  return std::nullopt;
}

// A tap of (scan, ch) starting after delay seconds of virtual time from now.
void tapAfter(testing::TestHost& host, const Pc& pc, double delay, uint8_t scanCode, uint8_t ch) {
  const double start = static_cast<double>(pc.now) / kNanosPerSecond + delay;
  host.at(start, [=](Pc& at) { at.keyboard.keyDown(scanCode, ch); });
  host.at(start + kTapSeconds, [=](Pc& at) { at.keyboard.keyUp(scanCode); });
}

TEST(EscTap, LeavesALevelFlyingOrResting) {
  std::mt19937 rng(20261224);
  std::uniform_real_distribution<double> phase(0, 0.05);  // over about three moving passes
  for (int level : {0, 1, 2}) {
    for (Motion motion : {Motion::Flying, Motion::Resting}) {
      const std::unique_ptr<Program> start = keyboardAttempt(level);
      Program& s = *start;
      if (motion == Motion::Flying) {
        // A push down, which every level's start survives for a while: the bubble drifts on.
        s.pc.keyboard.keyDown(scan::kPad2, 0);
        ASSERT_FALSE(stepPass(s));
        s.pc.keyboard.keyUp(scan::kPad2);
      } else {
        for (int i = 0; i < 150; ++i) ASSERT_FALSE(stepPass(s)) << "level " << level << " pass " << i;
      }
      for (int tap = 0; tap < kTaps; ++tap) {
        auto p = std::make_unique<Program>(s);
        testing::TestHost host(p->pc);
        const float x = p->state.bubbleX, y = p->state.bubbleY;
        tapAfter(host, p->pc, phase(rng), scan::kEscape, 27);
        const std::optional<AttemptOutcome> o = stepUntilOutcome(*p, kPassesToReact);
        EXPECT_EQ(o, AttemptOutcome::Escaped) << "level " << level << (motion == Motion::Flying ? " flying" : " resting")
                                              << ", tap " << tap;
        if (motion == Motion::Flying) {
          EXPECT_TRUE(p->state.bubbleX != x || p->state.bubbleY != y) << "the bubble flew on meanwhile";
        }
      }
    }
  }
}

TEST(EscTap, AnyKeyEndsAReplay) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> phase(0, 0.05);
  struct Key {
    uint8_t scan, ch;
  };
  const Key keys[] = {{30, 'a'}, {scan::kSpace, ' '}, {scan::kPad6, 0}, {scan::kReturn, 13}};
  for (int level : {0, 1, 2}) {
    auto start = std::make_unique<Program>();
    prepareProgram(*start, kLevels);
    startAttempt(*start, level);
    // The level's own recording, as the replay of the menu plays it.
    start->pc.files.close(2);
    start->pc.files.open(2, start->state.dataDir + "LEV_" + start->state.levelText + ".LOG");
    for (int i = 0; i < 30; ++i) ASSERT_FALSE(stepPass(*start));
    for (int tap = 0; tap < kTaps; ++tap) {
      auto p = std::make_unique<Program>(*start);
      testing::TestHost host(p->pc);
      const Key k = keys[tap % std::size(keys)];
      tapAfter(host, p->pc, phase(rng), k.scan, k.ch);
      const std::size_t left = p->pc.files.at(2).data.size() - p->pc.files.at(2).pos;
      EXPECT_EQ(stepUntilOutcome(*p, kPassesToReact), AttemptOutcome::RecordingEnded)
          << "level " << level << ", tap " << tap << ", scan " << int(k.scan);
      EXPECT_GT(left, static_cast<std::size_t>(kPassesToReact)) << "ended by the key, not by the recording's end";
      EXPECT_FALSE(p->pc.files.isOpen(2)) << "the replay closed its recording";
      EXPECT_LT(p->state.inputMode, kReplay) << "steering handed back";
    }
  }
}

}  // namespace
}  // namespace kliv::tools
