// The finale of kliv: after the last level it starts plopp, one script drives both programs, and
// kliv's intro follows when plopp has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frame/program/control.h"
#include "frame/program/program.h"
#include "frontend/level_codes.h"
#include "host/options.h"
#include "levels/level_loader.h"
#include "mains/kliv_entries.h"
#include "play/outcomes.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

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

  p->entries = &klivEntries();
  // The last level was completed: its picture is on the screen behind a black palette.
  GameState& g = p->state;
  g.delayCount = 3000;
  readLevelCodeFile(*p);
  g.currentLevel = g.lastLevel;
  p->pc.setMode(DisplayMode::High640x480);
  loadLevel(*p);
  g.currentLevel = g.lastLevel + 1;
  for (int i = 0; i <= 16; ++i) p->pc.setPaletteEntry(static_cast<float>(i), 0, 0, 0);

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

}  // namespace
}  // namespace kliv
