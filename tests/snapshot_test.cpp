// A Program is a plain value: a copy taken mid-flight plays on exactly like the original, so
// tests and tools can snapshot a whole game.
#include <gtest/gtest.h>

#include "play/game_loop.h"
#include "tests/play_scene.h"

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
  scene.p.pc.line(100, 100, 540, 380, 7, 2);
  scene.p.pc.line(110, 110, 530, 370, 0, 2);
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

}  // namespace
}  // namespace kliv
