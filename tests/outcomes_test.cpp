// How attempts end: the life rules of a burst, the game-over scene, the completion with its
// glide and the next level, the finale starting plopp, Esc, and replays that cost nothing.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "closing/launch_token.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "play/bubble.h"
#include "play/game_loop.h"
#include "play/outcomes.h"
#include "tests/play_scene.h"
#include "tests/test_host.h"

namespace kliv {
namespace {

// Sets the stage for one attempt: keyboard play, the exit at (500, 100) and level 2 as the last
// one, so a completion from level 0 or 1 has a next level and one from level 2 runs the finale.
// run() calls an outcome routine directly and returns the entry point it jumps to.
struct Play : testing::PlayScene {
  Play() {
    g.inputMode = kKeyboard;
    g.exitX = 500;
    g.exitY = 100;
    g.lastLevel = 2;
  }
  std::optional<Entry> run(void (*routine)(Program&)) { return jumpOf(routine); }
  // Puts the scene into a replay with its recording open in slot 2. The saved device is the
  // joystick, unlike the keyboard set in the constructor, so a test can tell a device given back
  // from one never changed.
  void startReplay() {
    g.savedInputMode = kJoystick;
    g.inputMode = kReplay;
    OpenFile f;
    f.data = {82, 82};
    p.pc.files.slots[2] = std::move(f);
  }
};

// Tests with one scene use the fixture's own Play; those with a table build a fresh Play for each
// case, so lives, pixels and palette don't carry over.
struct Attempt : ::testing::Test, Play {};

TEST_F(Attempt, BurstLifeRules) {
  struct Case {
    float lives;
    Entry next;
    float livesAfter;
    bool gameOverScene;
  };
  const Case cases[] = {
      {3, Entry::LevelStartRestart, 2, false},
      {1, Entry::LevelStartRestart, 0, false},
      {0, Entry::RestartEntry, -1, true},    // the last life: the jar and the fire
      {-1, Entry::RestartEntry, -2, false},  // no game runs that way: straight to the intro
  };
  for (const Case& c : cases) {
    Play a;
    a.g.lives = c.lives;
    // Life icons stand 25 pixels apart: with 3 lives the circle's centre is x = 575, and the pixel
    // checked below, at 585, lies on its outline.
    const float icon = 500 + 25 * c.lives;
    a.p.pc.circle(icon, 428, 10, 1);
    EXPECT_EQ(a.run(burst), c.next) << "lives " << c.lives;
    EXPECT_EQ(a.seen.last, AttemptOutcome::Burst);
    if (!c.gameOverScene) {
      EXPECT_EQ(a.g.lives, c.livesAfter) << "lives " << c.lives;
      if (c.lives > 0) {
        EXPECT_EQ(a.at(static_cast<int>(icon) + 10, 428), 0) << "the rightmost life icon is erased";
      }
    } else {
      EXPECT_EQ(a.g.lives, -1) << "the scene ends with lives at -1";
    }
    EXPECT_EQ(a.at(205, 100) == 10, c.gameOverScene) << "the jar's wall, lives " << c.lives;
    EXPECT_EQ(a.p.pc.video.dac[1].r, c.gameOverScene ? 7 : 0) << "a burst fades the game palette out";
  }
}

TEST_F(Attempt, GameOverSceneEndsWithTheLidClosedAndThePop) {
  g.lives = 0;
  ASSERT_EQ(run(burst), Entry::RestartEntry);
  EXPECT_EQ(at(300, 5), 7) << "the lid closed over the jar";
  // y grows downwards, so a larger bubbleY is a lower bubble.
  EXPECT_GT(g.bubbleY, 160) << "it sank onto the fire";
  EXPECT_GT(p.pc.video.dac[14].r, 0) << "the fire glows";
}

TEST_F(Attempt, GameOverSceneEndsEarlyOnAKey) {
  g.lives = 0;
  // A key as soon as the jar stands, before the bubble has fallen far.
  struct KeyWhenTheJarStands : testing::TestHost {
    using TestHost::TestHost;
    // Watches page 0 for the jar's wall at (205, 100), the pixel that BurstLifeRules checks, and
    // presses the key once when it appears.
    void sync(Pc& pc) override {
      TestHost::sync(pc);
      if (!pressed && pc.video.pages[0][100 * 640 + 205] == 10) {
        pc.keyboard.keyDown(30, 'a');
        pressed = true;
      }
    }
    bool pressed = false;
  } host(p.pc);
  ASSERT_EQ(run(burst), Entry::RestartEntry);
  // Without this check, a scene that never drew the jar would pass the lid check below as well.
  EXPECT_TRUE(host.pressed);
  EXPECT_NE(at(300, 5), 7) << "it ended before the lid closed";
}

TEST_F(Attempt, CompletionEarnsALifeUpToFiveAndStartsTheNextLevel) {
  // The last pair is the cap: five lives stay five.
  for (auto [before, after] : {std::pair{3.0f, 4.0f}, {4.0f, 5.0f}, {5.0f, 5.0f}}) {
    Play a;
    a.g.lives = before;
    a.g.sizeFactor = 2;
    EXPECT_EQ(a.run(levelCompletion), Entry::LevelStartFull);
    EXPECT_EQ(a.g.lives, after);
    EXPECT_EQ(a.g.currentLevel, 1);
    EXPECT_EQ(a.seen.last, AttemptOutcome::Completed);
    EXPECT_FLOAT_EQ(a.g.bubbleX, 500) << "the glide ends on the exit";
    EXPECT_FLOAT_EQ(a.g.bubbleY, 100);
    EXPECT_EQ(a.g.sizeFactor, 1);
    EXPECT_EQ(a.g.bubbleRadius, 10);
  }
}

// What a completion leaves the platform to keep for the next run: the next level and its code,
// unless that level has none or the game came from the cheat mode; the finale keeps nothing.
TEST_F(Attempt, ACompletionKeepsTheNextLevelAndItsCodeButNeverFromTheCheatMode) {
  // Records what a completion hands over to be kept; a new one for each case starts with an empty
  // list.
  struct Keeper : testing::TestHost {
    using TestHost::TestHost;
    void keepProgress(const KeptProgress& k) override { kept.push_back(k); }
    std::vector<KeptProgress> kept;
  };
  const struct {
    const char* name;
    float level;
    float cheatMode;
    // Separate from cheatMode: a level chosen by cheat keeps nothing even when the mode is off by
    // the time it is completed.
    bool chosenByCheat;
    std::vector<KeptProgress> kept;
  } cases[] = {
      {"plain", 0, 0, false, {{1, "WOLKE"}}},
      {"to a level without a code", 1, 0, false, {}},
      {"cheat mode on", 0, 1, false, {}},
      {"level chosen in the cheat mode", 0, 0, true, {}},
      {"the last level: the finale", 2, 0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Play a;
    // Indexed by level: completing level 0 keeps level 1 with "WOLKE", while completing level 1
    // leads to "*", which stands for no code, so nothing is kept.
    a.g.levelCodes = {"ANFANG", "WOLKE", "*", ""};
    a.g.currentLevel = c.level;
    a.g.cheatMode = c.cheatMode;
    a.g.levelChosenByCheat = c.chosenByCheat;
    Keeper host(a.p.pc);
    a.run(levelCompletion);
    EXPECT_EQ(host.kept, c.kept);
  }
}

TEST_F(Attempt, GlideSizesInTwentyEqualSteps) {
  // From size 2 each step takes off (2 - 1) / 20 = 0.05, so step 10 gives 1.5.
  const float expected[] = {1.95f, 1.9f, 1.85f, 1.8f, 1.75f, 1.7f, 1.65f, 1.6f, 1.55f, 1.5f,
                            1.45f, 1.4f, 1.35f, 1.3f, 1.25f, 1.2f, 1.15f, 1.1f, 1.05f, 1.0f};
  for (int i = 1; i <= 20; ++i) EXPECT_FLOAT_EQ(glideSizeFactor(2, i), expected[i - 1]) << "step " << i;
  // Compared exactly, unlike the steps above: the glide has to end on size 1 itself, with no
  // rounding left over.
  EXPECT_EQ(glideSizeFactor(2, 20), 1.0f);
  EXPECT_EQ(glideSizeFactor(0.5f, 20), 1.0f) << "a small bubble grows to size 1";
}

TEST_F(Attempt, LastLevelRunsPloppWithTheTokenThenTheIntro) {
  testing::TestHost host(p.pc);
  g.currentLevel = 2;
  EXPECT_EQ(run(levelCompletion), Entry::RestartEntry);
  ASSERT_EQ(host.started.size(), 1u);
  EXPECT_EQ(host.started[0], "PLOPP " + std::string(kLaunchToken));
  // The level still counts on, to one past lastLevel.
  EXPECT_EQ(g.currentLevel, 3);
  EXPECT_EQ(at(200, 359), 15) << "the exit appears once more at the foot of the picture";
}

TEST_F(Attempt, FinaleGoesOnWhenPloppCannotStart) {
  g.currentLevel = 2;  // no host: nothing can be started
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(levelCompletion), Entry::RestartEntry);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("PLOPP"), std::string::npos) << err;
  // The first newline must be the last character. Empty output would pass too, since npos equals 0
  // - 1 in size_t; the search for PLOPP above rules that out.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line";
}

TEST_F(Attempt, EscPopsWithoutALifeLost) {
  // Pressed before the pass runs, so the key is already waiting when the pass looks at the
  // keyboard.
  p.pc.keyboard.keyDown(1, 27);
  EXPECT_EQ(run(gameLoopPass), Entry::RestartEntry);
  EXPECT_EQ(seen.last, AttemptOutcome::Escaped);
  EXPECT_EQ(g.lives, 3);
}

TEST_F(Attempt, ReplayOutcomesCostNothingAndGiveTheDeviceBack) {
  for (void (*routine)(Program&) : {burst, levelCompletion, escHandling}) {
    Play a;
    a.startReplay();
    EXPECT_EQ(a.run(routine), Entry::RestartEntry);
    // Outside a replay, a burst from 3 lives would leave 2 and a completion 4.
    EXPECT_EQ(a.g.lives, 3);
    EXPECT_EQ(a.g.currentLevel, 0) << "a replay never moves on to the next level";
    // The joystick comes from savedInputMode.
    EXPECT_EQ(a.g.inputMode, kJoystick);
    EXPECT_FALSE(a.p.pc.files.isOpen(2));
  }
}

}  // namespace
}  // namespace kliv
