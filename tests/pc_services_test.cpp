// Keyboard, clock, delay, speaker and file services of the emulated PC.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "tests/test_host.h"

namespace kliv {
namespace {

using testing::TestHost;
// These tests act on a bare Pc (one on a whole Program) and read the result from its virtual
// clock, pc.now, which counts nanoseconds, so blocking calls are measured exactly and no real time
// is waited for. Where something must happen during a blocking call, a TestHost runs the queued
// action at its virtual second and keeps the tones it is told of. The file tests build a small
// real directory tree instead and remove it afterwards.
constexpr int64_t kMs = 1'000'000;

TEST(Keyboard, ReadKeyGivesCharactersAndExtendedKeys) {
  Pc pc;
  EXPECT_EQ(pc.readKey(), "");
  pc.keyboard.keyDown(30, 'a');
  pc.keyboard.keyDown(72, 0);  // cursor up
  EXPECT_EQ(pc.readKey(), "a");
  // The length is given because the text begins with a NUL, at which a plain literal would end.
  // 0x48 is 72, the scan code pressed above.
  EXPECT_EQ(pc.readKey(), std::string("\0\x48", 2));
  EXPECT_EQ(pc.readKey(), "");
  // Reading characters empties the buffer but leaves the latest scan code standing; a release
  // reports the code plus 128, here 200.
  EXPECT_EQ(pc.readScanCode(), 72);
  pc.keyboard.keyUp(72);
  EXPECT_EQ(pc.readScanCode(), 72 + 128);
}

TEST(Keyboard, LatestScanCodeIsAReleaseBeforeAnyKey) {
  Pc pc;
  // Nothing here could ever deliver a release, so a start value that looked like a held key would
  // keep the flush below waiting forever.
  EXPECT_GE(pc.readScanCode(), 100);
  pc.flushKeyboard();  // must not hang
}

TEST(Keyboard, FlushWaitsForTheReleaseAndAnEmptyBuffer) {
  Pc pc;
  TestHost host(pc);
  pc.keyboard.keyDown(57, ' ');
  pc.keyboard.keyDown(57, ' ');  // typematic repeat
  // This press lands while the flush is already waiting, so emptying the buffer once at the start
  // is not enough: it must be empty again after the release at 0.8 s.
  host.at(0.5, [](Pc& p) { p.keyboard.keyDown(57, ' '); });
  host.at(0.8, [](Pc& p) { p.keyboard.keyUp(57); });
  pc.flushKeyboard();
  EXPECT_GE(pc.now, 800 * kMs);
  EXPECT_FALSE(pc.keyboard.waiting());
}

TEST(Keyboard, FullBufferDropsFurtherKeys) {
  Pc pc;
  for (int i = 0; i < 20; ++i) pc.keyboard.keyDown(30, 'a');
  EXPECT_EQ(pc.keyboard.buffer.size(), Keyboard::kCapacity);
}

TEST(Clock, TimeTextChangesOncePerSecondAndTimeOfDayInTicks) {
  Pc pc;
  // One second before the hour, so a single step carries through seconds, minutes and hours.
  pc.startOfDay = (13 * 3600 + 59 * 60 + 59) * kNanosPerSecond;
  EXPECT_EQ(pc.timeText(), "13:59:59");
  pc.advanceTo(999 * kMs);
  EXPECT_EQ(pc.timeText(), "13:59:59");
  pc.advanceTo(1000 * kMs);
  EXPECT_EQ(pc.timeText(), "14:00:00");
  const float t = pc.timeOfDay();
  const double ticks = t * kTicksPerSecond;
  EXPECT_NEAR(ticks, std::round(ticks), 0.01) << "time of day advances in whole clock ticks";
}

TEST(CalibratedDelay, MeasuresTheSameCountEveryRunWithinTheTarget) {
  float first = 0;
  for (int run = 0; run < 2; ++run) {
    Pc pc;
    // Run 0 starts at 0 and run 1 at 123 ms into a second; the count must not depend on where in
    // the second calibration begins.
    pc.now = run * 123 * kMs;  // a start-up that took a little longer
    float units = 1, count = 0;
    pc.calibratedDelay(units, count);
    EXPECT_GE(count, 4000);
    EXPECT_LE(count, 8000);
    EXPECT_FLOAT_EQ(units, 1 - 1.4f) << "the correction is written back to the caller";
    if (run == 0) first = count;
    EXPECT_EQ(count, first);
  }
}

TEST(CalibratedDelay, OneUnitLastsAboutOneSecond) {
  Pc pc;
  float units = 1, count = 0;
  pc.calibratedDelay(units, count);
  const int64_t before = pc.now;
  // A fresh argument is needed: the calibrating call left units at -0.4, and a negative delay
  // makes no passes. The count is no longer zero, so this call only delays.
  float one = 1;
  pc.calibratedDelay(one, count);
  EXPECT_NEAR(static_cast<double>(pc.now - before) / kNanosPerSecond, 1.0, 0.01);
}

TEST(CalibratedDelay, PassCountsFollowTheFormula) {
  struct Case {
    float units;
    int64_t passes;
  };
  // The loop runs from 0 up to units * count inclusive: 0.01 * 3000 = 30 gives 31 passes, 0 still
  // gives one, and a negative limit gives none.
  const Case cases[] = {{-0.5f, 0}, {0, 1}, {0.01f, 31}, {2, 6001}};
  for (const Case& c : cases) {
    Pc pc;
    float count = 3000, units = c.units;
    pc.calibratedDelay(units, count);
    EXPECT_EQ(pc.now, c.passes * pc.costs.delayPass) << "units " << c.units;
    EXPECT_EQ(units, c.units) << "a calibrated delay leaves its argument alone";
  }
}

TEST(CalibratedDelay, NoPassInASecondLeavesTheCountZero) {
  Pc pc;
  pc.costs.clockRead = 600 * kMs;  // a clock read so slow that the second is over before one pass
  float units = 1, count = 0;
  pc.calibratedDelay(units, count);
  EXPECT_EQ(count, 0);
}

TEST(Speaker, PlayToneBlocksOnlyWhileTwoTonesAreUnfinished) {
  Pc pc;
  TestHost host(pc);
  pc.playTone(440, 18.2f);  // one second
  pc.playTone(880, 18.2f);
  EXPECT_LT(pc.now, 10 * kMs) << "two tones queue without waiting";
  pc.playTone(220, 18.2f);
  // The lower bound shows that the call waited, the upper one that it waited for the first tone
  // only and not for both, which would take two seconds.
  EXPECT_GE(pc.now, 1000 * kMs) << "the third waits for the first to end";
  EXPECT_LT(pc.now, 1010 * kMs);
  ASSERT_EQ(host.tones.size(), 3u);
  EXPECT_EQ(host.tones[1].start, host.tones[0].end);
  EXPECT_EQ(host.tones[2].start, host.tones[1].end);
}

TEST(Speaker, BeepWaitsForTheTonesThenRingsTheBell) {
  Pc pc;
  TestHost host(pc);
  pc.playTone(1000, 9.1f);  // half a second
  pc.beep();
  ASSERT_EQ(host.tones.size(), 2u);
  EXPECT_TRUE(host.tones[1].bell);
  EXPECT_GE(host.tones[1].start, host.tones[0].end);
}

TEST(Speaker, FrequencyOutsideTheRangeIsAFailure) {
  for (float f : {36.0f, 32768.0f, -5.0f}) {
    Pc pc;
    EXPECT_THROW(pc.playTone(f, 1), RuntimeFailure) << f;
  }
}

TEST(SleepOrKey, EndsEarlyOnAKeyAndLeavesIt) {
  Pc pc;
  TestHost host(pc);
  host.at(0.3, [](Pc& p) { p.keyboard.keyDown(30, 'a'); });
  pc.sleepOrKey(1);
  EXPECT_LT(pc.now, 400 * kMs);
  EXPECT_EQ(pc.readKey(), "a");
  // The key was read just above, so the buffer is empty and this sleep runs its full second.
  const int64_t before = pc.now;
  pc.sleepOrKey(1);
  EXPECT_GE(pc.now - before, 1000 * kMs);
}

TEST(EverySecond, RunsOnlyBetweenStepsAndOncePerSecond) {
  Program p;
  Pc& pc = p.pc;
  float& runs = p.state.busyPhase;  // the handler counts its runs in the program it is given
  pc.onEverySecond([](Program& served) { served.state.busyPhase += 1; });
  pc.advanceTo(2500 * kMs);
  EXPECT_EQ(runs, 0) << "never in the middle of a step";
  pc.betweenSteps(p);
  // The first call used up the run that was due, so a second one at the same moment does nothing.
  pc.betweenSteps(p);
  EXPECT_EQ(runs, 1) << "a long step gives one run, not a burst";
  // Only 0.6 s after the last run, yet another is due: the runs follow the clock's second marks,
  // not the time since the previous run.
  pc.advanceTo(3100 * kMs);
  pc.betweenSteps(p);
  EXPECT_EQ(runs, 2);
  pc.stopEverySecond();
  pc.advanceTo(9000 * kMs);
  pc.betweenSteps(p);
  EXPECT_EQ(runs, 2);
}

TEST(Palette, EntriesKeepTheLowSixBitsOfTheRoundedValues) {
  Pc pc;
  pc.setPaletteEntry(3, 63.5f, 64, -1);
  EXPECT_EQ(pc.video.dac[3], (Rgb6{0, 0, 63}));  // 64 -> 0 (63.5 rounds to even 64), -1 -> 63
  // Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. Entry 16 is the last
  // one; 17 fails below.
  pc.setPaletteEntry(16, 10.4f, 10.5f, 11.5f);
  EXPECT_EQ(pc.video.dac[16], (Rgb6{10, 10, 12}));
  EXPECT_THROW(pc.setPaletteEntry(17, 0, 0, 0), RuntimeFailure);
}

TEST(Random, SameSeedSameSequenceInUnitRange) {
  // Two machines drawn from in turn: each keeps its own generator state, so neither disturbs the
  // other's sequence.
  Pc a, b;
  a.seedRandom(33200);
  b.seedRandom(33200);
  for (int i = 0; i < 1000; ++i) {
    const float x = a.random();
    EXPECT_EQ(x, b.random());
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 1.0f);
  }
}

class DataRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    root = std::filesystem::temp_directory_path() / ("kliv-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "DAT");
    std::filesystem::create_directories(root / "Pics");
    std::ofstream(root / "DAT" / "Lev_XXX.DAT") << "codes";
    std::ofstream(root / "Pics" / "doneby.fs9") << "1,1";
    // Lies beside the root, not in it, so the climbing paths below name a file that really exists.
    // TearDown has to remove it separately for the same reason.
    std::ofstream(root.parent_path() / "kliv-outside.txt") << "secret";
  }
  void TearDown() override {
    std::filesystem::remove_all(root);
    std::filesystem::remove(root.parent_path() / "kliv-outside.txt");
  }
  std::filesystem::path root;
};

TEST_F(DataRoot, DosPathsResolveCaseInsensitivelyAndNeverOutside) {
  struct Case {
    const char* path;
    PathProblem problem;
  };
  // A drive letter or a leading slash of either kind counts as absolute. "DAT\..\.." goes down one
  // level and up two, so it ends above the root although it starts inside.
  const Case cases[] = {
      {"DAT\\Lev_XXX.DAT", PathProblem::None}, {"dat\\lev_xxx.dat", PathProblem::None},
      {"PICS\\DONEBY.FS9", PathProblem::None}, {"DAT/Lev_XXX.DAT", PathProblem::None},
      {"DAT\\LEV_000.DAT", PathProblem::NotFound}, {"DAT", PathProblem::NotRegular},
      {"", PathProblem::Empty}, {"\\etc\\passwd", PathProblem::Absolute},
      {"C:\\DAT\\Lev_XXX.DAT", PathProblem::Absolute}, {"..\\kliv-outside.txt", PathProblem::ClimbsOut},
      {"DAT\\..\\..\\kliv-outside.txt", PathProblem::ClimbsOut}, {"/etc/passwd", PathProblem::Absolute},
  };
  for (const Case& c : cases) EXPECT_EQ(resolveDosPath(root, c.path).problem, c.problem) << c.path;
}

TEST_F(DataRoot, SlotsHoldWholeFilesAndFailuresNameTheFile) {
  Files files;
  files.root = root;
  files.open(2, "dat\\lev_xxx.dat");
  EXPECT_EQ(std::string(files.at(2).data.begin(), files.at(2).data.end()), "codes");
  try {
    files.open(2, "DAT\\Lev_XXX.DAT");
    FAIL() << "a slot that holds a file cannot open another";
  } catch (const RuntimeFailure& f) {
    EXPECT_NE(f.cause.find("slot 2"), std::string::npos);
  }
  files.close(2);
  files.close(2);  // closing an empty slot does nothing
  std::ofstream(root / "DAT" / "LEV_099.DAT");
  // 65 MiB; the refusal must also leave the slot empty, as checked after it.
  std::filesystem::resize_file(root / "DAT" / "LEV_099.DAT", 65u << 20);  // sparse: no real disk use
  EXPECT_THROW(files.open(2, "DAT\\LEV_099.DAT"), RuntimeFailure) << "a huge file is not read into memory";
  EXPECT_FALSE(files.isOpen(2));
  try {
    files.open(1, "DAT\\LEV_007.DAT");
    FAIL() << "missing file";
  } catch (const RuntimeFailure& f) {
    // The message carries the path as the caller wrote it, backslashes included.
    EXPECT_NE(f.cause.find("DAT\\LEV_007.DAT"), std::string::npos) << f.cause;
  }
}

}  // namespace
}  // namespace kliv
