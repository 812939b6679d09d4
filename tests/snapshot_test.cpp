// A Program is a plain value: a copy taken mid-flight plays on exactly like the original, so
// tests and tools can snapshot a whole game.
#include <gtest/gtest.h>

#include <optional>

#include "levels/level_loader.h"
#include "play/game_loop.h"
#include "tests/data_root.h"
#include "tests/play_scene.h"
#include "tests/test_host.h"

namespace kliv {
namespace {

// One pass; false (with the reason) if it left the game loop.
bool pass(Program& p, int i) {
  try {
    gameLoopPass(p);
    return true;
  } catch (const JumpTo& j) {
    ADD_FAILURE() << "pass " << i << " jumped to entry " << static_cast<int>(j.entry) << " at " << p.state.bubbleX
                  << "," << p.state.bubbleY;
  } catch (const RuntimeFailure& f) {
    ADD_FAILURE() << "pass " << i << ": " << f.cause;
  }
  return false;
}

TEST(Snapshot, ACopyTakenMidFlightPlaysOnLikeTheOriginal) {
  testing::PlayScene scene;
  GameState& g = scene.g;
  g.vx = 1.3f, g.vy = -0.7f;
  g.verticalForce = 0.4f;
  g.horizontalDrift = 0.01f;
  g.horizontalFriction = 0.1f;
  g.reboundFactor = 0.8f;
  // A box to rebound in; walls as thick as a level's, so the slide up to a wall cannot step over.
  scene.p.pc.filledBox(100, 100, 540, 380, 7);
  scene.p.pc.filledBox(110, 110, 530, 370, 0);
  for (int i = 0; i < 100; ++i)
    if (!pass(scene.p, i)) return;

  Program copy = scene.p;
  copy.observer = nullptr;
  for (int i = 100; i < 300; ++i)
    if (!pass(scene.p, i) || !pass(copy, i)) return;
  EXPECT_NE(scene.g.bubbleY, 240.0f) << "the bubble flew";
  EXPECT_EQ(copy.state.bubbleX, scene.g.bubbleX);
  EXPECT_EQ(copy.state.bubbleY, scene.g.bubbleY);
  EXPECT_EQ(copy.state.vx, scene.g.vx);
  EXPECT_EQ(copy.state.vy, scene.g.vy);
  EXPECT_EQ(copy.pc.now, scene.p.pc.now);
  EXPECT_EQ(copy.pc.video.pages, scene.p.pc.video.pages);
}

TEST(Snapshot, ACopyTakenDuringALevelLoadRunsItsOwnBusyIndicator) {
  // A level file whose fills keep the loader busy for about three seconds of virtual time.
  testing::DataRoot root;
  testing::FieldWriter records;
  for (int i = 0; i < 400; ++i) records.record("FLD", {0, 0, 639, 479, i % 16});
  root.write("DAT\\LEV_007.DAT", testing::LevelHeader{}.write().str() + records.str());
  Program p;
  p.pc.files.root = root.path();
  p.pc.setMode(DisplayMode::High640x480);
  p.state.currentLevel = 7;
  std::optional<Program> copy;
  testing::TestHost host(p.pc);
  host.at(1.5, [&](Pc&) { copy.emplace(p); });  // after the indicator's first run
  loadLevel(p);
  ASSERT_TRUE(copy.has_value());
  ASSERT_GT(copy->pc.now, kNanosPerSecond) << "copied in the middle of the load";

  // The copy's indicator is armed as the original's was at that moment. A second on, between two
  // steps, it flips the copy's own phase and border and leaves the original's alone.
  copy->pc.host = nullptr;
  copy->pc.nextSync = INT64_MAX;
  const float phase = copy->state.busyPhase, originalPhase = p.state.busyPhase;
  const Rgb6 originalBorder = p.pc.video.dac[kBorderRegister];
  copy->pc.advanceTo(copy->pc.now + kNanosPerSecond);
  copy->pc.betweenSteps(*copy);
  EXPECT_EQ(copy->state.busyPhase, 1 - phase);
  EXPECT_EQ(copy->pc.video.dac[kBorderRegister], (copy->state.busyPhase == 1 ? Rgb6{63, 0, 63} : Rgb6{0, 25, 63}));
  EXPECT_EQ(p.state.busyPhase, originalPhase);
  EXPECT_EQ(p.pc.video.dac[kBorderRegister], originalBorder);
}

}  // namespace
}  // namespace kliv
