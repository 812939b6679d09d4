// The pacer that the window and the page share: a picture the game has not finished is held back
// and shown the moment it is whole; a pacer that shows changes only shows a screen once until a
// service call, the shown page, the blink of blinking text or the pause sign changes it; every
// picture shown reaches the frame sink. And a run entered through a routine of its own goes
// through the trampoline like any other.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "host/blink.h"
#include "host/pacer.h"
#include "mains/kliv_entries.h"

namespace kliv {
namespace {

// A display that always wants a frame, on a wall clock that runs only while the pacer waits.
class FakeDisplay : public PacedHost {
 public:
  int64_t wallNanos() override { return wall; }
  bool frameDue(int64_t) override { return due; }
  void frameTaken(int64_t) override { due = false; }
  void show(const Pc& pc, bool, bool pauseSign) override {
    shown.push_back(pc.pictureUnfinished() ? "unfinished" : pauseSign ? "paused" : "whole");
  }
  void wait(Pc&, int64_t nanos, bool) override {
    wall += nanos;
    due = true;
  }

  int64_t wall = 0;
  bool due = true;
  std::vector<std::string> shown;
};

class Sink : public FrameSink {
 public:
  void presented(const std::vector<uint8_t>& page, int width, int64_t now, bool running) override {
    pictures.push_back({page.size(), width, now, running});
  }
  struct Picture {
    std::size_t pixels;
    int width;
    int64_t now;
    bool running;
  };
  std::vector<Picture> pictures;
};

TEST(Pacer, AnUnfinishedPictureIsHeldUntilItIsWhole) {
  for (const bool rule : {true, false}) {
    setWholePictureRule(rule);
    Pc pc;
    pc.setMode(DisplayMode::High640x480);
    FakeDisplay display;
    Pacer pacer(false);
    pacer.restartClock(pc, 0);
    pc.now = 10'000'000;
    pc.beginUnfinishedPicture();
    pacer.pace(pc, display);
    if (rule) {
      EXPECT_TRUE(display.shown.empty()) << "shown while unfinished";
      EXPECT_TRUE(pc.syncWhenPictureFinished) << "the PC is not asked to hand over when it is whole";
      pc.nextSync = INT64_MAX;
      pc.endUnfinishedPicture();
      EXPECT_EQ(pc.nextSync, pc.now) << "the finished picture does not hand over at once";
      pc.syncWhenPictureFinished = false;
      pacer.pace(pc, display);
      ASSERT_FALSE(display.shown.empty());
      EXPECT_EQ(display.shown.front(), "whole");
    } else {
      ASSERT_FALSE(display.shown.empty()) << "without the rule the picture is shown as it stands";
      EXPECT_EQ(display.shown.front(), "unfinished");
      pc.endUnfinishedPicture();
    }
  }
  setWholePictureRule(true);
}

TEST(Pacer, ShowsChangesOnlyAndReportsEachPictureShown) {
  struct Case {
    const char* what;
    std::function<void(Pc&)> change;
    bool pauseSign;
    bool shownAgain;
  };
  const Case cases[] = {
      {"nothing", [](Pc&) {}, false, false},
      {"a pixel drawn", [](Pc& pc) { pc.pset(10, 10, 4); }, false, true},
      {"a palette register", [](Pc& pc) { pc.setPaletteEntry(3, 10, 20, 30); }, false, true},
      {"the border", [](Pc& pc) { pc.setPaletteEntry(16, 63, 0, 0); }, false, true},
      {"text printed", [](Pc& pc) { pc.printText("A", false); }, false, true},
      {"the shown page", [](Pc& pc) { pc.setPages(1, 1); }, false, true},
      {"the mode", [](Pc& pc) { pc.setMode(DisplayMode::Text80x25); }, false, true},
      {"the pause sign", [](Pc&) {}, true, true},
      {"the blink phase, nothing blinking", [](Pc& pc) { pc.now += kBlinkHalfPeriodNanos; }, false, false},
  };
  for (const Case& c : cases) {
    Pc pc;
    pc.setMode(DisplayMode::Paged640x350);
    FakeDisplay display;
    Sink sink;
    setFrameSink(&sink);
    Pacer pacer(true);
    pacer.present(pc, display, true);
    c.change(pc);
    pacer.present(pc, display, false, c.pauseSign);
    setFrameSink(nullptr);
    EXPECT_EQ(display.shown.size(), c.shownAgain ? 2u : 1u) << c.what;
    ASSERT_EQ(sink.pictures.size(), display.shown.size()) << c.what << ": a picture shown and not reported";
    EXPECT_EQ(sink.pictures[0].pixels, 640u * 350u) << c.what;
    EXPECT_TRUE(sink.pictures[0].running) << c.what;
    if (c.shownAgain) {
      EXPECT_FALSE(sink.pictures[1].running) << c.what;
    }
  }
}

TEST(Pacer, BlinkingTextIsShownAgainWhenItsPhaseTurns) {
  Pc pc;
  pc.setMode(DisplayMode::Text80x25);
  pc.setTextColour(16 + 7);  // blinking
  pc.printText("blinkt", false);
  FakeDisplay display;
  Pacer pacer(true);
  pacer.present(pc, display, true);
  pacer.present(pc, display, true);
  EXPECT_EQ(display.shown.size(), 1u) << "the same phase shown twice";
  pc.now += kBlinkHalfPeriodNanos;
  pacer.present(pc, display, true);
  EXPECT_EQ(display.shown.size(), 2u) << "the turned phase not shown";
  pacer.forgetShown();
  pacer.present(pc, display, true);
  EXPECT_EQ(display.shown.size(), 3u) << "a forgotten picture not shown again";
}

TEST(RunFrom, ARoutinesTransfersGoThroughTheTrampoline) {
  // A jump out of the routine enters its point; a failure ends in the error stop, not the caller.
  auto p = std::make_unique<Program>();
  p->entries = &klivEntries();
  EXPECT_EQ(runKlivFrom(*p, [](Program&) { endProgram(7); }), 7);
  EXPECT_EQ(runKlivFrom(*p, [](Program&) { fail("planted"); }), 1);
  EXPECT_EQ(runKlivFrom(*p, [](Program&) {}), 1) << "a routine that returns is a fault, stopped as one";
}

}  // namespace
}  // namespace kliv
