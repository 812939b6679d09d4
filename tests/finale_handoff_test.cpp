// The finale of kliv: after the last level it starts plopp, one script drives both programs, and
// kliv's intro follows when plopp has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "frame/program/control.h"
#include "frame/program/program.h"
#include "frontend/level_codes.h"
#include "host/headless.h"
#include "host/options.h"
#include "host/run_choices.h"
#include "levels/level_loader.h"
#include "mains/kliv_entries.h"
#include "play/outcomes.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

// The last level was just completed: its picture is on the screen behind a black palette, as
// the finale finds it.
void lastLevelCompleted(Program& p) {
  p.entries = &klivEntries();
  GameState& g = p.state;
  g.delayCount = 3000;
  readLevelCodeFile(p);
  g.currentLevel = g.lastLevel;
  p.pc.setMode(DisplayMode::High640x480);
  loadLevel(p);
  g.currentLevel = g.lastLevel + 1;
  for (int i = 0; i <= 16; ++i) p.pc.setPaletteEntry(static_cast<float>(i), 0, 0, 0);
}

TEST(Finale, StartsPloppOnTheSameScriptAndReturnsToTheIntro) {
  const fs::path runDir = fs::path(KLIV_BINARY_DIR) / "test-runs" / "finale";
  fs::create_directories(runDir);
  const fs::path script = runDir / "finale.txt";
  std::ofstream(script) << "# kliv's finale leads in for about two seconds, then plopp takes over.\n"
                           "wait 4\n"
                           "shot " << (runDir / "plopp_night.png").string() << "\n"
                           "press Space\n"
                           "wait 5\n"
                           "shot " << (runDir / "plopp_closing.png").string() << "\n"
                           "expect-pixel 0 267 15\n"
                           "press Space\n"
                           "# kliv again: its intro runs to the tagline.\n"
                           "wait-text \"DIE KLEINE SEIFENBLASE\" 60\n"
                           "shot " << (runDir / "kliv_intro.png").string() << "\n"
                           "quit\n";

  auto p = std::make_unique<Program>();
  HostOptions options;
  options.headless = true;
  options.script = script.string();
  options.exeDir = KLIV_BINARY_DIR;  // plopp lives beside kliv, and data/ with it
  options.programName = "kliv";
  std::unique_ptr<Host> host = makeHost(options, p->pc);

  lastLevelCompleted(*p);

  int status = -1;
  try {
    finale(*p);
  } catch (const JumpTo& jump) {
    EXPECT_EQ(jump.entry, Entry::RestartEntry);
    EXPECT_GE(p->pc.now, 9 * kNanosPerSecond) << "kliv waited while plopp ran";
    status = runKliv(*p, jump.entry);
  }
  EXPECT_EQ(status, 0) << "the script's quit, reached in kliv's intro after plopp";
  for (const char* shot : {"plopp_night.png", "plopp_closing.png", "kliv_intro.png"})
    EXPECT_TRUE(fs::exists(runDir / shot)) << shot;
}

// The finale after the last level, as the game runs it, with the given options; the log of its
// tones and what plopp handed back.
struct FinaleRun {
  std::vector<std::pair<double, std::string>> tones;  // start, "FREQUENCY TICKS"
  std::optional<Handoff> back;
  int status = -1;
};

FinaleRun runFinale(const std::string& name, bool mute, double speed) {
  const fs::path runDir = fs::path(KLIV_BINARY_DIR) / "test-runs" / "finale";
  fs::create_directories(runDir);
  const fs::path script = runDir / (name + ".txt");
  const fs::path tones = runDir / (name + "_tones.log");
  std::ofstream(script) << "# The night sequence without a key up to the star's burst, then a key to the closing\n"
                           "# screen and one to end it.\n"
                           "wait 19\n"
                           "press Space\n"
                           "wait 5\n"
                           "press Space\n"
                           "wait-text \"DIE KLEINE SEIFENBLASE\" 60\n"
                           "quit\n";
  auto p = std::make_unique<Program>();
  HostOptions options;
  options.headless = true;
  options.script = script.string();
  options.tonesFile = tones.string();
  options.mute = mute;
  options.speed = speed;
  options.exeDir = KLIV_BINARY_DIR;
  options.programName = "kliv";
  std::unique_ptr<Host> host = makeHost(options, p->pc);
  lastLevelCompleted(*p);
  FinaleRun run;
  try {
    finale(*p);
  } catch (const JumpTo& jump) {
    run.back = dynamic_cast<HeadlessHost&>(*host).lastHandBack();
    run.status = runKliv(*p, jump.entry);
  }
  host.reset();
  std::ifstream log(tones);
  double at = 0;
  std::string line;
  while (std::getline(log, line)) {
    std::istringstream in(line);
    std::string rest;
    in >> at >> std::ws;
    std::getline(in, rest);
    run.tones.push_back({at, rest});
  }
  return run;
}

// From the first tone of plopp's sunset to the first of the star's burst.
double sunsetToBurst(const FinaleRun& run) {
  double sunset = -1;
  for (const auto& [at, tone] : run.tones) {
    if (sunset < 0 && tone == "1000 0.25") sunset = at;
    if (sunset >= 0 && tone == "1250 0.025") return at - sunset;
  }
  ADD_FAILURE() << "plopp's sunset and burst tones are not in the log";
  return 0;
}

// kliv's --mute and --speed reach the plopp it starts: plopp reports them in its hand-back, and
// its sequence runs at twice the pace.
TEST(Finale, PloppGoesOnWithKlivsMuteAndSpeed) {
  const FinaleRun plain = runFinale("choices_plain", false, 1);
  const FinaleRun chosen = runFinale("choices_mute_speed2", true, 2);
  for (const FinaleRun* run : {&plain, &chosen}) {
    EXPECT_EQ(run->status, 0);
    ASSERT_TRUE(run->back.has_value());
  }
  const std::optional<RunChoices> plainChoices = parseRunChoices(plain.back->ranWith);
  const std::optional<RunChoices> chosenChoices = parseRunChoices(chosen.back->ranWith);
  ASSERT_TRUE(plainChoices && chosenChoices) << plain.back->ranWith << " / " << chosen.back->ranWith;
  EXPECT_FALSE(plainChoices->mute);
  EXPECT_EQ(plainChoices->speed, 1);
  EXPECT_TRUE(chosenChoices->mute);
  EXPECT_EQ(chosenChoices->speed, 2);
  const double ratio = sunsetToBurst(plain) / sunsetToBurst(chosen);
  EXPECT_NEAR(ratio, 2, 0.02) << sunsetToBurst(plain) << " s at speed 1, " << sunsetToBurst(chosen) << " s at speed 2";
}

TEST(RunChoices, RoundTripAndMalformedTexts) {
  RunChoices c;
  c.mute = true;
  c.volume = 0.25;
  c.speed = 1.5;
  c.scaling = "integer";
  c.fullscreen = true;
  c.settingsFile = "/tmp/a;b=c/kliv.cfg";  // the path runs to the end, whatever it holds
  EXPECT_EQ(parseRunChoices(formatRunChoices(c)), c);
  for (const char* bad : {"", "mute=1", "mute=2;volume=0.5;speed=1;scaling=sharp;fullscreen=0;config=",
                          "mute=1;volume=1.5;speed=1;scaling=sharp;fullscreen=0;config=",
                          "mute=1;volume=0.5;speed=0;scaling=sharp;fullscreen=0;config=",
                          "mute=1;volume=0.5;speed=1;scaling=blurry;fullscreen=0;config=",
                          "mute=1;volume=0.5;speed=1;scaling=sharp;fullscreen=0;colour=1;config="})
    EXPECT_FALSE(parseRunChoices(bad)) << bad;
}

}  // namespace
}  // namespace kliv
