// The level-code file read at start-up.
#include <gtest/gtest.h>

#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "frontend/level_codes.h"
#include "tests/data_root.h"

namespace kliv {
namespace {

using testing::DataRoot;
using testing::FieldWriter;

// Checks how readLevelCodeFile turns the code file into state.lastLevel and state.levelCodes. The
// fixture gives a test its own data root and Program, and the file has to be written before it is
// read. Good files are compared with the complete table, while bad ones must end in a
// RuntimeFailure whose cause names both the file and the trouble.
struct CodeFile : ::testing::Test {
  DataRoot root;
  Program p;
  CodeFile() { p.pc.files.root = root.path(); }
  void write(const std::string& contents) { root.write("DAT\\Lev_XXX.DAT", contents); }
};

TEST_F(CodeFile, FillsTheTable) {
  // A count of 3 means levels 0 to 3, so four codes are read and the fifth text stays unread. The
  // literal is split before "E" because the escape \xE1 would otherwise take in that letter as
  // another hex digit.
  write(FieldWriter().number(3).endLine().text("SONNE").endLine().text("").endLine().text("*RESERVE").endLine()
            .text("GR\x99\xE1" "E").endLine().text("NOT READ").str());
  readLevelCodeFile(p);
  EXPECT_EQ(p.state.lastLevel, 3);
  const std::vector<std::string> want = {"SONNE", "", "*RESERVE", "GR\x99\xE1" "E"};
  EXPECT_EQ(p.state.levelCodes, want);  // "*" and empty codes are kept as they are
  EXPECT_FALSE(p.pc.files.isOpen(2));
}

TEST_F(CodeFile, ZeroLevelsGiveOneEntryAndThePaddedCountDecodesAsWithout) {
  const char below = static_cast<char>(kNumberOffsetK);  // adds nothing
  write("   x" + std::string(1, below) + "  ," + encodeTextField("EINS") + "\r\n");
  readLevelCodeFile(p);
  // The count decodes to 0, which still leaves one code to read, that of level 0.
  EXPECT_EQ(p.state.lastLevel, 0);
  EXPECT_EQ(p.state.levelCodes, std::vector<std::string>{"EINS"});
}

TEST_F(CodeFile, BadFilesStopNamingTheFile) {
  struct Case {
    const char* name;
    std::string contents;  // nullopt-like: "<none>" means no file at all
    const char* cause;
  } cases[] = {
      {"missing file", "<none>", "file not found"},
      {"empty file", "", "ends inside the level count"},
      {"fewer than N + 2 fields", FieldWriter().number(2).text("A").text("B").str(), "ends inside the code of level 2"},
      {"count below 0", FieldWriter().number(-1).text("A").str(), "below 0"},
      {"absurd count", FieldWriter().number(kMaxLastLevel + 1).text("A").str(), "above 9999"},
      {"character above M", FieldWriter().number(0).raw(std::string("A\xFF")).str(), "0xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A root and Program for each case, so no file or state carries over to the next.
    DataRoot fresh;
    Program q;
    q.pc.files.root = fresh.path();
    // An empty string still writes a file of zero bytes, which is a different case from no file.
    if (c.contents != "<none>") fresh.write("DAT\\Lev_XXX.DAT", c.contents);
    try {
      readLevelCodeFile(q);
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& f) {
      EXPECT_NE(f.cause.find("DAT\\Lev_XXX.DAT"), std::string::npos) << f.cause;
      EXPECT_NE(f.cause.find(c.cause), std::string::npos) << f.cause;
    }
  }
}

}  // namespace
}  // namespace kliv
