// A whole Program copied in the middle of a fixture level with a special behaviour plays on
// exactly like the original: the behaviours keep all their state in the game state and the
// emulated PC (the random numbers of the fire among it), none anywhere else.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tools/play/replay_run.h"

namespace kliv {
namespace {

std::vector<uint8_t> fixtureRecording(int level) {
  const std::string name = std::string(KLIV_SPECIALS_ROOT) + "/DAT/LEV_0" + (level < 10 ? "0" : "") +
                           std::to_string(level) + ".LOG";
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void expectSamePass(const Program& a, const Program& b, int level, int pass) {
  const GameState &x = a.state, &y = b.state;
  ASSERT_EQ(x.bubbleX, y.bubbleX) << "level " << level << " pass " << pass;
  ASSERT_EQ(x.bubbleY, y.bubbleY) << "level " << level << " pass " << pass;
  ASSERT_EQ(x.vx, y.vx) << "level " << level << " pass " << pass;
  ASSERT_EQ(x.vy, y.vy) << "level " << level << " pass " << pass;
  ASSERT_EQ(x.sizeFactor, y.sizeFactor) << "level " << level << " pass " << pass;
  ASSERT_EQ(x.drawnSizeFactor, y.drawnSizeFactor) << "level " << level << " pass " << pass;
  ASSERT_EQ(x.timeLeft, y.timeLeft) << "level " << level << " pass " << pass;
  ASSERT_EQ(x.savedTimeLeft, y.savedTimeLeft) << "level " << level << " pass " << pass;
  ASSERT_EQ(x.positionTable, y.positionTable) << "level " << level << " pass " << pass;
  ASSERT_EQ(x.directionTable, y.directionTable) << "level " << level << " pass " << pass;
  ASSERT_EQ(a.pc.now, b.pc.now) << "level " << level << " pass " << pass;
  ASSERT_EQ(a.pc.video.dac, b.pc.video.dac) << "level " << level << " pass " << pass;
  ASSERT_EQ(a.pc.video.pages, b.pc.video.pages) << "level " << level << " pass " << pass;
}

TEST(SpecialSnapshot, ACopyTakenMidLevelPlaysOnLikeTheOriginal) {
  struct Case {
    int level, copyAt;
  };
  // Each copy is taken where the behaviour is busy: the bubble swelling before the slot, the
  // gaps sliding, the ring turning round the bubble, the fire flickering in the first updraft.
  const Case cases[] = {{6, 40}, {7, 150}, {8, 150}, {9, 180}, {10, 60}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = fixtureRecording(c.level);
    ASSERT_GT(bytes.size(), static_cast<std::size_t>(c.copyAt)) << "level " << c.level;
    auto original = std::make_unique<Program>();
    tools::prepareProgram(*original, KLIV_SPECIALS_ROOT);
    tools::startAttempt(*original, c.level);
    std::unique_ptr<Program> copy;
    std::optional<AttemptOutcome> end, copyEnd;
    int pass = 0;
    for (; pass < static_cast<int>(bytes.size()) + 1 && !end; ++pass) {
      if (pass == c.copyAt) copy = std::make_unique<Program>(*original);
      const uint8_t b = pass < static_cast<int>(bytes.size()) ? bytes[static_cast<std::size_t>(pass)] : 205;
      original->pc.files.at(2).data.push_back(b);
      end = tools::stepPass(*original);
      if (!copy) continue;
      copy->pc.files.at(2).data.push_back(b);
      copyEnd = tools::stepPass(*copy);
      ASSERT_EQ(end, copyEnd) << "level " << c.level << " pass " << pass;
      expectSamePass(*original, *copy, c.level, pass);
    }
    EXPECT_EQ(end, AttemptOutcome::Completed) << "level " << c.level;
    EXPECT_GT(pass, c.copyAt + 20) << "level " << c.level;
  }
}

}  // namespace
}  // namespace kliv
