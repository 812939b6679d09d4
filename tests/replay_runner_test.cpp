// The headless replay runner the tools share: outcomes and passes, the trace format, and the
// snapshot property the solver relies on (a copied program flies on exactly like the original).
// Beneath it the trampoline's partial runs: where each stop condition stops, and that a flight
// cut into runs, or stepped pass by pass, is the flight of one run to the virtual nanosecond.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <sstream>
#include <stdexcept>
#include <string>

#include "frame/pc/text.h"
#include "frame/program/control.h"
#include "frame/program/startup.h"
#include "levels/picture.h"
#include "tests/data_root.h"
#include "frame/pc/present.h"
#include "play/bubble_look.h"
#include "tools/play/replay_run.h"

namespace kliv::tools {
namespace {

using kliv::testing::DataRoot;
using kliv::testing::LevelHeader;

// A directory of small data files and a program prepared on it. The program is declared after the
// directory, so it is destroyed first and the directory outlives it. Level 0 is the one level
// written here.
struct TinyLevel {
  DataRoot root;
  std::unique_ptr<Program> p = std::make_unique<Program>();

  TinyLevel() {
    LevelHeader h;
    h.startX = 100;
    h.startY = 100;
    h.timeLimit = 0;
    root.write("DAT\\LEV_000.DAT", h.write().str());
    root.write("DAT\\Lev_XXX.DAT", kliv::testing::FieldWriter().number(0).text("BLASE").endLine().str());
    // The size file and the image file describe the same picture, a single pixel of colour 9, so
    // their dimensions must agree.
    Block tag;
    tag.width = tag.height = 1;
    tag.pixels = {9};
    root.write("PICS\\DONEBY.FS9", encodePictureSize(1, 1));
    root.write("PICS\\DONEBY.BS9", encodePictureImage(tag));
    // Comes last, so that the files are on disk before the program is prepared on the directory.
    prepareProgram(*p, root.path());
  }
};

// GoogleTest builds a new fixture object for each test, so p and its directory are not shared
// between tests. Cases in a loop make a TinyLevel of their own, because a flight leaves its state
// behind in the program.
struct Runner : ::testing::Test, TinyLevel {};

TEST_F(Runner, OutcomeAndPass) {
  struct Case {
    std::vector<uint8_t> bytes;
    AttemptOutcome outcome;
    int pass;
  };
  // The pass is the one in which the attempt ended, counted from 1. Three bytes of 82 are flown
  // and the fourth pass finds no byte, which gives 4; {82, 82, 62} bursts on its last byte, in
  // pass 3. RunResult::passes counts differently: the same burst gives 2 there.
  const Case cases[] = {
      {{62}, AttemptOutcome::Burst, 1},
      {{}, AttemptOutcome::RecordingEnded, 1},
      {{82, 82, 82}, AttemptOutcome::RecordingEnded, 4},
      {{82, 82, 62}, AttemptOutcome::Burst, 3},
  };
  for (const Case& c : cases) {
    TinyLevel fresh;
    const ReplayResult r = runReplay(*fresh.p, 0, c.bytes);
    EXPECT_EQ(r.outcome, c.outcome) << c.bytes.size() << " bytes";
    EXPECT_EQ(r.pass, c.pass) << c.bytes.size() << " bytes";
    EXPECT_EQ(fresh.p->state.lives, 3) << "a replay costs no life";
    EXPECT_EQ(fresh.p->state.inputMode, kKeyboard);
  }
}

TEST_F(Runner, TraceLinesRoundTripTheirFloats) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  runReplay(*p, 0, std::vector<uint8_t>{82, 82, 78}, f);
  // The runner leaves the stream at the end of what it wrote. C also asks for a reposition between
  // writing to a stream and reading from it.
  std::rewind(f);
  char buf[4096];
  std::string all;
  while (std::fgets(buf, sizeof buf, f)) all += buf;
  std::fclose(f);
  std::istringstream lines(all);
  std::string header, first, second, third;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  EXPECT_EQ(header, "pass,x,y,vx,vy,size,drawnSize,timeLeft,vflag,hflag,contact,code,time");
  // Twelve commas separate thirteen columns, as many as the header names.
  EXPECT_EQ(std::count(third.begin(), third.end(), ','), 12) << third;
  EXPECT_EQ(third.substr(0, 2), "3,");
  // Works from the end of the line, so it does not depend on the columns before. A line ending in
  // ",73,5000" gives the pair "73" and 5000: the last comma stands before the time, the one before
  // it ahead of the code.
  const auto lastTwo = [](const std::string& line) {
    const std::size_t timeAt = line.rfind(',');
    const std::size_t codeAt = line.rfind(',', timeAt - 1);
    return std::pair{line.substr(codeAt + 1, timeAt - codeAt - 1), std::stoll(line.substr(timeAt + 1))};
  };
  const auto [code, thirdEnd] = lastTwo(third);
  EXPECT_EQ(code, "73") << "byte 78 steers with code 73";
  // The time column is the virtual clock after the pass: a moving pass lasts about its floor.
  const long long passLength = thirdEnd - lastTwo(second).second;
  // The clock column runs on from line to line, so the length of pass 3 is its time less that of
  // pass 2. The five per cent leave room for work that costs time beyond the floor.
  EXPECT_NEAR(static_cast<double>(passLength), static_cast<double>(p->pc.costs.passFloor), 0.05 * p->pc.costs.passFloor);
  // x after two passes steering right: 100 + 0.3 (a = 1.5), printed so that it reads back exact.
  std::istringstream fields(third);
  std::string pass, x;
  std::getline(fields, pass, ',');
  std::getline(fields, x, ',');
  const float xr = std::strtof(x.c_str(), nullptr);
  // Nine significant digits are enough to tell any two floats apart. Printing the value read back
  // must therefore give the very same text; a trace with fewer digits could lose the exact
  // position.
  char again9[32];
  std::snprintf(again9, sizeof again9, "%.9g", static_cast<double>(xr));
  EXPECT_EQ(x, again9);
  EXPECT_GT(xr, 100);
}

TEST_F(Runner, ACopiedProgramFliesOnIdentically) {
  startAttempt(*p, 0);
  // Copied after the attempt has begun, so both programs share one history up to here. If the copy
  // shared changeable state with the original, the step of one would show in the other and the
  // comparisons would part.
  auto copy = std::make_unique<Program>(*p);
  const uint8_t bytes[] = {82, 82, 86, 86, 86, 81, 77, 77, 205, 205};
  for (int i = 0; i < 200; ++i) {
    const uint8_t b = bytes[i % 10];
    // Slot 2 is where the passes take their steering bytes from. Both programs get the same byte
    // just before they step, so neither runs out of recording on the way.
    p->pc.files.at(2).data.push_back(b);
    copy->pc.files.at(2).data.push_back(b);
    const auto a = stepPass(*p), c = stepPass(*copy);
    ASSERT_EQ(a, c) << "pass " << i;
    // The assertion above has shown that both ended in the same pass with the same outcome, so the
    // checks below compare two finished flights just as well.
    if (a) break;
  }
  EXPECT_EQ(p->state.bubbleX, copy->state.bubbleX);
  EXPECT_EQ(p->state.bubbleY, copy->state.bubbleY);
  EXPECT_EQ(p->state.vx, copy->state.vx);
  EXPECT_EQ(p->pc.now, copy->pc.now);
  EXPECT_EQ(p->pc.video.pages, copy->pc.video.pages);
  // Keeps the comparison from passing for nothing: two bubbles that both stayed at the start, x =
  // 100, would be equal too.
  EXPECT_NE(p->state.bubbleX, 100) << "it flew";
}

// ---------------------------------------------------------------- partial runs of the trampoline

const std::filesystem::path kShippedData = std::filesystem::path(KLIV_BINARY_DIR) / "data";

// The program's own observer: what it is told while runs stand in front of it.
struct Watcher : PlayObserver {
  struct Pass {
    float x, y, vx, vy, code;
    int64_t endsAt;
    // Compares the floats exactly, without a tolerance, because a flight in pieces has to repeat
    // the whole flight to the last bit.
    bool operator==(const Pass&) const = default;
  };
  std::vector<Pass> passes;
  std::vector<AttemptOutcome> outcomes;
  void afterPass(const Program& p) override {
    const GameState& g = p.state;
    passes.push_back({g.bubbleX, g.bubbleY, g.vx, g.vy, g.steeringCode, p.pc.now});
  }
  void outcome(const Program&, AttemptOutcome o) override { outcomes.push_back(o); }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Watcher. Without it a failed comparison would print the passes as raw bytes.
void PrintTo(const Watcher::Pass& s, std::ostream* os) {
  *os << "(" << s.x << ", " << s.y << ") v (" << s.vx << ", " << s.vy << ") code " << s.code << " ends at " << s.endsAt;
}

// A file that cannot be opened gives an empty vector, since the iterators of a failed stream are
// at their end at once. The name takes 11 characters and its terminator for levels up to 999,
// which fits the 16.
std::vector<uint8_t> recordingOf(const std::filesystem::path& root, int level) {
  char name[16];
  std::snprintf(name, sizeof name, "LEV_%03d.LOG", level);
  std::ifstream in(root / "DAT" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Flight {
  Watcher seen;
  int64_t endsAt = 0;
};

// The level's own recording flown as the menu's replay does, in one run.
Flight inOneRun(const std::filesystem::path& root, int level) {
  auto p = std::make_unique<Program>();
  Flight f;
  prepareProgram(*p, root);
  enterReplay(*p, level);
  p->observer = &f.seen;
  const RunResult r = runKliv(*p, Entry::LevelStartFull, RunStop::attempt());
  EXPECT_EQ(r.end, RunEnd::Outcome);
  // The run's own count and the observer's have to agree, since the tests below compare the one
  // with the other.
  EXPECT_EQ(r.passes, static_cast<int>(f.seen.passes.size()));
  EXPECT_EQ(p->observer, &f.seen) << "the run's watcher stood in front only while it ran";
  f.endsAt = p->pc.now;
  return f;
}

// Level 5's ship abandons a pass and restarts the loop; level 10 draws random numbers.
TEST(PartialRuns, StepsFedOneByteAtATimeFlyAsOneRun) {
  const std::pair<std::filesystem::path, int> levels[] = {
      {kShippedData, 0}, {kShippedData, 2}, {KLIV_SPECIALS_ROOT, 5}, {KLIV_SPECIALS_ROOT, 10}};
  for (const auto& [root, level] : levels) {
    const Flight whole = inOneRun(root, level);
    // The reference flight must have completed. Otherwise two flights that went wrong in the same
    // way would count as a success.
    ASSERT_EQ(whole.seen.outcomes, std::vector{AttemptOutcome::Completed}) << root << " " << level;

    // As the pilot flies: a byte only when a pass asks for it, so a step that ran two passes
    // would find the recording ended.
    auto p = std::make_unique<Program>();
    prepareProgram(*p, root);
    startAttempt(*p, level);
    Flight stepped;
    p->observer = &stepped.seen;
    const std::vector<uint8_t> bytes = recordingOf(root, level);
    std::optional<AttemptOutcome> end;
    std::size_t steps = 0;
    // Ends the loop even if no outcome comes. A recording of 50 bytes allows 51 steps, the last
    // one without a new byte.
    while (!end && steps < bytes.size() + 1) {
      if (steps < bytes.size()) p->pc.files.at(2).data.push_back(bytes[steps]);
      ++steps;
      end = stepPass(*p);
    }
    stepped.endsAt = p->pc.now;
    EXPECT_EQ(end, AttemptOutcome::Completed) << level;
    EXPECT_EQ(stepped.seen.passes, whole.seen.passes) << "level " << level << ": the same passes at the same times";
    EXPECT_EQ(stepped.seen.outcomes, whole.seen.outcomes) << level;
    EXPECT_EQ(stepped.endsAt, whole.endsAt) << level;
    // Of the two steps beyond the observed passes, one is the abandoned pass, the other the step
    // that brings the outcome. With 100 observed passes the loop takes 102 steps.
    if (level == 5) {
      EXPECT_EQ(steps, whole.seen.passes.size() + 2) << "the abandoned pass is a step of its own";
    }
  }
}

TEST(PartialRuns, AFlightCutAfterAnyPassGoesOnAsOneRun) {
  const Flight whole = inOneRun(kShippedData, 1);
  const int total = static_cast<int>(whole.seen.passes.size());
  // The cuts cover the edges: 0 stops before the first pass, and total - 1 leaves a single counted
  // pass to the second run.
  for (int cut : {0, 1, 2, 37, total - 1}) {
    auto p = std::make_unique<Program>();
    prepareProgram(*p, kShippedData);
    enterReplay(*p, 1);
    Watcher seen;
    p->observer = &seen;
    const RunResult first = runKliv(*p, Entry::LevelStartFull, RunStop::attempt(cut));
    EXPECT_EQ(first.end, RunEnd::Passes) << cut;
    EXPECT_EQ(first.passes, cut);
    EXPECT_FALSE(first.outcome) << cut;
    ASSERT_EQ(seen.passes.size(), static_cast<std::size_t>(cut));
    // NextPass goes on in the middle of the attempt, where LevelStartFull would begin the level
    // again. The same Watcher stays in place, so its list grows over both runs and can be compared
    // with the whole flight.
    const RunResult rest = runKliv(*p, Entry::NextPass, RunStop::attempt());
    EXPECT_EQ(rest.end, RunEnd::Outcome) << cut;
    EXPECT_EQ(rest.outcome, AttemptOutcome::Completed) << cut;
    EXPECT_EQ(first.passes + rest.passes, total) << cut;
    EXPECT_EQ(seen.passes, whole.seen.passes) << "cut after pass " << cut;
    EXPECT_EQ(p->pc.now, whole.endsAt) << cut;
  }
}

TEST_F(Runner, EachStopConditionStopsWhereItSays) {
  RunStop completedOnly;
  completedOnly.atOutcomes = {AttemptOutcome::Completed};
  completedOnly.leavingPlay = true;
  // atOutcomes keeps its default here. The last case shows that a burst then does not stop the
  // run, which goes on until play is left.
  RunStop leavingOnly;
  leavingOnly.leavingPlay = true;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    RunStop stop;
    RunEnd end;
    std::optional<AttemptOutcome> outcome;
    int passes;
  };
  // The count is of finished passes, so a burst in the first pass gives 0 and one on the third
  // byte gives 2. With a limit of 2 and five bytes the limit comes first, and the result has no
  // outcome.
  const Case cases[] = {
      {"a burst, any outcome", {62}, RunStop::attempt(), RunEnd::Outcome, AttemptOutcome::Burst, 0},
      {"the outcome before the count", {82, 82, 62}, RunStop::attempt(5), RunEnd::Outcome, AttemptOutcome::Burst, 2},
      {"the count before the outcome", {82, 82, 82, 82, 82}, RunStop::attempt(2), RunEnd::Passes, std::nullopt, 2},
      {"an outcome not asked for", {82, 82, 82}, completedOnly, RunEnd::LeftPlay, AttemptOutcome::RecordingEnded, 3},
      {"no outcome asked for", {62}, leavingOnly, RunEnd::LeftPlay, AttemptOutcome::Burst, 0},
  };
  for (const Case& c : cases) {
    TinyLevel fresh;
    Program& q = *fresh.p;
    startAttempt(q, 0);
    Watcher seen;
    q.observer = &seen;
    // Set after startAttempt, replacing what slot 2 holds, so that the run finds the whole
    // recording of the case at once.
    q.pc.files.at(2).data = c.bytes;
    const RunResult r = runKliv(q, Entry::NextPass, c.stop);
    EXPECT_EQ(r.end, c.end) << c.what;
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_EQ(r.passes, c.passes) << c.what;
    EXPECT_EQ(seen.passes.size(), static_cast<std::size_t>(c.passes)) << c.what << ": the observer behind saw them";
    // The observer hears of an outcome even when the stop condition does not ask for it, as in the
    // two cases that end by leaving play.
    EXPECT_EQ(seen.outcomes.size(), c.outcome ? 1u : 0u) << c.what;
    if (c.end == RunEnd::LeftPlay) {
      EXPECT_EQ(r.leftFor, Entry::RestartEntry) << c.what;
    }
    EXPECT_EQ(q.observer, &seen) << c.what;
  }
}

// kliv-record's stop: a game (not a replay) that completes its last level stops at the news,
// before the finale; without the outcome stop the finale runs and leaves play for the intro.
TEST(PartialRuns, TheLastLevelStopsBeforeTheFinale) {
  RunStop atTheExit;
  atTheExit.atOutcomes = {AttemptOutcome::Completed, AttemptOutcome::Escaped};
  atTheExit.leavingPlay = true;
  RunStop leavingOnly;
  leavingOnly.leavingPlay = true;
  for (const bool stopAtOutcome : {true, false}) {
    TinyLevel fresh;
    Program& q = *fresh.p;
    LevelHeader h;
    h.startX = 100;
    h.startY = 100;
    h.exitX = 150;
    h.exitY = 100;
    h.timeLimit = 0;
    // Replaces the level file before startAttempt loads it. The exit now lies 50 to the right of
    // the start, and the bytes of 82 steer right, so the flight reaches it.
    fresh.root.write("DAT\\LEV_000.DAT", h.write().str());
    startAttempt(q, 0);
    q.state.savedInputMode = 0;  // a game now, steered from slot 2
    q.pc.files.at(2).data.assign(80, 82);
    const RunResult r = runKliv(q, Entry::NextPass, stopAtOutcome ? atTheExit : leavingOnly);
    // Checked for both stops: the outcome is in the result even when the run went past it into the
    // finale.
    ASSERT_EQ(r.outcome, AttemptOutcome::Completed) << stopAtOutcome;
    const Rgb6 seven = q.pc.video.dac[7];
    if (stopAtOutcome) {
      EXPECT_EQ(r.end, RunEnd::Outcome);
      EXPECT_EQ(q.state.currentLevel, 0) << "stopped before the level counts as done";
      EXPECT_NE(seven, (Rgb6{0, 0, 0})) << "stopped before the glide and the fade";
      EXPECT_TRUE(q.pc.files.isOpen(2)) << "and before anything of the finale";
    } else {
      EXPECT_EQ(q.state.currentLevel, 1);
      EXPECT_EQ(r.end, RunEnd::LeftPlay);
      EXPECT_EQ(r.leftFor, Entry::RestartEntry);
      EXPECT_NE(seven, (Rgb6{0, 0, 0})) << "the finale faded the picture in again";
    }
  }
}

TEST_F(Runner, AFailureEndsInTheErrorStopOrReachesTheCaller) {
  for (const bool toCaller : {true, false}) {
    TinyLevel fresh;
    // The directory has a file for level 0 alone, so loading level 7 fails inside the run.
    enterReplay(*fresh.p, 7);  // no such level file
    RunStop stop = RunStop::attempt();
    stop.failuresToCaller = toCaller;
    if (toCaller) {
      EXPECT_THROW(runKliv(*fresh.p, Entry::LevelStartFull, stop), RuntimeFailure);
    } else {
      const RunResult r = runKliv(*fresh.p, Entry::LevelStartFull, stop);
      EXPECT_EQ(r.end, RunEnd::ProgramEnded);
      EXPECT_EQ(r.status, 1) << "the error stop's status";
      EXPECT_TRUE(text::shadowContains(fresh.p->pc.video, "Systemfehler")) << "the error screen is up";
    }
    // Holds after a throw as well: the run takes its own watcher away again however it ends.
    EXPECT_EQ(fresh.p->observer, nullptr) << toCaller;
  }
}

TEST_F(Runner, AnExceptionOfTheLibraryEndsInTheErrorStopToo) {
  // Something below the game throws what the standard library throws (here from a watcher, as
  // an allocation or a stream could from a service): an error stop with its text, not an abort.
  struct Throws : PlayObserver {
    void afterPass(const Program&) override { throw std::length_error("vector too long"); }
  } throws;
  for (const bool toCaller : {true, false}) {
    TinyLevel fresh;
    // Twenty bytes, so that a pass is completed and the observer gets its chance to throw.
    fresh.root.write("DAT\\LEV_000.LOG", std::string(20, static_cast<char>(82)));
    fresh.p->observer = &throws;
    enterReplay(*fresh.p, 0);
    RunStop stop = RunStop::attempt();
    stop.failuresToCaller = toCaller;
    if (toCaller) {
      try {
        runKliv(*fresh.p, Entry::LevelStartFull, stop);
        ADD_FAILURE() << "the run went on";
      } catch (const RuntimeFailure& f) {
        // The caller sees one exception type for both kinds of failure. The text of the library's
        // exception is carried over as the cause.
        EXPECT_EQ(f.cause, "vector too long");
      }
    } else {
      const RunResult r = runKliv(*fresh.p, Entry::LevelStartFull, stop);
      EXPECT_EQ(r.end, RunEnd::ProgramEnded);
      EXPECT_EQ(r.status, 1) << "the error stop's status";
      EXPECT_TRUE(text::shadowContains(fresh.p->pc.video, "Systemfehler")) << "the error screen is up";
    }
  }
}

}  // namespace
}  // namespace kliv::tools

// The warehouse level as its recording plays it: only the crates move. Every wall pixel of the
// first pass outside the cells of the counted crates stays a wall to the end, the exit is
// covered from the first pass until the last crate has sunk, and the flight completes.
TEST(ShippedLevels, TheWarehouseMovesOnlyItsCrates) {
  using namespace kliv;
  using namespace kliv::tools;
  constexpr int kWarehouse = 14, kCell = 25;
  auto p = std::make_unique<Program>();
  prepareProgram(*p, kShippedData);
  char name[32];
  std::snprintf(name, sizeof name, "LEV_%03d.LOG", kWarehouse);
  std::ifstream in(kShippedData / "DAT" / name, std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(log.empty());
  startAttempt(*p, kWarehouse);
  p->pc.files.at(2).data.assign(log.begin(), log.end());
  ASSERT_FALSE(stepPass(*p));
  const Video& v = p->pc.video;
  const int ex = static_cast<int>(p->state.exitX), ey = static_cast<int>(p->state.exitY);
  auto pixel = [&](int x, int y) { return int{v.shownPixels()[static_cast<std::size_t>(y) * v.width + x]}; };
  const int crates = static_cast<int>(p->state.positionTable[1]);
  EXPECT_EQ(crates, 3);
  // The crates are the cells whose top row is wall-coloured 7 pixels in, as the set-up finds them.
  std::vector<std::pair<int, int>> walls;
  for (int y = 0; y < 351; ++y) {
    for (int x = 0; x < v.width; ++x) {
      const int cx = x / kCell * kCell, cy = y / kCell * kCell;
      if (pixel(x, y) == 7 && pixel(cx + 7, cy) != 7) walls.push_back({x, y});
    }
  }
  ASSERT_GT(walls.size(), 1000u);
  std::optional<AttemptOutcome> end;
  int passes = 1;
  while (!end) {
    EXPECT_EQ(pixel(ex, ey), p->state.directionTable[1] < crates ? 12 : 15) << "pass " << passes;
    end = stepPass(*p);
    ++passes;
    if (passes % 50 == 0 || end) {
      for (auto [x, y] : walls) ASSERT_EQ(pixel(x, y), 7) << "(" << x << ", " << y << ") after pass " << passes;
    }
  }
  EXPECT_EQ(*end, AttemptOutcome::Completed);
  EXPECT_EQ(static_cast<int>(p->state.directionTable[1]), crates);
}

// Level 2 is about a picture that is part of the playfield: its recording meets the picture
// (a rebound with the bubble's rim on the picture's rectangle) rather than only flying round it.
TEST(ShippedLevels, ThePictureLevelRebounds) {
  using namespace kliv;
  using namespace kliv::tools;
  constexpr int kPictureLevel = 2;
  // PIC 290,180 with the 48 x 32 test picture and the wall under its strip of colours.
  constexpr float kLeft = 290, kTop = 180, kRight = 337, kBottom = 211;
  auto p = std::make_unique<Program>();
  prepareProgram(*p, kShippedData);
  std::ifstream in(kShippedData / "DAT" / "LEV_002.LOG", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(log.empty());
  startAttempt(*p, kPictureLevel);
  p->pc.files.at(2).data.assign(log.begin(), log.end());
  int rebounds = 0;
  std::optional<AttemptOutcome> end;
  while (!end) {
    end = stepPass(*p);
    const GameState& g = p->state;
    // The rim samples one pixel out; the rebound then moves the centre on by its velocity.
    const float reach = 10 * g.sizeFactor + 1 + std::fabs(g.vx) + std::fabs(g.vy);
    const bool onPicture = g.bubbleX > kLeft - reach && g.bubbleX < kRight + reach && g.bubbleY > kTop - reach &&
                           g.bubbleY < kBottom + reach;
    if (onPicture && g.contactColour == 7 && (g.verticalFlag == 1 || g.horizontalFlag == 1)) ++rebounds;
  }
  EXPECT_EQ(*end, AttemptOutcome::Completed);
  EXPECT_GE(rebounds, 1);
}

// The gallery's picture: a player's first pass of flight as the window presents it, the border
// in the game's orange, the exit in the portal's glow, the band with the player's three lives
// (a replay would show the keypad there instead).
TEST(ShippedLevels, TheFirstPassAsAPlayerSeesIt) {
  using namespace kliv;
  using namespace kliv::tools;
  constexpr int kBorder = 16;
  auto p = std::make_unique<Program>();
  prepareProgram(*p, kShippedData);
  playFirstPass(*p, 0);
  EXPECT_EQ(p->state.inputMode, kKeyboard);
  const Frame f = presentFrame(p->pc.video, true, kBorder);
  auto shown = [&](float x, float y) {
    return f.rgba[static_cast<std::size_t>(static_cast<int>(y) + kBorder) * f.width + static_cast<int>(x) + kBorder] &
           0xFFFFFFu;
  };
  EXPECT_EQ(f.rgba[0] & 0xFFFFFFu, 0xFF2800u);                          // the border, (63, 10, 0)
  EXPECT_EQ(shown(p->state.exitX, p->state.exitY), 0xFF7DFFu);          // the glow, (63, 31, 63)
  const float rim = bubble_look::kLifeIconY - bubble_look::kLifeIconRadius;
  for (float lives = 1; lives <= 3; ++lives)
    EXPECT_EQ(shown(bubble_look::lifeIconX(lives), rim), 0x1C51FFu) << lives;  // outline blue
  EXPECT_EQ(shown(580, 426), 0u);  // no keypad grid
}
