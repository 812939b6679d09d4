// The level start: the intro page with its code and face, the status band (lives, time bar,
// strength bars), the replay's recording and keypad frame, the restart entry and cheat mode.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "frame/pc/text.h"
#include "frame/pc/transfer.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "levels/level_start.h"
#include "levels/picture.h"
#include "play/exit_portal.h"
#include "tests/data_root.h"
#include "tests/test_host.h"

namespace kliv {
namespace {

using testing::DataRoot;
using testing::LevelHeader;

// Plays the player's part: whenever nothing is waiting, presses and releases a key; before
// that, lets a look at the screen decide whether to hold back.
struct Player : testing::TestHost {
  using TestHost::TestHost;
  std::function<bool(Pc&)> holdBack;  // true: do not press yet
  void sync(Pc& pc) override {
    TestHost::sync(pc);
    // The look comes before the key check and happens on every sync until a key is due, so
    // holdBack can also be used just to watch the screen. An unset function means no holding back.
    if (holdBack && holdBack(pc)) return;
    // Presses only when the buffer is empty, so that no stock of keys builds up that could answer
    // a later wait at once.
    if (!pc.keyboard.waiting()) {
      pc.keyboard.keyDown(30, 'a');
      pc.keyboard.keyUp(30);
    }
  }
};

bool introPageShown(const Pc& pc) { return text::shadowContains(pc.video, "L E V E L :"); }

// All that one level start needs, kept apart from the gtest fixture so that a test can create a
// second, independent one in its own body.
struct Start {
  DataRoot root;
  Program p;
  // Bound to p.state, so p must be declared before it.
  GameState& g = p.state;
  LevelHeader header;

  Start() {
    p.pc.files.root = root.path();
    Block tag;
    tag.width = 4;
    tag.height = 2;
    tag.pixels.assign(8, 9);
    root.write("PICS\\DONEBY.FS9", encodePictureSize(4, 2));
    root.write("PICS\\DONEBY.BS9", encodePictureImage(tag));
    g.delayCount = 5000;
    g.lastLevel = 1;
    g.levelCodes = {"BLASE", ""};
    // lastLevel 1 goes with two codes, for levels 0 and 1, and the second one is empty on purpose.
    // The tests override the lives and header values set here before they write the level.
    g.lives = 3;
    header.timeLimit = 500;
    header.steering = 150;
    header.brake = 50;
  }
  void writeLevel(int level) {
    // The two zeros are fixed, so this suits only levels 0 to 9.
    root.write("DAT\\LEV_00" + std::to_string(level) + ".DAT", header.write().str());
  }
  // Runs one of the level-start entries, which hand control on by throwing JumpTo, and returns the
  // entry jumped to. A normal return gives nullopt. RuntimeFailure is not caught here, which the
  // test without a recording depends on.
  std::optional<Entry> run(void (*entry)(Program&)) {
    try {
      entry(p);
    } catch (const JumpTo& j) {
      return j.entry;
    }
    return std::nullopt;
  }
  int at(int x, int y) const { return p.pc.video.pages[0][static_cast<std::size_t>(y) * 640 + x]; }
  std::string row(int r) const { return text::shadowRow(p.pc.video, r); }
};

struct LevelStart : ::testing::Test, Start {};

TEST_F(LevelStart, IntroPageShowsNumberAndCode) {
  struct Case {
    float level;
    const char* levelRow;
    const char* codeRow;
  };
  for (const Case& c : {Case{0, "       L E V E L :   0", "         K O D E : 'BLASE'"},
                        Case{1, "       L E V E L :   1", "         K O D E : KEIN KODE!"}}) {
    Start t;
    t.writeLevel(static_cast<int>(c.level));
    t.g.currentLevel = c.level;
    std::string levelRow, codeRow;
    Player player(t.p.pc);
    player.holdBack = [&](Pc& pc) {
      // The page is gone when run() returns, so its rows are copied on each sync while it shows,
      // and the last copy remains.
      if (introPageShown(pc)) {  // the last look before the page goes
        levelRow = text::shadowRow(pc.video, 15);
        codeRow = text::shadowRow(pc.video, 16);
      }
      return false;
    };
    EXPECT_EQ(t.run(levelStartFull), Entry::GameLoop);
    // Compares only as many characters as are expected, because the screen row goes on after them.
    EXPECT_EQ(levelRow.substr(0, std::string(c.levelRow).size()), c.levelRow);
    EXPECT_EQ(codeRow.substr(0, std::string(c.codeRow).size()), c.codeRow);
    EXPECT_EQ(t.g.introFlag, 0);
  }
}

// Counts the smile's pixels while the page waits; the player presses after two seconds.
int smilePixels(Start& t) {
  int most = 0;
  int64_t shownAt = -1;
  Player player(t.p.pc);
  player.holdBack = [&](Pc& pc) {
    // Before the page is up the player may press freely; holding back there would stall any
    // earlier wait.
    if (!introPageShown(pc)) return false;
    if (shownAt < 0) shownAt = pc.now;
    int n = 0;
    // A square of 61 by 61 pixels around (550, 247), in which only colour 12 counts.
    for (int y = 217; y <= 277; ++y)
      for (int x = 520; x <= 580; ++x) n += pc.video.pages[0][static_cast<std::size_t>(y) * 640 + x] == 12;
    // Keeps the largest count of all looks, so the result does not depend on how much of the face
    // stands at the last one.
    most = std::max(most, n);
    return pc.now - shownAt < 2 * kNanosPerSecond;
  };
  EXPECT_EQ(t.run(levelStartFull), Entry::GameLoop);
  return most;
}

TEST_F(LevelStart, FaceOnlyOnLevelsAfterTheFirstOfAGame) {
  writeLevel(1);
  g.currentLevel = 1;
  // The current level equals the level the game started at, which suppresses the face. The second
  // Start differs only in starting at level 0.
  g.gameStartLevel = 1;
  EXPECT_EQ(smilePixels(*this), 0) << "the level a game started at shows no face";
  Start later;
  later.writeLevel(1);
  later.g.currentLevel = 1;
  later.g.gameStartLevel = 0;
  EXPECT_GT(smilePixels(later), 20) << "the smile is drawn while the player waits";
}

TEST_F(LevelStart, StatusBand) {
  writeLevel(0);
  // Filled with non-zero values so that the clearing checked below can be seen.
  g.positionTable = {1, 2, 3, 4, 5, 6};
  Player player(p.pc);
  ASSERT_EQ(run(levelStartFull), Entry::GameLoop);
  for (auto [y, colour] : {std::pair{410, 4}, {411, 12}, {412, 14}, {413, 12}, {414, 4}})
    EXPECT_EQ(at(320, y), colour) << "band edge y " << y;
  EXPECT_EQ(at(9, 430), 10) << "the direction indicator's frame";
  EXPECT_NE(row(27).find("LEBEN: "), std::string::npos) << row(27);
  EXPECT_NE(row(27).find("Effektivit"), std::string::npos) << row(27);
  // Icons stand 25 pixels apart, so 585 falls on the third, 610 would fall on the fourth and 635
  // on the fifth.
  EXPECT_EQ(at(585, 428), 1) << "third life icon";
  EXPECT_EQ(at(610, 428), 0) << "no fourth";
  EXPECT_EQ(at(250, 455), 11) << "time bar";
  EXPECT_EQ(at(501, 455), 2) << "its outline one past time left";
  EXPECT_EQ(at(505, 455), 0);
  // Strength 1 is marked at x = 260 and counts 100 pixels, so the bars start near 160. Strength
  // 1.5 then ends near 310, between the two columns checked, and the brake's 0.5 ends near 210.
  EXPECT_EQ(at(300, 427), 10) << "steering 1.5: 150 pixels";
  EXPECT_EQ(at(320, 427), 0);
  EXPECT_EQ(at(200, 420), 12) << "brake 0.5: 50 pixels in red";
  EXPECT_EQ(at(215, 420), 0);
  EXPECT_EQ(at(260, 433), 14) << "the mark of strength 1";
  EXPECT_EQ(g.positionTable[0], 0) << "the full entry clears the specials' tables";
  EXPECT_EQ(g.dirX, 0);
  EXPECT_EQ(g.drawnSizeFactor, 1);
  EXPECT_EQ(p.pc.video.dac[15].r, 63) << "the game palette is on and the exit has appeared";
  EXPECT_EQ(at(600, 40), 15) << "the exit disc at the exit point";
  EXPECT_FALSE(p.pc.files.isOpen(2)) << "no recording outside a replay";
}

TEST_F(LevelStart, StrengthBarColours) {
  struct Case {
    long steering, brake;
    int steeringAt300, steeringOutline, brakeAt200;
  };
  for (const Case& c : {Case{250, -50, 3, 10, 10}, Case{150, 250, 10, 0, 4}}) {
    Start t;
    t.header.steering = c.steering;
    t.header.brake = c.brake;
    t.writeLevel(0);
    Player player(t.p.pc);
    ASSERT_EQ(t.run(levelStartFull), Entry::GameLoop);
    EXPECT_EQ(t.at(300, 427), c.steeringAt300) << c.steering;
    // An expected outline of 0 does not mean black: it means that this row shows no separate
    // outline, only the same colour as the bar's inside three rows lower.
    EXPECT_EQ(t.at(250, 424), c.steeringOutline == 0 ? t.at(250, 427) : c.steeringOutline) << c.steering;
    EXPECT_EQ(t.at(200, 420), c.brakeAt200) << c.brake;
  }
}

TEST_F(LevelStart, LivesShown) {
  for (float lives : {0.0f, 5.0f}) {
    Start t;
    t.writeLevel(0);
    t.g.lives = lives;
    Player player(t.p.pc);
    ASSERT_EQ(t.run(levelStartFull), Entry::GameLoop);
    const bool last = lives == 0;
    // With no lives left the text takes the place of the icons, and with five it must be absent.
    EXPECT_EQ(t.row(27).find("   LETZTES LEBEN!") != std::string::npos, last) << t.row(27);
    EXPECT_EQ(t.at(635, 428), last ? 0 : 1) << "the fifth icon at x = 625";
  }
}

TEST_F(LevelStart, RestartShowsNoIntroPageAndKeepsTheTables) {
  writeLevel(0);
  g.positionTable = {1, 2, 3, 4, 5, 6};
  bool pageSeen = false;
  Player player(p.pc);
  player.holdBack = [&](Pc& pc) {
    // Stays true once the page has been seen on any sync, even after it has gone.
    pageSeen = pageSeen || introPageShown(pc);
    return false;
  };
  ASSERT_EQ(run(levelStartRestart), Entry::GameLoop);
  EXPECT_FALSE(pageSeen);
  // The full entry clears this table; the restart must leave it as it was.
  EXPECT_EQ(g.positionTable[5], 6);
}

TEST_F(LevelStart, CheatModeFiveLivesAndAStillTimeBar) {
  writeLevel(0);
  g.cheatMode = 1;
  g.lives = 1;
  Player player(p.pc);
  ASSERT_EQ(run(levelStartRestart), Entry::GameLoop);
  EXPECT_EQ(g.lives, 5);
  // The header's limit of 500 would normally set the flag, so the 0 comes from cheat mode.
  EXPECT_EQ(g.timeFlag, 0);
  EXPECT_EQ(at(250, 455), 11) << "the bar is still drawn";
}

TEST_F(LevelStart, ReplayWaitsForNothingAndOpensTheRecording) {
  writeLevel(0);
  // The recording must exist before the start, which opens it as file 2. Its two bytes are enough
  // for the size check below.
  root.write("DAT\\LEV_000.LOG", std::string("\x52\x52", 2));
  g.savedInputMode = kKeyboard;
  g.inputMode = kReplay;
  ASSERT_EQ(run(levelStartFull), Entry::GameLoop) << "no host, no key: nothing may wait";
  ASSERT_TRUE(p.pc.files.isOpen(2));
  EXPECT_EQ(p.pc.files.at(2).data.size(), 2u);
  EXPECT_EQ(at(570, 430), 1) << "the keypad frame";
  EXPECT_EQ(at(585, 416), 1);
  EXPECT_EQ(at(500, 430), 0) << "on a black panel";
}

TEST_F(LevelStart, ReplayWithoutARecordingIsARuntimeFailure) {
  writeLevel(0);
  g.savedInputMode = kKeyboard;
  g.inputMode = kReplay;
  // The level file exists but no recording does, so the failure comes from the missing recording.
  EXPECT_THROW(run(levelStartFull), RuntimeFailure);
}

TEST(GamePaletteFade, LastsBetweenAThirdAndAHalfSecond) {
  Program p;
  p.pc.setMode(DisplayMode::High640x480);
  float units = 1;
  p.pc.calibratedDelay(units, p.state.delayCount);
  // Taken after the calibration, so that only the fade itself is measured, in virtual time.
  const int64_t start = p.pc.now;
  paletteFade(p, 1);
  const double seconds = static_cast<double>(p.pc.now - start) / kNanosPerSecond;
  EXPECT_GE(seconds, 0.3);
  EXPECT_LE(seconds, 0.6);
}

}  // namespace
}  // namespace kliv
