// The headless replay runner the tools share: outcomes and passes, the trace format, and the
// snapshot property the solver relies on (a copied program flies on exactly like the original).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <sstream>
#include <string>

#include "levels/picture.h"
#include "tests/data_root.h"
#include "tools/play/replay_run.h"

namespace kliv::tools {
namespace {

using kliv::testing::DataRoot;
using kliv::testing::LevelHeader;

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
    Block tag;
    tag.width = tag.height = 1;
    tag.pixels = {9};
    root.write("PICS\\DONEBY.FS9", encodePictureSize(1, 1));
    root.write("PICS\\DONEBY.BS9", encodePictureImage(tag));
    prepareProgram(*p, root.path());
  }
};

struct Runner : ::testing::Test, TinyLevel {};

TEST_F(Runner, OutcomeAndPass) {
  struct Case {
    std::vector<uint8_t> bytes;
    AttemptOutcome outcome;
    int pass;
  };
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
  EXPECT_EQ(std::count(third.begin(), third.end(), ','), 12) << third;
  EXPECT_EQ(third.substr(0, 2), "3,");
  const auto lastTwo = [](const std::string& line) {
    const std::size_t timeAt = line.rfind(',');
    const std::size_t codeAt = line.rfind(',', timeAt - 1);
    return std::pair{line.substr(codeAt + 1, timeAt - codeAt - 1), std::stoll(line.substr(timeAt + 1))};
  };
  const auto [code, thirdEnd] = lastTwo(third);
  EXPECT_EQ(code, "73") << "byte 78 steers with code 73";
  // The time column is the virtual clock after the pass: a moving pass lasts about its floor.
  const long long passLength = thirdEnd - lastTwo(second).second;
  EXPECT_NEAR(static_cast<double>(passLength), static_cast<double>(p->pc.costs.passFloor), 0.05 * p->pc.costs.passFloor);
  // x after two passes steering right: 100 + 0.3 (a = 1.5), printed so that it reads back exact.
  std::istringstream fields(third);
  std::string pass, x;
  std::getline(fields, pass, ',');
  std::getline(fields, x, ',');
  const float xr = std::strtof(x.c_str(), nullptr);
  char again9[32];
  std::snprintf(again9, sizeof again9, "%.9g", static_cast<double>(xr));
  EXPECT_EQ(x, again9);
  EXPECT_GT(xr, 100);
}

TEST_F(Runner, ACopiedProgramFliesOnIdentically) {
  startAttempt(*p, 0);
  auto copy = std::make_unique<Program>(*p);
  const uint8_t bytes[] = {82, 82, 86, 86, 86, 81, 77, 77, 205, 205};
  for (int i = 0; i < 200; ++i) {
    const uint8_t b = bytes[i % 10];
    p->pc.files.at(2).data.push_back(b);
    copy->pc.files.at(2).data.push_back(b);
    const auto a = stepPass(*p), c = stepPass(*copy);
    ASSERT_EQ(a, c) << "pass " << i;
    if (a) break;
  }
  EXPECT_EQ(p->state.bubbleX, copy->state.bubbleX);
  EXPECT_EQ(p->state.bubbleY, copy->state.bubbleY);
  EXPECT_EQ(p->state.vx, copy->state.vx);
  EXPECT_EQ(p->pc.now, copy->pc.now);
  EXPECT_EQ(p->pc.video.pages, copy->pc.video.pages);
  EXPECT_NE(p->state.bubbleX, 100) << "it flew";
}

}  // namespace
}  // namespace kliv::tools
