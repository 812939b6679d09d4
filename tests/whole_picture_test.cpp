// Whole pictures: the drawing that leaves the bubble erased is marked, so a host that presents at
// its own moments can wait for the bubble to be back. A camera that looks at the screen after
// every service call finds the bubble whole at every moment outside the marks, and broken at
// some moment inside them.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "frame/pc/host.h"
#include "frame/pc/unfinished_picture.h"
#include "frame/program/program.h"
#include "play/bubble.h"
#include "play/bubble_look.h"
#include "play/game_loop.h"
#include "specials/behaviours.h"
#include "tests/frames/bubble_check.h"
#include "tests/play_scene.h"

namespace kliv {
namespace {

// Returns a reference into pc, not a copy, and picks the page by shownPage, so the checks look at
// the page on display even when drawing goes to another.
const std::vector<uint8_t>& shown(const Pc& pc) { return pc.video.pages[static_cast<std::size_t>(pc.video.shownPage)]; }

TEST(BubbleCheck, FindsTheWholeBubbleOnly) {
  struct Case {
    const char* what;
    std::function<void(testing::PlayScene&)> change;
    bool whole;
  };
  // The fresh scene holds a bubble of radius 10 centred on (320, 240), so the pixel at (330, 240)
  // is the rightmost point of its outline: 320 + 10.
  const Case cases[] = {
      {"as drawn", [](testing::PlayScene&) {}, true},
      {"an outline pixel gone", [](testing::PlayScene& s) { s.p.pc.pset(330, 240, 0); }, false},
      {"the highlight erased", [](testing::PlayScene& s) {
         // Radius 20.0f / 3 is two thirds of the bubble's 10, about 6.67; going over that stroke
         // in colour 0 leaves the outline alone.
         s.p.pc.circle(320, 240, 20.0f / 3, 0, bubble_look::kHighlight, s.g.aspect);
       }, false},
      {"the outline in another colour", [](testing::PlayScene& s) { s.p.pc.circle(320, 240, 10, 7, std::nullopt, s.g.aspect); },
       false},
      {"the whole bubble erased", [](testing::PlayScene& s) { eraseBubble(s.p); }, false},
  };
  // One check serves every case while the scene is new each time, so anything a call left behind
  // in the check would show up in a later answer.
  BubbleCheck check;
  for (const Case& c : cases) {
    testing::PlayScene s;
    c.change(s);
    EXPECT_EQ(check.shows(shown(s.p.pc), 640, 320, 240, 10, s.g.aspect), c.whole) << c.what;
  }
  testing::PlayScene s;
  EXPECT_FALSE(check.shows(shown(s.p.pc), 640, 321, 240, 10, s.g.aspect)) << "a pixel beside the drawing";
  EXPECT_FALSE(check.shows(shown(s.p.pc), 640, 320, 240, 12, s.g.aspect)) << "another radius";
  EXPECT_FALSE(check.shows(std::vector<uint8_t>(640 * 350), 640, 320, 240, 10, s.g.aspect)) << "another mode";
  EXPECT_TRUE(check.shows(shown(s.p.pc), 640, 320, 240, 10, s.g.aspect)) << "the check leaves nothing behind";
}

// Hands over after every drawing call (each costs more than its step) and notes whether the
// screen shows the bubble where the game has it (drawn, or at the centre it is moving to).
class Camera : public Host {
 public:
  // Counted in the units of pc.now. It must stay below the cost of the cheapest drawing call, or a
  // call could pass without a look at the screen.
  static constexpr int64_t kStep = 100'000;
  // The Pc keeps a plain pointer to this object, so the camera must stay alive and in place while
  // the program runs.
  explicit Camera(Program& p) : p_(p) {
    p.pc.host = this;
    p.pc.nextSync = p.pc.now + kStep;
  }
  void sync(Pc& pc) override {
    const GameState& g = p_.state;
    // Two places are tried because position and picture do not change at the same instant. If
    // bubbleX is already 323 while the screen still shows the bubble at lastDrawnX 320, the first
    // test matches; once it is drawn at 323, the second does.
    const bool whole = check_.shows(shown(pc), 640, g.lastDrawnX, g.lastDrawnY, g.bubbleRadius, g.aspect) ||
                       check_.shows(shown(pc), 640, g.bubbleX, g.bubbleY, g.bubbleRadius, g.aspect);
    if (pc.pictureUnfinished())
      brokenInside += whole ? 0 : 1;
    else
      brokenOutside += whole ? 0 : 1;
    // The next look is timed from now, not from the old nextSync, so one long call is followed by
    // a single look and not by a series of overdue ones.
    pc.nextSync = pc.now + kStep;
  }
  void toneScheduled(const Pc&, const Tone&) override {}
  bool runProgram(Pc&, const std::string&, const std::string&) override { return false; }
  void holdErrorScreen(Pc&) override {}

  int brokenInside = 0, brokenOutside = 0;

 private:
  Program& p_;
  BubbleCheck check_;
};

TEST(WholePictures, TheBubbleIsMissingOnlyInsideTheMarks) {
  struct Case {
    const char* what;
    std::function<void(testing::PlayScene&)> setUp;
    int passes;
    // Either a full gameLoopPass or one behaviour run by itself, such as switchPlates.
    void (*step)(Program&);
  };
  const Case cases[] = {
      {"a free flight", [](testing::PlayScene& s) { s.g.vx = 3, s.g.vy = 1.5f; }, 20, gameLoopPass},
      {"rebounds from a wall",
       [](testing::PlayScene& s) {
         // The bubble's right edge starts at 320 + 10 = 330, six pixels short of the box at x 336,
         // and it moves right, so the passes include the contact.
         s.box(336, 150, 400, 330, 7);
         s.g.vx = 4, s.g.vy = -1;
         s.g.reboundFactor = 0.6f;
       },
       20, gameLoopPass},
      {"a switch plate throws the bubble up",
       [](testing::PlayScene& s) {
         s.g.specialNumber = 1;
         s.g.firstPass = 1;
         s.g.flagTable[2] = 1;  // the plate of the bubble's column is down: the rebound releases it
         s.g.verticalFlag = 1;
       },
       1, switchPlates},
      {"the pulsing ring cuts through the bubble",
       [](testing::PlayScene& s) { s.g.specialNumber = 9; }, 40, gameLoopPass},
  };
  for (const Case& c : cases) {
    testing::PlayScene s;
    c.setUp(s);
    // Made after setUp, so what the set-up draws is not counted.
    Camera camera(s.p);
    // A step that jumps would cut the pass short and leave the counts meaningless, so nullopt, no
    // jump, is required.
    for (int i = 0; i < c.passes; ++i) ASSERT_EQ(s.jumpOf(c.step), std::nullopt) << c.what;
    EXPECT_EQ(camera.brokenOutside, 0) << c.what << ": a moment outside the marks without the bubble";
    EXPECT_GT(camera.brokenInside, 0) << c.what << ": the marks were needed";
  }
}

// Puts the next sync far into the future at each call, so the count tells separate hand-overs and
// not repeats of one.
struct CountingHost : Host {
  int syncs = 0;
  void sync(Pc& pc) override {
    ++syncs;
    pc.nextSync = pc.now + 1'000'000'000;
  }
  void toneScheduled(const Pc&, const Tone&) override {}
  bool runProgram(Pc&, const std::string&, const std::string&) override { return false; }
  void holdErrorScreen(Pc&) override {}
};

TEST(WholePictures, MarksNestAndHandOverWhenTheLastEndsIfAsked) {
  for (const bool asked : {false, true}) {
    Pc pc;
    CountingHost host;
    pc.host = &host;
    // Due so far ahead that time alone cannot bring a sync during the test; a hand-over must come
    // from the request.
    pc.nextSync = pc.now + 1'000'000'000;
    {
      const UnfinishedPicture outer(pc);
      {
        const UnfinishedPicture inner(pc);
        EXPECT_TRUE(pc.pictureUnfinished());
        // Asked while both marks are open, so the request has to outlast the end of the inner one.
        pc.syncWhenPictureFinished = asked;
      }
      EXPECT_TRUE(pc.pictureUnfinished()) << "the outer mark is still open";
      EXPECT_EQ(pc.nextSync, pc.now + 1'000'000'000) << "no hand-over before the last mark ends";
    }
    EXPECT_FALSE(pc.pictureUnfinished());
    // One unit is nowhere near the 1'000'000'000 still to go, so without the request the count
    // stays 0.
    pc.spend(1);
    EXPECT_EQ(host.syncs, asked ? 1 : 0) << (asked ? "asked" : "not asked");
  }
}

TEST(WholePictures, AJumpOutOfAMarkEndsIt) {
  testing::PlayScene s;
  try {
    const UnfinishedPicture mark(s.p.pc);
    // Leaves by throwing JumpTo; unwinding destroys the mark before the handler runs, which is
    // what closes it.
    jumpTo(Entry::RestartEntry);
  } catch (const JumpTo&) {
  }
  EXPECT_FALSE(s.p.pc.pictureUnfinished());
}

}  // namespace
}  // namespace kliv
