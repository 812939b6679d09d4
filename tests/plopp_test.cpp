// plopp: the command-line check, the night sequence's key checks, star table and falling stars,
// and the closing screen's sparks and fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "closing/closing_screen.h"
#include "closing/command_line.h"
#include "closing/launch_token.h"
#include "closing/night_sequence.h"
#include "closing/run_plopp.h"
#include "closing/skip_to_closing.h"
#include "data_root.h"
#include "frame/pc/host.h"
#include "frame/pc/numbers.h"
#include "frame/pc/text.h"

namespace kliv {
namespace {

// A host that only listens: it keeps every tone and never takes part in the run.
class ToneRecorder final : public Host {
 public:
  std::vector<Tone> tones;
  void sync(Pc& pc) override { pc.nextSync = INT64_MAX; }
  void toneScheduled(const Pc&, const Tone& tone) override { tones.push_back(tone); }
  bool runProgram(Pc&, const std::string&, const std::string&) override { return false; }
  void holdErrorScreen(Pc&) override {}
};

std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

class PloppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<Plopp>();
    p->pc.host = &recorder;
    p->pc.files.root = std::filesystem::path(KLIV_BINARY_DIR) / "data";
    p->pc.setMode(DisplayMode::Text80x25);
  }
  void pressKey() { p->pc.keyboard.keyDown(scan::kSpace, ' '); }
  bool toneOf(double hz) const {
    return std::any_of(recorder.tones.begin(), recorder.tones.end(), [&](const Tone& t) { return t.frequency == hz; });
  }
  int pixelOnPage(int page, int x, int y) const {
    return p->pc.video.pages[page][static_cast<std::size_t>(y) * 640 + x];
  }
  bool dacAllBlack() const {
    return std::all_of(p->pc.video.dac.begin(), p->pc.video.dac.end(), [](const Rgb6& c) { return c == Rgb6{}; });
  }

  ToneRecorder recorder;
  std::unique_ptr<Plopp> p;
};

// ---------------------------------------------------------------- the command-line check

TEST(PloppCommandLine, TokenComparedAfterLeadingBlanksAndUpperCase) {
  const std::string token(kLaunchToken);
  const struct {
    std::string tail;
    bool accepted;
  } cases[] = {
      {token, true},
      {lowerCase(token), true},
      {"   " + lowerCase(token), true},
      {token + " ", false},          // trailing blanks matter
      {"", false},                   // started without it
      {token.substr(0, 13), false},  // one letter short
      {"\t" + token, false},         // only blanks are skipped
  };
  for (const auto& c : cases) EXPECT_EQ(tailCarriesToken(c.tail), c.accepted) << '"' << c.tail << '"';
}

TEST_F(PloppTest, RefusalAnswersAtRow13Column37BeepsAndKeepsTheMode) {
  for (const std::string& tail : {std::string(), std::string(kLaunchToken) + " "}) {
    SetUp();
    recorder.tones.clear();
    std::ostringstream errors;
    EXPECT_EQ(runPlopp(*p, tail, errors), kPloppRefusedStatus);
    EXPECT_EQ(p->pc.video.mode, DisplayMode::Text80x25);
    EXPECT_EQ(text::shadowRow(p->pc.video, 13).substr(36, 6), "PLOPP!");
    EXPECT_EQ(text::shadowRow(p->pc.video, 13).find_first_not_of(' '), 36u);
    EXPECT_EQ(p->pc.video.cursorRow, 14);
    EXPECT_EQ(p->pc.video.cursorCol, 1);
    ASSERT_EQ(recorder.tones.size(), 1u);
    EXPECT_TRUE(recorder.tones[0].bell);
    EXPECT_EQ(errors.str(), "");
  }
}

// ---------------------------------------------------------------- the night sequence

TEST_F(PloppTest, KeyDuringTheOpeningDiscSkipsTheRestOfTheNight) {
  pressKey();
  EXPECT_THROW(nightSequence(*p), SkipToClosing);
  EXPECT_FALSE(p->pc.keyboard.waiting());  // the key check took it
  // The disc, and nothing of sky, sun or ground, on either page; no sunset tones.
  bool discSeen = false;
  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(pixelOnPage(page, 0, 0), 0) << "sky on page " << page;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) {
        const int c = pixelOnPage(page, x, y);
        ASSERT_TRUE(c != 4 && c != 5) << "sun or ground at " << x << "," << y << " on page " << page;
        discSeen = discSeen || c == 7;
      }
  }
  EXPECT_TRUE(discSeen);
  EXPECT_TRUE(recorder.tones.empty());
}

TEST_F(PloppTest, KeyInTheNightLeadsStraightToTheClosingScreen) {
  pressKey();  // taken by the first key check of the opening disc
  pressKey();  // taken by the closing screen's first frame
  std::ostringstream errors;
  EXPECT_EQ(runPlopp(*p, lowerCase(kLaunchToken), errors), kPloppDoneStatus) << errors.str();
  EXPECT_EQ(p->pc.video.mode, DisplayMode::High640x480);
  EXPECT_TRUE(recorder.tones.empty());  // no sunset, no burst
  EXPECT_TRUE(dacAllBlack());
  EXPECT_TRUE(p->state.stars.empty());
}

TEST_F(PloppTest, RandomStarsAreDistinctSkyPixels) {
  for (double seed : {1.0, 2.0, 12345.0, 86399.0}) {
    p->pc.seedRandom(seed);
    nightSetup(*p);
    ASSERT_EQ(p->state.stars.size(), 22u);
    std::set<std::pair<int, int>> pixels;
    for (int i = 0; i < 21; ++i) {
      const int x = roundToInt(p->state.stars[i].x), y = roundToInt(p->state.stars[i].y);
      EXPECT_TRUE(x >= 0 && x <= 639 && y >= 0 && y <= 200) << "star " << i << " at " << x << "," << y;
      pixels.insert({x, y});
    }
    EXPECT_EQ(pixels.size(), 21u) << "seed " << seed;
  }
}

TEST_F(PloppTest, FallingStarsEndOnlyAfterTheBurstAndWhenEveryStarHasFallen) {
  nightSetup(*p);
  openingDisc(*p);
  breakingRing(*p);
  growingBubble(*p);
  landscapeFadesIn(*p);
  sunset(*p);
  ASSERT_EQ(recorder.tones.size(), 3u);  // the sunset's
  EXPECT_EQ(p->state.night.k, -1);

  startFallingStars(*p);
  EXPECT_EQ(p->pc.video.drawPage, p->pc.video.shownPage);
  const Star& bubbleStar = p->state.stars[21];
  float burstY = -100, lowestAfterBurst = -100;
  bool burstSeen = false;
  int passes = 0;
  while (fallingStarPass(*p)) {
    ASSERT_LT(++passes, 100000);
    if (p->state.night.done && !burstSeen) {
      burstSeen = true;
      burstY = bubbleStar.y;
      // The burst's tones came with it.
      ASSERT_EQ(recorder.tones.size(), 6u);
      EXPECT_EQ(recorder.tones[3].frequency, 1250);
      EXPECT_EQ(recorder.tones[5].frequency, 750);
    }
    if (burstSeen) lowestAfterBurst = std::max(lowestAfterBurst, bubbleStar.y);
  }
  EXPECT_TRUE(burstSeen);
  EXPECT_EQ(burstY, 0);             // at the top of the screen
  EXPECT_EQ(lowestAfterBurst, 200);  // then it fell through the whole sky
  for (int i = 0; i < 22; ++i) EXPECT_EQ(p->state.stars[i].y, -10) << "star " << i;
  EXPECT_FALSE(p->pc.keyboard.waiting());
}

// ---------------------------------------------------------------- the closing screen

class ClosingTest : public PloppTest {
 protected:
  void SetUp() override {
    PloppTest::SetUp();
    p->pc.setMode(DisplayMode::High640x480);
  }
};

TEST_F(ClosingTest, SparkMovesAndRestartsAtTheLeftAfterX480) {
  const struct {
    float x, v;
    bool restarts;
    float newX;
    int colour;
  } cases[] = {
      {200, 3, false, 203, 4},    // |15 - 117/11| = 4.36
      {320, 5, false, 325, 15},   // brightest in the middle
      {470, 10, false, 480, 0},   // at 480 it is not past it yet
      {478, 5, true, 160, 0},     // past 480: back to 160, dark
  };
  for (const auto& c : cases) {
    Spark spark{c.x, 150, c.v};
    p->pc.pset(c.x, 150, 9);
    moveSpark(p->pc, spark);
    EXPECT_EQ(p->pc.point(c.x, 150), 0) << "old place erased, x " << c.x;
    EXPECT_EQ(spark.x, c.newX);
    if (c.restarts) {
      EXPECT_TRUE(spark.y >= 145 && spark.y < 235) << spark.y;
      EXPECT_TRUE(spark.v >= 3 && spark.v < 13) << spark.v;
    } else {
      EXPECT_EQ(spark.y, 150);
      EXPECT_EQ(spark.v, c.v);
    }
    EXPECT_EQ(p->pc.point(spark.x, spark.y), c.colour) << "x " << c.x;
  }
}

TEST_F(ClosingTest, GradientPaletteRunsFromDarkBlueToCyanWithAYellowBorder) {
  gradientPalette(p->pc, 1);
  const Dac& dac = p->pc.video.dac;
  EXPECT_EQ(dac[0], (Rgb6{0, 0, 20}));
  EXPECT_EQ(dac[4], (Rgb6{0, 0, 42}));  // 43 * 4 / 8 + 20 = 41.5, to the even neighbour
  EXPECT_EQ(dac[8], (Rgb6{0, 0, 63}));
  EXPECT_EQ(dac[9], (Rgb6{0, 21, 63}));
  EXPECT_EQ(dac[15], (Rgb6{0, 63, 63}));
  EXPECT_EQ(dac[16], (Rgb6{63, 63, 0}));
  gradientPalette(p->pc, 0.5f);
  EXPECT_EQ(dac[8], (Rgb6{0, 0, 32}));  // 31.5 to the even neighbour
  EXPECT_EQ(dac[16], (Rgb6{32, 32, 0}));
}

TEST_F(ClosingTest, FadeOutStepsFromTheReachedFactor) {
  const struct {
    float from;
    int steps;
  } cases[] = {{1, 101}, {0, 1}};
  for (const auto& c : cases) {
    gradientPalette(p->pc, 1);
    float k = c.from;
    EXPECT_EQ(fadeOut(p->pc, k), c.steps) << "from " << c.from;
    EXPECT_LT(k, 0);
    EXPECT_TRUE(dacAllBlack());
  }
}

TEST_F(ClosingTest, KeyBeforeTheFirstFrameGivesOneBlackFadeStep) {
  pressKey();
  EXPECT_EQ(closingScreen(*p), 1);
  EXPECT_TRUE(dacAllBlack());  // the one step wrote k = 0: the screen never lit up
  EXPECT_TRUE(p->state.sparks.empty());
  // The band and the title words were drawn all the same, while everything was black; the band
  // closes at both edges.
  EXPECT_NE(p->pc.point(0, 267), 0);
  EXPECT_NE(p->pc.point(639, 267), 0);
  EXPECT_NE(p->pc.point(80 + 7, 20 + 7), 0);  // inside the T of "THE"
}

TEST_F(ClosingTest, FadeInReachesFullBrightnessIn201Frames) {
  startClosingScreen(*p);
  int frames = 0;
  while (p->state.closing.k < 1) {
    ASSERT_TRUE(closingFrame(*p));
    ++frames;
  }
  EXPECT_EQ(frames, 201);
  EXPECT_EQ(p->pc.video.dac[15], (Rgb6{0, 63, 63}));
}

TEST_F(PloppTest, MissingPictureEndsPloppWithOneLineOnErrors) {
  testing::DataRoot empty;
  p->pc.files.root = empty.path();
  pressKey();
  std::ostringstream errors;
  EXPECT_EQ(runPlopp(*p, kLaunchToken, errors), kPloppFailedStatus);
  const std::string report = errors.str();
  EXPECT_EQ(report.rfind("plopp: ", 0), 0u) << report;
  EXPECT_NE(report.find("FARBVERL"), std::string::npos) << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
}

}  // namespace
}  // namespace kliv
