// The level loader: header values, the nine record kinds, the busy indicator and bad files.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/pc/text.h"
#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "levels/level_loader.h"
#include "levels/picture.h"
#include "tests/data_root.h"
#include "tests/test_host.h"

namespace kliv {
namespace {

using testing::DataRoot;
using testing::FieldWriter;
using testing::LevelHeader;

// Checks loadLevel by writing a level file, loading it and looking at the game state, the pixels
// of page 0 or the failure's cause. The fixture holds one data root and one Program, already in
// the 640x480 mode and set to level 7, the number that level() puts in its file name. A test
// therefore writes the file first and loads it second. Tests that load more than once keep the
// same Program, so state and screen carry over unless they reset them.
struct Loader : ::testing::Test {
  DataRoot root;
  Program p;
  Loader() {
    p.pc.files.root = root.path();
    p.pc.setMode(DisplayMode::High640x480);
    p.state.currentLevel = 7;
  }
  // Writes DAT\LEV_007.DAT: the default header, then the records.
  void level(const FieldWriter& records, const LevelHeader& header = {}) {
    root.write("DAT\\LEV_007.DAT", header.write().str() + records.str());
  }
  // Colour number of one pixel of page 0, stored row by row with 640 pixels to a row. The
  // coordinates are not checked, so callers must stay on the screen.
  int at(int x, int y) const { return p.pc.video.pages[0][static_cast<std::size_t>(y) * 640 + x]; }
  // Counts the pixels of page 0 that are not colour 0. Comparing this total with an exact number
  // catches stray drawing that single pixel checks would miss.
  long litPixels() const {
    const auto& px = p.pc.video.pages[0];
    return std::count_if(px.begin(), px.end(), [](uint8_t c) { return c != 0; });
  }
  // Loads the level and returns the cause of a RuntimeFailure, or an empty string when loading
  // succeeds. Other exceptions pass through and fail the test.
  std::string failure() {
    try {
      loadLevel(p);
    } catch (const RuntimeFailure& f) {
      return f.cause;
    }
    return "";
  }
};

TEST_F(Loader, FileNamesFromTheLevelNumber) {
  // Numbers are padded to three digits but not cut: 5 becomes "005" and 1234 stays "1234".
  for (auto [level, text] : {std::pair{5.0f, "005"}, {100.0f, "100"}, {1234.0f, "1234"}, {0.0f, "000"}}) {
    root.write("DAT\\LEV_" + std::string(text) + ".DAT", LevelHeader{}.write().str());
    p.state.currentLevel = level;
    loadLevel(p);
    EXPECT_EQ(p.state.levelText, text);
  }
  // The loop wrote no file for level 6, so this load must fail.
  p.state.currentLevel = 6;
  EXPECT_EQ(failure(), "DAT\\LEV_006.DAT: file not found");
}

TEST_F(Loader, HeaderValuesWithTheirDivisions) {
  LevelHeader h;
  h.steering = 150, h.vertical = -5, h.hFriction = 2, h.drift = 3, h.size = -120;
  h.startX = 100, h.startY = 200, h.exitX = 600, h.exitY = 50, h.timeLimit = 400;
  h.vy = 7, h.vx = -9, h.brake = 60, h.rebound = 75, h.vFriction = 4;
  level({}, h);
  // Stale values from an earlier level; the load has to clear both of them.
  p.state.specialNumber = 5;
  p.state.firstPass = 1;
  loadLevel(p);
  const GameState& g = p.state;
  // The expected values are spelled as float divisions because EXPECT_EQ compares floats exactly.
  // The field 150 stands for 1.5.
  EXPECT_EQ(g.steeringAcceleration, 150.0f / 100);
  EXPECT_EQ(g.verticalForce, -5.0f / 100);
  EXPECT_EQ(g.horizontalFriction, 2.0f / 100);
  EXPECT_EQ(g.horizontalDrift, 3.0f / 100);
  EXPECT_EQ(g.sizeFactor, 1.2f) << "a negative size field gives a positive size factor";
  EXPECT_EQ(g.bubbleX, 100);
  EXPECT_EQ(g.bubbleY, 200);
  EXPECT_EQ(g.exitX, 600);
  EXPECT_EQ(g.exitY, 50);
  EXPECT_EQ(g.timeLeft, 400);
  EXPECT_EQ(g.timeFlag, 1);
  EXPECT_EQ(g.vy, 7.0f / 100) << "field 11 is the vertical velocity";
  EXPECT_EQ(g.vx, -9.0f / 100);
  EXPECT_EQ(g.brakeStrength, 0.6f);
  EXPECT_EQ(g.reboundFactor, 0.75f);
  EXPECT_EQ(g.verticalFriction, 0.04f);
  // The last drawn position starts out equal to the start point, not at a value left from another
  // level.
  EXPECT_EQ(g.lastDrawnX, 100);
  EXPECT_EQ(g.lastDrawnY, 200);
  EXPECT_EQ(g.firstPass, 0);
  EXPECT_EQ(g.specialNumber, 0) << "a header-only file has no special";
  EXPECT_EQ(litPixels(), 0) << "and draws nothing";
  EXPECT_FALSE(p.pc.files.isOpen(2));
}

TEST_F(Loader, TimeLimitOfZeroOrLessLeavesTheTimeFlagClear) {
  for (long limit : {0L, -30L}) {
    LevelHeader h;
    h.timeLimit = limit;
    level({}, h);
    // Set beforehand, so the test shows that the loader clears the flag and does not merely leave
    // it alone.
    p.state.timeFlag = 1;
    loadLevel(p);
    EXPECT_EQ(p.state.timeFlag, 0) << limit;
    EXPECT_EQ(p.state.timeLeft, static_cast<float>(limit));
  }
}

TEST_F(Loader, BoxWithEqualCornersSetsTheSpecialAndDrawsNothing) {
  level(FieldWriter().record("BOX", {10, 10, 10, 10, 3}));
  loadLevel(p);
  EXPECT_EQ(p.state.specialNumber, 3);
  EXPECT_EQ(litPixels(), 0);

  // Only the middle box has different corners. It is one pixel wide and covers rows 10 and 11,
  // which makes the two lit pixels, while the equal-cornered boxes set the special to 3 and then
  // to 9.
  level(FieldWriter().record("BOX", {10, 10, 10, 10, 3}).record("BOX", {10, 10, 10, 11, 3}).record("BOX", {5, 5, 5, 5, 9}));
  loadLevel(p);
  EXPECT_EQ(p.state.specialNumber, 9) << "the last one wins";
  EXPECT_EQ(at(10, 10), 3);
  EXPECT_EQ(at(10, 11), 3);
  EXPECT_EQ(litPixels(), 2) << "a two-pixel-high outline";
}

TEST_F(Loader, PolygonClosesBackToTheLineStart) {
  // LIN draws the top side and the two POL records the right and bottom sides, each from where the
  // last one ended. EOP adds the left side, back to the start of the LIN at (100, 100).
  level(FieldWriter().record("LIN", {100, 100, 200, 100, 7}).record("POL", {200, 200}).record("POL", {100, 200})
            .record("EOP"));
  loadLevel(p);
  for (auto [x, y] : {std::pair{150, 100}, {200, 150}, {150, 200}, {100, 150}, {100, 100}, {200, 200}})
    EXPECT_EQ(at(x, y), 7) << x << "," << y;
  EXPECT_EQ(at(150, 150), 0);
  // Each side of the square covers 101 pixels and the four corners are shared by two sides: 4 *
  // 101 - 4 = 400.
  EXPECT_EQ(litPixels(), 400);
}

TEST_F(Loader, RectanglesFillsAndThePenAfterAFill) {
  level(FieldWriter().record("BOX", {10, 10, 50, 50, 7}).record("FIL", {30, 30, 4, 7}).record("POL", {30, 100})
            .record("FLD", {300, 300, 309, 309, 5}));
  loadLevel(p);
  // Looks beside the seed point, since the POL line drawn afterwards runs down column 30 from (30,
  // 30) in colour 7 and covers the seed itself.
  EXPECT_EQ(at(31, 31), 4);
  EXPECT_EQ(at(11, 11), 4);
  EXPECT_EQ(at(10, 10), 7);
  EXPECT_EQ(at(60, 60), 0) << "the fill stays inside its border";
  EXPECT_EQ(at(30, 80), 7) << "POL after FIL starts at the seed point, in the box's colour";
  // The corners of an FLD belong to the filled area: column 309 is its last, so column 310 stays
  // dark.
  EXPECT_EQ(at(305, 305), 5);
  EXPECT_EQ(at(310, 305), 0);
}

TEST_F(Loader, CircleDefaultsAndArcs) {
  struct Case {
    const char* name;
    // Start angle, end angle and aspect, all in hundredths. An end of 314 is 3.14, about pi, which
    // leaves the upper half, and start and end both 0 give the full circle. Aspect 200 keeps the
    // vertical radius of 50 and halves the horizontal one to 25, hence the lit points at x = 295
    // and 345. Aspect 0 counts as 0.01, so the circle is almost a flat line.
    long s, e, a;
    std::vector<std::pair<int, int>> lit, dark;
  } cases[] = {
      {"full circle", 0, 0, 100, {{370, 240}, {270, 240}, {320, 190}, {320, 290}}, {{320, 240}}},
      {"upper half", 0, 314, 100, {{370, 240}, {270, 240}, {320, 190}}, {{320, 290}}},
      {"aspect 200", 0, 0, 200, {{320, 190}, {320, 290}, {345, 240}, {295, 240}}, {{370, 240}}},
      {"aspect 0 is one hundredth", 0, 0, 0, {{370, 240}, {270, 240}}, {{320, 238}, {320, 242}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases draw around the same centre on the same Program. Without a cleared screen, pixels
    // of an earlier circle could spoil the dark checks.
    p.pc.clearScreen();
    level(FieldWriter().record("CIR", {320, 240, 50, 4, c.s, c.e, c.a}));
    loadLevel(p);
    for (auto [x, y] : c.lit) EXPECT_EQ(at(x, y), 4) << x << "," << y;
    for (auto [x, y] : c.dark) EXPECT_EQ(at(x, y), 0) << x << "," << y;
  }
}

TEST_F(Loader, UnknownKindsAreSkippedOneFieldAtATime) {
  // The loader does not know how many fields belong to XYZ, so it skips that one field and then
  // tries 1, 2, 3, 4 and 5 as kinds in turn. In this way it meets the LIN record in step again.
  level(FieldWriter().record("XYZ", {1, 2, 3, 4, 5}).record("LIN", {0, 0, 9, 0, 7}).record("lin", {0, 5, 9, 5, 7}));
  loadLevel(p);
  EXPECT_EQ(at(0, 0), 7);
  EXPECT_EQ(at(9, 0), 7);
  // Columns 0 to 9 of row 0. If the small-letter record were accepted, row 5 would add ten more.
  EXPECT_EQ(litPixels(), 10) << "only the LIN record draws; kinds compare exactly";
}

TEST_F(Loader, TextAndPictureRecords) {
  Block b;
  b.width = 3, b.height = 2;
  // Pixels are stored row by row, three to a row, so 1 belongs at the record's own point (400,
  // 300) and 6 two columns right and one row down.
  b.pixels = {1, 2, 3, 4, 5, 6};
  root.write("PICS\\DOT.FS9", encodePictureSize(3, 2));
  root.write("PICS\\DOT.BS9", encodePictureImage(b));
  FieldWriter w;
  w.text("TXT").numbers({30, 75}).text("Gr\x81\xE1" "e").number(14).endLine();
  w.text("PIC").numbers({400, 300}).text("PICS\\DOT").endLine();
  level(w);
  loadLevel(p);
  EXPECT_TRUE(text::shadowContains(p.pc.video, "Gr\x81\xE1" "e"));
  EXPECT_EQ(p.pc.video.foreground, 14) << "the text colour stays set";
  EXPECT_EQ(at(400, 300), 1);
  EXPECT_EQ(at(402, 301), 6);
}

TEST_F(Loader, BusyIndicatorFlashesTheBorderAndWaitsForAHeldKey) {
  // Enough full-screen fills to keep the loader busy for about five seconds of virtual time.
  const int64_t fillTime = 640 * 480 * p.pc.costs.fillPixel + p.pc.costs.serviceCall;
  // Enough fills for five seconds, rounded up by one. The cap limits the size of the file should a
  // fill cost very little time.
  const int64_t fills = std::min<int64_t>(5 * kNanosPerSecond / fillTime + 1, 200'000);
  FieldWriter w;
  for (int64_t i = 0; i < fills; ++i) w.record("FLD", {0, 0, 639, 479, i % 16});
  level(w);
  struct BorderLog : testing::TestHost {
    using TestHost::TestHost;
    std::vector<std::pair<int64_t, Rgb6>> changes;
    void sync(Pc& pc) override {
      const Rgb6 now = pc.video.dac[kBorderRegister];
      // Logs only changes, with their time. The first entry is therefore the border as it stood at
      // the first sync, and flashes start at index 1.
      if (changes.empty() || !(changes.back().second == now)) changes.push_back({pc.now, now});
      TestHost::sync(pc);
    }
  } host(p.pc);
  p.pc.keyboard.keyDown(72, 0);  // keypad 8 held when loading starts, released at 2.5 s
  p.pc.keyboard.keyDown(72, 0);
  host.at(2.5, [](Pc& pc) { pc.keyboard.keyUp(72); });
  loadLevel(p);
  ASSERT_GE(host.changes.size(), 4u);
  EXPECT_EQ(host.changes[0].second, (Rgb6{0, 0, 0}));
  for (std::size_t i = 1; i < host.changes.size(); ++i)
    EXPECT_EQ(host.changes[i].second, (i % 2 ? Rgb6{63, 0, 63} : Rgb6{0, 25, 63})) << i;
  EXPECT_GE(host.changes[1].first, kNanosPerSecond);
  // The indicator can only run between steps, so it may come later than one second by the fill in
  // progress, plus 10 ms of slack.
  EXPECT_LT(host.changes[1].first, kNanosPerSecond + fillTime + 10'000'000) << "the first run after a second";
  EXPECT_GE(host.changes[2].first, 2'500'000'000) << "the first run waited for the key's release";
  EXPECT_FALSE(p.pc.keyboard.waiting()) << "and emptied the key buffer";
  // Disarmed afterwards: time passing between steps changes the border no more.
  const Rgb6 last = p.pc.video.dac[kBorderRegister];
  // Three seconds is well past the one-second interval, so an indicator that was still armed would
  // change the border here.
  p.pc.advanceTo(p.pc.now + 3 * kNanosPerSecond);
  p.pc.betweenSteps(p);
  EXPECT_EQ(p.pc.video.dac[kBorderRegister], last);
}

TEST_F(Loader, BadFilesStopNamingTheFile) {
  const std::string header = LevelHeader{}.write().str();
  // Ten numbers stop short of the header's fifteen fields. The TXT cases lie just outside rows 1
  // to 30 and columns 1 to 80, on both sides. For a bad picture, the cause must name the picture's
  // file as well as the level file.
  struct Case {
    const char* name;
    std::string contents;
    const char* cause;
  } cases[] = {
      {"ends inside the header", FieldWriter().numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}).str(), "ends inside the header"},
      {"empty file", "", "ends inside the header"},
      {"ends inside a record", header + FieldWriter().text("LIN").numbers({1, 2, 3}).str(), "ends inside a LIN record"},
      {"ends inside a text record", header + FieldWriter().text("TXT").numbers({1, 2}).str(), "ends inside a TXT"},
      {"TXT row 31", header + FieldWriter().text("TXT").numbers({31, 1}).text("A").number(7).str(), "row 31, column 1"},
      {"TXT row 0", header + FieldWriter().text("TXT").numbers({0, 1}).text("A").number(7).str(), "outside"},
      {"TXT column 81", header + FieldWriter().text("TXT").numbers({1, 81}).text("A").number(7).str(), "column 81"},
      {"TXT column 0", header + FieldWriter().text("TXT").numbers({1, 0}).text("A").number(7).str(), "outside"},
      {"kind above M", header + "\xFF\xFF", "0xFF"},
      {"missing picture", header + FieldWriter().text("PIC").numbers({1, 1}).text("PICS\\NONE").str(),
       "PICS\\NONE.FS9: file not found"},
      {"picture climbing out", header + FieldWriter().text("PIC").numbers({1, 1}).text("..\\PICS\\X").str(),
       "..\\PICS\\X.FS9: path climbs out"},
      {"absolute picture", header + FieldWriter().text("PIC").numbers({1, 1}).text("\\PICS\\X").str(),
       "\\PICS\\X.FS9: absolute path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root.write("DAT\\LEV_007.DAT", c.contents);
    const std::string cause = failure();
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // cause begins with the level file's name.
    EXPECT_EQ(cause.rfind("DAT\\LEV_007.DAT: ", 0), 0u) << cause;
    EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
    // A failure must leave neither file number open. The next case loads on the same Program and
    // would otherwise start with a file left over.
    EXPECT_FALSE(p.pc.files.isOpen(2));
    EXPECT_FALSE(p.pc.files.isOpen(1));
  }
}

}  // namespace
}  // namespace kliv
