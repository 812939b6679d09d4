// A level whose picture is larger than the screen: the picture is not drawn, one beep, and the
// level loads on and plays as it would without that record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "frame/pc/text.h"
#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "levels/picture.h"
#include "tests/data_root.h"
#include "tests/test_host.h"
#include "tools/play/replay_run.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

int bells(const testing::TestHost& host) {
  int n = 0;
  for (const Tone& t : host.tones) n += t.bell;
  return n;
}

// Level 0 of the pace fixtures under a root of its own, with records appended to its file.
fs::path levelWithRecords(const testing::DataRoot& root, const std::string& records) {
  fs::copy(KLIV_PACING_ROOT, root.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const fs::path level = root.path() / "DAT" / "LEV_000.DAT";
  std::ifstream in(level, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  std::ofstream(level, std::ios::binary | std::ios::trunc) << text << records;
  return root.path();
}

TEST(LargePicture, ALevelWithAPictureLargerThanTheScreenBeepsOnceAndPlays) {
  testing::DataRoot plainRoot, largeRoot;
  // A TXT record after the picture's shows that loading goes on past it.
  const std::string after = testing::FieldWriter().text("TXT").numbers({2, 70}).text("Weiter").number(14).endLine().str();
  levelWithRecords(plainRoot, after);
  levelWithRecords(largeRoot, testing::FieldWriter().text("PIC").numbers({10, 10}).text("PICS\\HUGE").endLine().str() +
                                  after);
  largeRoot.write("PICS\\HUGE.FS9", "800\r\n600\r\n");
  largeRoot.write("PICS\\HUGE.BS9", std::string("\xFD\0\0", 3));  // damaged, and never decoded

  struct Run {
    std::unique_ptr<Program> p = std::make_unique<Program>();
    std::unique_ptr<testing::TestHost> host;
  } plain, large;
  for (auto [run, root] : {std::pair{&plain, &plainRoot}, std::pair{&large, &largeRoot}}) {
    tools::prepareProgram(*run->p, root->path());
    run->host = std::make_unique<testing::TestHost>(run->p->pc);
    try {
      tools::startAttempt(*run->p, 0);
    } catch (const RuntimeFailure& f) {
      FAIL() << f.cause;
    }
  }
  EXPECT_EQ(bells(*large.host), bells(*plain.host) + 1) << "one beep for the picture";
  EXPECT_TRUE(text::shadowContains(large.p->pc.video, "Weiter")) << "the records after it were drawn";
  EXPECT_EQ(large.p->pc.video.pages, plain.p->pc.video.pages) << "the picture drew nothing";
  // And the level plays: the same passes as without the picture.
  for (int pass = 0; pass < 200; ++pass) {
    const std::optional<AttemptOutcome> a = tools::stepPass(*plain.p), b = tools::stepPass(*large.p);
    ASSERT_EQ(a, b) << "pass " << pass;
    ASSERT_EQ(plain.p->state.bubbleX, large.p->state.bubbleX);
    ASSERT_EQ(plain.p->state.bubbleY, large.p->state.bubbleY);
    if (a) break;
  }
}

}  // namespace
}  // namespace kliv
