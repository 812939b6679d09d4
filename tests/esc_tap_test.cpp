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
const std::filesystem::path kShippedData = std::filesystem::path(KLIV_BINARY_DIR) / "data";

enum class Motion { Flying, Resting };

// Level attempt under keyboard steering, after the level start and its prompts.
std::unique_ptr<Program> keyboardAttempt(int level, const std::filesystem::path& root = kLevels) {
  auto p = std::make_unique<Program>();
  prepareProgram(*p, root);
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

// A steering key held down as a desktop's keyboard repeats it: 30 repeats a second, each a
// press of the key (NumLock on, so each buffers the keypad's digit too).
// A key held since before goes on with its repeats only.
void holdRepeating(testing::TestHost& host, const Pc& pc, uint8_t scanCode, uint8_t ch, double seconds,
                   bool heldBefore = false) {
  const double start = static_cast<double>(pc.now) / kNanosPerSecond;
  if (!heldBefore) host.at(start, [=](Pc& at) { at.keyboard.keyDown(scanCode, ch); });
  for (double t = 1.0 / 30; t < seconds; t += 1.0 / 30)
    host.at(start + t, [=](Pc& at) { at.keyboard.keyDown(scanCode, ch, true); });
}

int shippedLevelCount() {
  int n = 0;
  while (std::filesystem::exists(kShippedData / "DAT" / ("LEV_" + std::string(n < 10 ? "00" : n < 100 ? "0" : "") +
                                                         std::to_string(n) + ".DAT")))
    ++n;
  return n;
}

// The Esc test reads one key a pass and the steering empties the buffer: a repeat of the held
// key must never stand ahead of the Esc, at whatever phase of the repeats and passes it falls.
TEST(EscTap, LeavesEveryShippedLevelWhileASteeringKeyRepeats) {
  struct Key {
    uint8_t scan, ch;
  };
  // The eight directions, tried in turn until one lets the bubble fly long enough in the level.
  const Key directions[] = {{scan::kPad2, '2'}, {scan::kPad8, '8'}, {scan::kPad4, '4'}, {scan::kPad6, '6'},
                            {scan::kPad1, '1'}, {scan::kPad3, '3'}, {scan::kPad7, '7'}, {scan::kPad9, '9'}};
  const Key brake{scan::kPad5, '5'};
  constexpr double kHoldSeconds = 3;
  // The taps fall within the first seven passes, and an Esc that is seen leaves in the pass
  // after it: a direction must let the bubble fly this long (the narrowest level gives 27).
  constexpr int kFlightPasses = 20;
  const int levels = shippedLevelCount();
  ASSERT_GE(levels, 3) << kShippedData;
  std::mt19937 rng(20270102);
  std::uniform_real_distribution<double> phase(0.04, 0.11);  // over three repeats and seven passes
  for (int level = 0; level < levels; ++level) {
    for (Motion motion : {Motion::Flying, Motion::Resting}) {
      const std::unique_ptr<Program> start = keyboardAttempt(level, kShippedData);
      std::optional<Key> held;
      if (motion == Motion::Resting) {
        // Braked to a stop with the brake key, held from the start and repeating.
        testing::TestHost host(start->pc);
        holdRepeating(host, start->pc, brake.scan, brake.ch, 1000);
        for (int i = 0; i < 150; ++i) ASSERT_FALSE(stepPass(*start)) << "level " << level << " pass " << i;
        held = brake;
      } else {
        for (const Key& d : directions) {
          auto trial = std::make_unique<Program>(*start);
          testing::TestHost host(trial->pc);
          holdRepeating(host, trial->pc, d.scan, d.ch, kHoldSeconds);
          if (!stepUntilOutcome(*trial, kFlightPasses)) {
            held = d;
            break;
          }
        }
        ASSERT_TRUE(held) << "level " << level << ": no direction to hold without an end of the attempt";
      }
      int left = 0;
      for (int tap = 0; tap < kTaps; ++tap) {
        auto p = std::make_unique<Program>(*start);
        testing::TestHost host(p->pc);
        holdRepeating(host, p->pc, held->scan, held->ch, kHoldSeconds, motion == Motion::Resting);
        const float x = p->state.bubbleX, y = p->state.bubbleY;
        const double tapAt = phase(rng);
        tapAfter(host, p->pc, tapAt, scan::kEscape, 27);
        // Passes at rest are short: the limit is time, some forty moving passes after the tap.
        const int64_t until = p->pc.now + static_cast<int64_t>((tapAt + 0.6) * kNanosPerSecond);
        std::optional<AttemptOutcome> o;
        while (!o && p->pc.now < until) o = stepPass(*p);
        left += o == AttemptOutcome::Escaped;
        EXPECT_EQ(o, AttemptOutcome::Escaped)
            << "level " << level << (motion == Motion::Flying ? " flying" : " resting") << ", tap " << tap;
        if (motion == Motion::Flying) {
          EXPECT_TRUE(p->state.bubbleX != x || p->state.bubbleY != y) << "level " << level;
        }
      }
      EXPECT_EQ(left, kTaps) << "level " << level << (motion == Motion::Flying ? " flying" : " resting");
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
