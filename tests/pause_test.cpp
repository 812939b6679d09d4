// A pause in the middle of play changes nothing the game can tell: level 0 flown from the menu
// by the letter-steering script, once straight and once with the focus lost for a while in
// mid-flight, gives the same passes to the virtual nanosecond and the same recording.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/pc/numbers.h"
#include "frame/pc/present.h"
#include "frame/program/control.h"
#include "host/headless.h"
#include "host/pause_sign.h"
#include "host/script.h"
#include "mains/kliv_entries.h"
#include "tools/play/replay_run.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

const fs::path kShippedData = fs::path(KLIV_BINARY_DIR) / "data";
const fs::path kFlight = fs::path(KLIV_SOURCE_DIR) / "tests" / "scripts" / "frontend_letter_steering.txt";

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every pass into the trace, and its steering code as a recording stores it.
struct Watch : PlayObserver {
  std::FILE* file = std::tmpfile();
  tools::PassTrace trace{file};
  std::vector<uint8_t> recording;
  std::optional<AttemptOutcome> told;

  ~Watch() override { std::fclose(file); }
  void afterPass(const Program& p) override {
    trace.afterPass(p);
    recording.push_back(static_cast<uint8_t>(roundToInt(p.state.steeringCode) + 5));
  }
  void outcome(const Program&, AttemptOutcome o) override { told = o; }
  std::string text() {
    std::fflush(file);
    std::rewind(file);
    std::string all;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, file)) all += buf;
    return all;
  }
};

struct Flown {
  std::string trace;
  std::vector<uint8_t> recording;
  std::optional<AttemptOutcome> outcome;
  int64_t endedAt = 0;
};

Flown fly(const std::string& scriptText) {
  std::string error;
  std::optional<Script> script = parseScript(scriptText, "flight.txt", error);
  EXPECT_TRUE(script) << error;
  if (!script) return {};
  auto p = std::make_unique<Program>();
  p->pc.files.root = kShippedData;
  p->entries = &klivEntries();
  Watch watch;
  p->observer = &watch;
  HeadlessSetup setup;
  setup.stopAfterSeconds = 120;
  setup.script = std::make_unique<ScriptRunner>(std::move(*script));
  HeadlessHost host(p->pc, std::move(setup));
  RunStop stop;
  stop.atOutcomes = {AttemptOutcome::Completed, AttemptOutcome::Burst, AttemptOutcome::Escaped};
  stop.failuresToCaller = true;
  const RunResult run = runKliv(*p, Entry::Startup, stop);
  EXPECT_EQ(run.end, RunEnd::Outcome) << "status " << run.status;
  return {watch.text(), watch.recording, watch.told, p->pc.now};
}

// The script with the first occurrence of part (from the start of a line) replaced.
std::string replaced(std::string script, const std::string& part, const std::string& by) {
  const std::size_t at = script.find("\n" + part);
  EXPECT_NE(at, std::string::npos) << part;
  if (at == std::string::npos) return script;
  return script.replace(at + 1, part.size(), by);
}

TEST(Pause, ALevelFlownWithAPauseInMidFlightIsTheLevelFlownWithout) {
  const std::string straight = fileText(kFlight);
  ASSERT_FALSE(straight.empty()) << kFlight;
  const Flown plain = fly(straight);
  ASSERT_EQ(plain.outcome, AttemptOutcome::Completed);

  struct Case {
    const char* part;  // lines of the flight, from the start of a line
    const char* by;    // the same lines with a pause in them
  };
  const Case cases[] = {
      // Free flight between two taps: the bubble moves while the game stands.
      {"press X\n", "press X\nfocus-lost\nwait 7.5\nfocus-back\n"},
      // A steering key held down through the pause.
      {"down D\n", "down D\nfocus-lost\nwait 2\nfocus-back\n"},
      // A key released in the pause, as a window lets a release through: the game sees it at
      // the moment it stood still. Then a second pause straight after the first.
      {"down D\nwait 0.02\nup D\n",
       "down D\nwait 0.02\nfocus-lost\nup D\nwait 2\nfocus-back\nfocus-lost\nwait 0.5\nfocus-back\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by);
    const Flown paused = fly(replaced(straight, c.part, c.by));
    EXPECT_EQ(paused.outcome, AttemptOutcome::Completed);
    EXPECT_EQ(paused.endedAt, plain.endedAt);
    EXPECT_TRUE(paused.recording == plain.recording)
        << "recordings of " << paused.recording.size() << " and " << plain.recording.size() << " passes differ";
    EXPECT_TRUE(paused.trace == plain.trace) << "the per-pass traces differ";
  }
}

// The options screen opened and closed in mid-flight by a script, as F1 opens it in the window:
// the game stands still while it is open and never sees its keys.
TEST(OptionsScreenInPlay, ALevelFlownWithTheScreenOpenedIsTheLevelFlownWithout) {
  const std::string straight = fileText(kFlight);
  const Flown plain = fly(straight);
  ASSERT_EQ(plain.outcome, AttemptOutcome::Completed);
  const struct {
    const char* part;
    const char* by;
  } cases[] = {
      // Opened in free flight, a setting changed with the keys that steer in play, closed with Esc.
      {"press X\n", "press X\npress F1\nwait 1\npress Down\npress Right\npress Left\nwait 0.3\npress Escape\n"},
      // A steering key held through the screen; closed with F1; the letters typed into it.
      {"down D\nwait 0.02\n", "down D\nwait 0.01\npress F1\ntype wasd\npress Space\npress F1\nwait 0.01\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.by);
    const Flown withScreen = fly(replaced(straight, c.part, c.by));
    EXPECT_EQ(withScreen.outcome, AttemptOutcome::Completed);
    EXPECT_EQ(withScreen.endedAt, plain.endedAt);
    EXPECT_TRUE(withScreen.recording == plain.recording) << "the recordings differ";
    EXPECT_TRUE(withScreen.trace == plain.trace) << "the per-pass traces differ";
  }
}

// The sign over frames of every size a host presents: inside the frame, changing nothing outside
// its box, with letters (both colours) in it; a frame smaller than the sign gets the part that fits.
TEST(PauseSign, CoversOnlyItsBoxAndShowsLettersThere) {
  const struct {
    int width, height;
  } sizes[] = {{640 + 32, 480 + 32}, {640 + 32, 350 + 32}, {640 + 32, 400 + 32}, {1280, 960}, {64, 40}, {30, 20}};
  constexpr uint32_t kGround = 0xFF123456u;
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    Frame f;
    f.width = size.width;
    f.height = size.height;
    f.rgba.assign(static_cast<std::size_t>(f.width) * f.height, kGround);
    drawPauseSign(f);
    const SignBox b = pauseSignBox(f.width, f.height);
    int ink = 0, paper = 0, outside = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const uint32_t c = f.rgba[static_cast<std::size_t>(y) * f.width + x];
        const bool in = x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
        if (!in) outside += c != kGround;
        else if (c == 0xFFFFFFFFu) ++ink;
        else if (c == 0xFF000000u) ++paper;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(ink + paper, b.width * b.height) << "the sign hides the picture under it";
    if (size.width >= 80) {
      EXPECT_GT(ink, 2 * (b.width + b.height)) << "letters besides the outline";
      EXPECT_GT(paper, ink);
      EXPECT_LT(b.width * 8, f.width * 2) << "a small sign";
    }
  }
  Frame empty;
  drawPauseSign(empty);  // nothing to draw on
  EXPECT_TRUE(empty.rgba.empty());
}

}  // namespace
}  // namespace kliv
