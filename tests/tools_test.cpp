// The data-file tools: level and code-list sources to the encoded files and back, pictures to
// and from PNG, and the level checker on the shipped levels and on small broken ones.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frame/datafiles/fields_codec.h"
#include "frame/datafiles/fields_reader.h"
#include "frame/pc/files.h"
#include "frame/pc/pc.h"
#include "frame/program/program.h"
#include "frontend/level_codes.h"
#include "levels/picture.h"
#include "tools/code_source.h"
#include "tools/level_check.h"
#include "tools/level_file.h"
#include "tools/level_source.h"
#include "tools/picture_files.h"
#include "tools/tool_args.h"
#include "tools/tool_files.h"

namespace kliv::tools {
namespace {
namespace fs = std::filesystem;

// Sends levels, code lists and pictures through their converters and back, compares bytes or
// pixels, and expects bad input to be refused with a message that locates the fault. The results
// also go through the game's own field reader, loader and drawing code, so both sides must agree
// on the formats. The checker tests compile small levels into a Scratch directory and search the
// reported problems for a text. The command tests run the built executables through a shell and
// look at exit status and output. Data files built beforehand must lie under the binary directory.
const fs::path kContent = fs::path(KLIV_SOURCE_DIR) / "content";
// The build directory: the executables stand directly in it, the compiled data files in data/DAT
// and the pace fixtures in test-runs/pacing.
const fs::path kBinary = KLIV_BINARY_DIR;

// Looks at the one directory only, without its subdirectories. The extension is compared with its
// dot, so callers pass ".lvl", not "lvl". A directory iterator promises no order; sorting makes
// runs repeatable. A missing directory throws instead of giving an empty list.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// A data root of the test's own, with DAT and PICS; removed at the end of the test.
class Scratch {
 public:
  Scratch() {
    // Only a running test has a current_test_info, so a Scratch must be made inside a test body.
    // Suite, test name and process number together keep test processes that run side by side
    // apart. Two Scratch objects alive in one test would share one directory, and the second would
    // empty it; the loops below therefore let one go before making the next.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("kliv_tools_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(getpid()));
    // A run that died before its destructor may have left files under the same name; they would
    // spoil the checks that a file does not exist.
    fs::remove_all(root_);
    fs::create_directories(root_ / "DAT");
    fs::create_directories(root_ / "PICS");
  }
  ~Scratch() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }
  // Compiles a level source into DAT/LEV_nnn.DAT and returns the file.
  fs::path level(const std::string& nnn, const std::string& source) {
    const fs::path out = root_ / "DAT" / ("LEV_" + nnn + ".DAT");
    // Compiling comes before the writing, so a source with a fault throws SourceError and leaves
    // no DAT file. The name test.lvl serves the messages only. A second call with the same number
    // replaces the first level.
    writeWholeFile(out, compileLevel(parseLevelSource(source, "test.lvl"), "test.lvl"));
    return out;
  }
  void testPicture() {
    // The target is a base name without extension: two files, .BS9 and .FS9, come from it. Levels
    // name the picture as PICS\TESTBILD.
    writePictureFiles(readPicturePng(kContent / "pictures" / "TESTBILD.png"), root_ / "PICS" / "TESTBILD");
  }
  // The picture the level start draws in the status band: a level start flown needs it.
  void bandPicture() {
    writePictureFiles(readPicturePng(kContent / "pictures" / "DONEBY.png"), root_ / "PICS" / "DONEBY");
  }

 private:
  fs::path root_;
};

// A header whose values tell apart every field (and the file order of the two velocities).
std::string header(int startX = 60, int startY = 60, int size = 100) {
  return "steering = 150\nvertical_force = 2\nhorizontal_friction = 3\nhorizontal_drift = 4\nsize = " +
         std::to_string(size) + "\nstart_x = " + std::to_string(startX) + "\nstart_y = " + std::to_string(startY) +
         "\nexit_x = 500\nexit_y = 300\ntime_limit = 50\nvelocity_y = -11\nvelocity_x = 12\nbrake = 13\n"
         "rebound = 14\nvertical_friction = 15\n";
}

std::string runTool(const std::string& commandLine, int& status) {
  std::string out;
  // The line goes to the shell as it stands, with standard error joined to standard output so that
  // messages of both kinds are caught. If no pipe opens, status keeps the caller's value, which is
  // why callers start it at -1.
  FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
  if (!pipe) return "popen failed";
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  // pclose gives a wait status, not the exit code. A process that did not exit by itself yields
  // -1, which matches none of the codes 0 to 3 the tests expect.
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// ---------------------------------------------------------------- level sources

TEST(LevelSource, ShippedLevelsRoundTripThroughTheEncodedFile) {
  const std::vector<fs::path> sources = filesIn(kContent / "levels", ".lvl");
  // Without a lower bound an empty directory would let the loop pass without checking a single
  // level.
  ASSERT_GE(sources.size(), 6u);
  for (const fs::path& src : sources) {
    SCOPED_TRACE(src.string());
    const Level parsed = parseLevelSource(readWholeFile(src), src.string());
    // The source text itself cannot be compared with what comes back, since comments and spacing
    // are lost in compiling. Its printed form is the measure instead, and the compiled bytes are
    // compared as well.
    const std::string canonical = printLevelSource(parsed);
    const std::string compiled = compileLevel(parsed, src.string());
    const Level back = decompileLevel(compiled, "x.DAT");
    EXPECT_EQ(printLevelSource(back), canonical);
    EXPECT_EQ(compileLevel(back, "x.DAT"), compiled);
    // The canonical form is a source too, and means the same.
    EXPECT_EQ(compileLevel(parseLevelSource(canonical, "canonical"), "canonical"), compiled);
    // The build compiled the same bytes into the data directory.
    const fs::path built = kBinary / "data" / "DAT" / (src.stem().string() + ".DAT");
    ASSERT_TRUE(fs::exists(built)) << built;
    EXPECT_EQ(readWholeFile(built), compiled);
  }
}

TEST(LevelSource, DecompilePrintsTheCanonicalForm) {
  // Gathers what a source may vary: blanks around commas, comment lines and trailing comments, a
  // doubled quote inside a text, a # and a comma inside quotes that must not end the text, an
  // umlaut, an empty picture name and a negative coordinate.
  const std::string source = header() +
                             "  # a comment line\n"
                             "LIN   100, 100,200 ,100,7   # trailing comment\n"
                             "POL 200,200\nEOP\n"
                             "TXT 3,10,\"Über \"\"#\"\", ok\",15\n"
                             "PIC 20,30,\"PICS\\TITLE\"\n"
                             "PIC 0,0,\"\"\n"
                             "RAW \"XYZ\"\n"
                             "CIR -5,6,7,8,0,314,200\n";
  // One blank line separates header and records, the blanks in LIN are gone and both comments are
  // dropped. The quotes inside the text are doubled again and the Ü is back in UTF-8, so the
  // printed form can be parsed once more.
  const std::string expected =
      "steering = 150\nvertical_force = 2\nhorizontal_friction = 3\nhorizontal_drift = 4\nsize = 100\n"
      "start_x = 60\nstart_y = 60\nexit_x = 500\nexit_y = 300\ntime_limit = 50\nvelocity_y = -11\n"
      "velocity_x = 12\nbrake = 13\nrebound = 14\nvertical_friction = 15\n\n"
      "LIN 100,100,200,100,7\nPOL 200,200\nEOP\nTXT 3,10,\"Über \"\"#\"\", ok\",15\n"
      "PIC 20,30,\"PICS\\TITLE\"\nPIC 0,0,\"\"\nRAW \"XYZ\"\nCIR -5,6,7,8,0,314,200\n";
  const std::string compiled = compileLevel(parseLevelSource(source, "t.lvl"), "t.lvl");
  EXPECT_EQ(printLevelSource(decompileLevel(compiled, "t.DAT")), expected);
}

TEST(LevelSource, CompiledFileReadsBackThroughTheGamesFieldReader) {
  const Level level = parseLevelSource(header() + "TXT 3,10,\"Über, den\",15\nRAW \"XYZ\"\nEOP\n", "t.lvl");
  OpenFile f;
  const std::string compiled = compileLevel(level, "t.lvl");
  // The bytes are put straight into the open file's buffer, so the game's reader works without a
  // file on disk.
  f.data.assign(compiled.begin(), compiled.end());
  const std::vector<float> expectedHeader = {150, 2, 3, 4, 100, 60, 60, 500, 300, 50, -11, 12, 13, 14, 15};
  // Each readField moves on to the next field, so the order of these lines is the order in the
  // file. Calling value() on a missing field throws, and a file that is too short fails here.
  for (float want : expectedHeader) EXPECT_EQ(decodeNumberField(readField(f).value()), want);
  EXPECT_EQ(decodeTextField(readField(f).value()), "TXT");
  EXPECT_EQ(decodeNumberField(readField(f).value()), 3);
  EXPECT_EQ(decodeNumberField(readField(f).value()), 10);
  // The literal is split because a hex escape takes in as many hex digits as follow: the b and e
  // of "ber" would otherwise become part of \x9A.
  EXPECT_EQ(decodeTextField(readField(f).value()), "\x9A" "ber, den");  // code page 437 Ü
  EXPECT_EQ(decodeNumberField(readField(f).value()), 15);
  EXPECT_EQ(decodeTextField(readField(f).value()), "XYZ");
  EXPECT_EQ(decodeTextField(readField(f).value()), "EOP");
  // Catches fields written beyond the expected ones, which the reads above would not notice.
  EXPECT_TRUE(noFieldLeft(f));
}

TEST(LevelSource, TheLoaderStoresTheHeaderAsWritten) {
  Scratch s;
  // Start x and y differ here, so a swap of the two would show. The size is negative to show what
  // becomes of its sign.
  const fs::path file = s.level("007", header(60, 70, -80) + "LIN 100,100,200,100,7\n");
  std::string error;
  const auto where = locateLevelFile(file, error);
  ASSERT_TRUE(where) << error;
  // The level number comes from the file name LEV_007.DAT; the file's content does not carry it.
  EXPECT_EQ(where->level, 7);
  LoadedLevel loaded = loadLevelFile(*where);
  ASSERT_EQ(loaded.failure, "");
  const GameState& g = loaded.program->state;
  // Steering, size, velocities and friction are written in hundredths: 150 becomes 1.5, -11
  // becomes -0.11. Size -80 becomes the factor 0.8, without its sign. The start position is taken
  // over in pixels, unscaled.
  EXPECT_FLOAT_EQ(g.steeringAcceleration, 1.5f);
  EXPECT_FLOAT_EQ(g.sizeFactor, 0.8f);
  EXPECT_FLOAT_EQ(g.bubbleX, 60);
  EXPECT_FLOAT_EQ(g.bubbleY, 70);
  EXPECT_FLOAT_EQ(g.vy, -0.11f);
  EXPECT_FLOAT_EQ(g.vx, 0.12f);
  EXPECT_FLOAT_EQ(g.verticalFriction, 0.15f);
  // The middle of the LIN record from (100, 100) to (200, 100): loading has drawn the records too,
  // not just read the header.
  EXPECT_EQ(loaded.program->pc.point(150, 100), 7);
}

TEST(LevelSource, BadSourcesNameFileAndLine) {
  struct Case {
    const char* records;
    const char* message;
  };
  // The header takes lines 1..15, so the first record stands on line 16.
  const Case cases[] = {
      {"LIX 1,2,3,4,5\n", "t.lvl:16: unknown record kind \"LIX\""},
      {"LIN 1,2,3,4\n", "t.lvl:16: LIN takes number,number,number,number,number"},
      {"EOP 1\n", "t.lvl:16: EOP takes no values"},
      {"POL 1,\"2\"\n", "t.lvl:16: POL takes number,number"},
      {"TXT 1,2,3,4\n", "t.lvl:16: TXT takes number,number,\"text\",number"},
      {"\nLIN 1,2,3,4,x\n", "t.lvl:17: expected a whole number or a quoted text, found \"x\""},
      {"LIN 1,2,3,4,5,\n", "t.lvl:16: expected a whole number"},
      {"LIN 1;2,3,4,5\n", "t.lvl:16: expected ','"},
      {"TXT 1,1,\"open,5\n", "t.lvl:16: text without its closing double quote"},
      {"TXT 1,1,\"a – b\",5\n", "t.lvl:16: character \"–\" has no code page 437 form"},
      {"TXT 1,1,\"\xC2\xA0\",5\n", "t.lvl:16: text \"\xC2\xA0\": character code 255 cannot be stored"},
      {"TXT 1,1,\"▄\",5\n", "t.lvl:16: text \"▄\" holds a character that no field can hold"},
      {"LIN 1,2,3,4,100001\n", "t.lvl:16: number 100001 lies outside -100000..100000"},
      {"RAW \"LIN\"\n", "t.lvl:16: RAW \"LIN\" is a kind the loader knows"},
      {"LIN 1,2,3,4,5\nsize = 3\n", "t.lvl:17: header field size after the first record"},
      {"speed = 3\n", "t.lvl:16: unknown header field \"speed\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    try {
      // Parsing and compiling stand in one expression because either may be the one to refuse.
      // Only SourceError is caught; another exception ends the test as a failure.
      compileLevel(parseLevelSource(header() + c.records, "t.lvl"), "t.lvl");
      ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
      // Searched, not compared whole, so a message may say more than the table quotes.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(LevelSource, HeaderFieldsMustEachBeGivenOnce) {
  const std::string full = header();
  // Joins the text before "brake" to the text from "rebound" on, which leaves out just the brake
  // line. Fourteen of the fifteen fields remain, and no default fills the gap.
  EXPECT_THROW(parseLevelSource(full.substr(0, full.find("brake")) + full.substr(full.find("rebound")), "t"),
               SourceError);
  try {
    parseLevelSource(full + "size = 3\n", "t.lvl");
    ADD_FAILURE() << "accepted";
  } catch (const SourceError& e) {
    EXPECT_STREQ(e.what(), "t.lvl:16: size is set twice (first on line 5)");
  }
}

TEST(LevelSource, DamagedFilesAreRefusedWithTheirLine) {
  const std::string compiled = compileLevel(parseLevelSource(header() + "LIN 1,2,3,4,5\nEOP\n", "t"), "t");
  // The compiled header takes a single line, with the first record on the second. The cases below
  // cut and join at this boundary, line feed included.
  const std::string firstLine = compiled.substr(0, compiled.find('\n') + 1);
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {firstLine.substr(0, firstLine.rfind(',')), "x.DAT:1: the file ends inside the header (vertical_friction)"},
      {compiled, ""},  // the whole file is fine
      {firstLine + compiled.substr(firstLine.size(), compiled.find('\n', firstLine.size()) - firstLine.size() - 4),
       "x.DAT:2: the file ends inside a LIN record"},
      {firstLine + "\xFF\r\n", "x.DAT:2: a record kind holds a character above the text constant"},
      {firstLine + "\xFE\r\n", "x.DAT:2: a record kind holds the character 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // An empty message marks the case that must be accepted. It shows that the refusals come from
    // the damage and not from the undamaged file the other cases start from.
    if (!*c.message) {
      EXPECT_NO_THROW(decompileLevel(c.bytes, "x.DAT"));
      continue;
    }
    try {
      decompileLevel(c.bytes, "x.DAT");
      ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// An unknown kind followed by numbers: the loader reads every field as a kind of its own, and
// so does the decompiler, so the file comes back byte for byte.
TEST(LevelSource, UnknownKindsComeBackFieldByField) {
  std::string compiled = compileLevel(parseLevelSource(header(), "t"), "t");
  // Appended behind the compiler's back: one line with a text and two numbers. QQQ is no known
  // kind, so nothing says that two values belong to it, and three Raw records come out.
  compiled += writeField(encodeTextField("QQQ")) + "," + encodeNumberField(5) + "," + encodeNumberField(70) + "\r\n";
  const Level level = decompileLevel(compiled, "x.DAT");
  ASSERT_EQ(level.records.size(), 3u);
  for (const Record& r : level.records) EXPECT_EQ(r.kind, RecordKind::Raw);
  EXPECT_EQ(level.records[0].values[0].text, "QQQ");
  // Re-encoded one field a line, the fields decode to the same kinds.
  const Level again = decompileLevel(compileLevel(level, "x"), "y.DAT");
  EXPECT_EQ(printLevelSource(again), printLevelSource(level));
}

// ---------------------------------------------------------------- the level-code list

// Every level of the shipped list has a code a player can type: upper-case letters A to Z and
// blanks, at most 20 characters, no two alike.
TEST(CodeSource, ShippedCodesAreTypableAndDistinct) {
  const fs::path src = kContent / "codes.txt";
  const CodeList list = parseCodeSource(readWholeFile(src), src.string());
  ASSERT_GE(list.codes.size(), 24u);
  std::set<std::string> seen;
  // The position in the list is the level number, since the source must give the codes in rising
  // order from level 0.
  for (std::size_t level = 0; level < list.codes.size(); ++level) {
    const std::string& code = list.codes[level];
    SCOPED_TRACE("level " + std::to_string(level) + " \"" + code + "\"");
    EXPECT_FALSE(code.empty());
    EXPECT_LE(code.size(), 20u);
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == ' '; }));
    EXPECT_NE(code.front(), ' ');
    EXPECT_NE(code.back(), ' ');
    // insert reports false when the code is already there, which is how a duplicate shows.
    EXPECT_TRUE(seen.insert(code).second) << "used twice";
  }
}

TEST(CodeSource, ShippedListRoundTripsAndTheGameReadsIt) {
  const fs::path src = kContent / "codes.txt";
  const CodeList list = parseCodeSource(readWholeFile(src), src.string());
  const std::string compiled = compileCodes(list, src.string());
  EXPECT_EQ(printCodeSource(decompileCodes(compiled, "x")), printCodeSource(list));
  EXPECT_EQ(compileCodes(decompileCodes(compiled, "x"), "x"), compiled);
  // The build must have compiled the same source to the same bytes; this fails when the data
  // directory is out of date.
  EXPECT_EQ(readWholeFile(kBinary / "data" / "DAT" / "Lev_XXX.DAT"), compiled);

  Program p;
  p.pc.files.root = kBinary / "data";
  readLevelCodeFile(p);
  // The list begins with level 0, so 24 codes make 23 the last level. The game keeps the number as
  // a float, hence the cast.
  EXPECT_EQ(p.state.lastLevel, static_cast<float>(list.codes.size() - 1));
  EXPECT_EQ(p.state.levelCodes, list.codes);
}

TEST(CodeSource, EmptyAndStarCodesAndCanonicalForm) {
  // Level 0 has an empty code and still needs its line. Blanks before the number and around the
  // equals sign may vary; printing puts one blank on each side and drops the comment.
  const CodeList list = parseCodeSource("# codes\nlast_level=3\n0 = \"\"\n1=\"*ZU\"\n 2 = \"A, B\"\n3 = \"Ä\"\n", "c");
  const std::string compiled = compileCodes(list, "c");
  EXPECT_EQ(printCodeSource(decompileCodes(compiled, "x")),
            "last_level = 3\n0 = \"\"\n1 = \"*ZU\"\n2 = \"A, B\"\n3 = \"Ä\"\n");
  Scratch s;
  writeWholeFile(s.root() / "DAT" / "Lev_XXX.DAT", compiled);
  Program p;
  p.pc.files.root = s.root();
  readLevelCodeFile(p);
  // The game gets the bytes of code page 437, where Ä is 0x8E, not the two bytes of UTF-8.
  EXPECT_EQ(p.state.levelCodes, (std::vector<std::string>{"", "*ZU", "A, B", "\x8E"}));
}

TEST(CodeSource, BadListsNameFileAndLine) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"0 = \"A\"\n", "c:1: the list must begin with last_level = N"},
      {"last_level = -1\n", "c:1: last_level must be a whole number 0..9999"},
      {"last_level = 1\n0 = \"A\"\n", "c:2: the code of level 1 is missing"},
      {"last_level = 1\n1 = \"A\"\n", "c:2: expected the code of level 0"},
      {"last_level = 0\n0 = \"A\"\n1 = \"B\"\n", "c:3: level 1 lies beyond last_level = 0"},
      {"last_level = 0\n0 = 5\n", "c:2: a code is a quoted text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      parseCodeSource(c.source, "c");
      ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // The compiled form is checked against its own count: last level 2 promises three codes, but
  // only one follows. The next line has a negative count, which the source form refuses too.
  EXPECT_THROW(decompileCodes(encodeNumberField(2) + "\r\n" + writeField(encodeTextField("A")) + "\r\n", "x"), SourceError);
  EXPECT_THROW(decompileCodes(encodeNumberField(-1) + "\r\n", "x"), SourceError);
}

// ---------------------------------------------------------------- pictures

// A PNG of the given colour type and palette size, for the refusals.
void writeTestPng(const fs::path& file, int colourType, int paletteSize, uint8_t index) {
  FILE* f = std::fopen(file.string().c_str(), "wb");
  // An ASSERT leaves only this function, not the test that called it, and is allowed here because
  // the function returns void.
  ASSERT_TRUE(f);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, 2, 1, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(paletteSize, png_color{1, 2, 3});
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), paletteSize);
  png_write_info(png, info);
  // The image is two pixels wide: an indexed pixel takes one byte and an RGB pixel three, so a row
  // has 2 or 6 bytes. libpng reads the full row length from this buffer, so the size must fit the
  // colour type.
  std::vector<uint8_t> row(colourType == PNG_COLOR_TYPE_PALETTE ? 2 : 6, index);
  png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// The image file's length word is 16 bits: 4 bytes and 4 x ceil(width / 8) a row. A picture one
// row taller than fits is refused with the largest that does, not written with its lower part lost.
TEST(Pictures, OnlyPicturesWhoseLengthWordHoldsThemAreWritten) {
  Scratch s;
  // At width 640 a row takes 4 * 80 = 320 bytes: 204 rows and the 4 extra bytes make 65284, which
  // fits below 65536, while 205 rows make 65604. At width 320 a row takes 160 bytes: 409 rows make
  // 65444 and 410 make 65604. Width 8 needs only 4 bytes a row, so 480 rows fit easily; the bound
  // is on bytes, not on height.
  const struct {
    int width, height;
    const char* refusal;  // nullptr: written and read back whole
  } cases[] = {
      {640, 204, nullptr},
      {640, 205, "640 x 205 pixels do not fit the image file's 16-bit length word; at this width it holds 640 x 204"},
      {640, 480, "at this width it holds 640 x 204 at most"},
      {320, 409, nullptr},
      {320, 410, "at this width it holds 320 x 409 at most"},
      {8, 480, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    IndexedImage image{c.width, c.height, std::vector<uint8_t>(static_cast<std::size_t>(c.width) * c.height)};
    // 7 and 16 have no common factor, so any sixteen neighbouring pixels show all sixteen colours,
    // and a lost or shifted colour plane cannot go unnoticed.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint8_t>(i * 7 % 16);
    const fs::path png = s.root() / "big.png", base = s.root() / "PICS" / "BIG";
    std::string error;
    ASSERT_TRUE(writeIndexedPng(png, image, defaultDac(), error)) << error;
    if (c.refusal) {
      try {
        readPicturePng(png);
        ADD_FAILURE() << "read without a refusal";
      } catch (const SourceError& e) {
        EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
      }
      // readPicturePng refuses the size while reading. Calling the writer directly with the image
      // in memory shows that it has the same limit of its own, and the two checks after it that no
      // half-written pair is left.
      EXPECT_THROW(writePictureFiles(image, base), SourceError);
      EXPECT_FALSE(fs::exists(base.string() + ".BS9"));
      EXPECT_FALSE(fs::exists(base.string() + ".FS9"));
    } else {
      writePictureFiles(readPicturePng(png), base);
      EXPECT_EQ(readPictureFiles(base).pixels, image.pixels);
      // The next case uses the same base name and may expect that no file exists, so the pair must
      // go.
      fs::remove(base.string() + ".BS9");
      fs::remove(base.string() + ".FS9");
    }
  }
}

TEST(Pictures, ShippedPicturesRoundTripAndDrawAsTheyLook) {
  Scratch s;
  for (const fs::path& src : filesIn(kContent / "pictures", ".png")) {
    SCOPED_TRACE(src.string());
    const IndexedImage image = readPicturePng(src);
    const fs::path base = s.root() / "PICS" / src.stem();
    writePictureFiles(image, base);
    const IndexedImage back = readPictureFiles(base);
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_EQ(back.pixels, image.pixels);
    // And to PNG again.
    std::string error;
    const fs::path png = s.root() / (src.stem().string() + ".png");
    ASSERT_TRUE(writeIndexedPng(png, back, defaultDac(), error)) << error;
    // Only pixels are compared, the indices 0 to 15; the palette written beside them is the
    // default one and plays no part here.
    EXPECT_EQ(readPicturePng(png).pixels, image.pixels);
    // The game's picture operation draws exactly these pixels.
    Pc pc;
    pc.files.root = s.root();
    pc.setMode(DisplayMode::High640x480);
    // The name has a backslash and no extension, as in a level's PIC record; it is looked up below
    // the root set above.
    drawPicture(pc, 10, 20, "PICS\\" + src.stem().string());
    // Compares pixel by pixel at the offset (10, 20). An ASSERT stops the whole test at the first
    // difference instead of reporting thousands.
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        ASSERT_EQ(pc.point(10 + x, 20 + y), image.pixels[static_cast<std::size_t>(y) * image.width + x]) << x << "," << y;
  }
}

TEST(Pictures, TheCreditTagFitsWhereTheGameDrawsIt) {
  const IndexedImage tag = readPicturePng(kContent / "pictures" / "DONEBY.png");
  EXPECT_LE(tag.width, 202);
  EXPECT_LE(tag.height, 5);
}

TEST(Pictures, OtherKindsOfPngAreRefused) {
  Scratch s;
  struct Case {
    int colourType, paletteSize;
    uint8_t index;
    const char* message;
  };
  // The RGB image is refused for its type, whatever its bytes. The indexed one has a valid palette
  // of 32 entries, but its pixels use entry 16.
  const Case cases[] = {
      {PNG_COLOR_TYPE_RGB, 0, 5, "not an indexed (palette) PNG"},
      {PNG_COLOR_TYPE_PALETTE, 32, 16, "pixel (0, 0) has palette index 16; only the colours 0..15 exist"},
  };
  for (const Case& c : cases) {
    const fs::path file = s.root() / "bad.png";
    writeTestPng(file, c.colourType, c.paletteSize, c.index);
    try {
      readPicturePng(file);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // The same palette of 32 entries passes when the pixels stay at 15: what counts is the colours
  // used, not the size of the palette.
  writeTestPng(s.root() / "ok.png", PNG_COLOR_TYPE_PALETTE, 32, 15);
  EXPECT_EQ(readPicturePng(s.root() / "ok.png").pixels, (std::vector<uint8_t>{15, 15}));
}

// ---------------------------------------------------------------- the checker

// The texts of a level's TXT records, one after the other.
std::string levelTexts(const Level& level) {
  // The third value of a TXT record is its text, after row and column. The line break after each
  // keeps a search from matching across two records.
  std::string out;
  for (const Record& r : level.records)
    if (r.kind == RecordKind::Txt) out += r.values[2].text + "\n";
  return out;
}

// The workshop page shows the German text of each finding: one must exist beside every English
// one, and be no copy of it.
void expectGerman(const std::vector<CheckProblem>& problems) {
  // A German text that is empty is reported beside its English one, which tells which finding
  // lacks it.
  for (const CheckProblem& p : problems) {
    EXPECT_FALSE(p.textDe.empty()) << p.text;
    EXPECT_NE(p.textDe, p.text);
  }
}

// In spite of the name it returns either kind: the errors by default, the warnings when the flag
// is true. The order of the findings is kept.
std::vector<std::string> errorsOf(const std::vector<CheckProblem>& problems, bool warnings = false) {
  std::vector<std::string> out;
  for (const CheckProblem& p : problems)
    if (p.warning == warnings) out.push_back(p.text);
  return out;
}

TEST(Checker, ShippedLevelsPass) {
  // Takes the compiled files of the build, not the sources. The code list lies in the same
  // directory with the same extension, so it counts toward the six and is skipped in the loop.
  const std::vector<fs::path> levels = filesIn(kBinary / "data" / "DAT", ".DAT");
  ASSERT_GE(levels.size(), 6u);
  for (const fs::path& level : levels) {
    if (level.filename() == "Lev_XXX.DAT") continue;
    SCOPED_TRACE(level.string());
    const std::vector<CheckProblem> problems = checkLevelFile(level);
    // front() on an empty list would be invalid, but the streamed part of an EXPECT is evaluated
    // only when the check fails, and then the list has an entry.
    EXPECT_TRUE(errorsOf(problems).empty()) << errorsOf(problems).front();
    expectGerman(problems);
    // The warnings a shipped level may have: a way to the exit that its special opens, and a
    // warning its own text explains to the player.
    struct Explained {
      const char* level;
      const char* warning;
      const char* text;  // in a TXT record of the level's source, as the player reads it
    };
    // An entry excuses one warning in one level, and only as long as the level still shows its
    // player the quoted words.
    static const Explained kExplained[] = {
        // The first gap column stands beside the start; crossing it is the level's idea.
        {"LEV_022.DAT", "steering from the start toward the exit", "Warten Sie"},
    };
    // The texts come from the source with the same stem. Without a source they stay empty, no
    // quoted words can be found, and no warning of that level counts as explained.
    const fs::path source = kContent / "levels" / (level.stem().string() + ".lvl");
    const std::string texts = fs::exists(source) ? levelTexts(parseLevelSource(readWholeFile(source), source.string())) : "";
    for (const std::string& warning : errorsOf(problems, true)) {
      // This warning is accepted in any level: the way to the exit is closed at the start, but the
      // special may open it.
      if (warning.find("may open one in play") != std::string::npos) continue;
      bool explained = false;
      // File name, warning and player text must all match in the same entry. If the sentence is
      // taken out of the level, its warning fails the test again.
      for (const Explained& e : kExplained)
        explained = explained || (level.filename() == e.level && warning.find(e.warning) != std::string::npos &&
                                  texts.find(e.text) != std::string::npos);
      EXPECT_TRUE(explained) << warning;
    }
  }
}

TEST(Checker, BrokenLevelsAreReported) {
  struct Case {
    const char* name;
    std::string source;
    const char* problem;
    bool warning;
  };
  // Four walls of colour 7 round the playing field, six pixels thick, which leave x 6 to 633 and y
  // 6 to 403 free. With them a case has no fault but the one it adds.
  const std::string frame = "FLD 0,0,639,5,7\nFLD 0,404,639,409,7\nFLD 0,0,5,409,7\nFLD 634,0,639,409,7\n";
  // The bubble has radius 10 at size 100, yet a line at y = 61 already touches the start (50, 50),
  // as the pixels just outside the rim must be free too. A start at x = 5 puts the left half off
  // the screen. The picture is 48 wide, and 600 + 48 passes 640. BOX 20,20,100,100 shuts in the
  // start at (60, 60), far from the exit at (500, 300). A BOX of four nines draws no box: its last
  // number names a special.
  const Case cases[] = {
      {"start inside a wall", header(50, 50) + "FLD 0,0,100,100,7\n",
       "start (50, 50): the bubble rim is not free", false},
      {"start touching a deadly line", header(50, 50) + frame + "LIN 0,61,200,61,12\n",
       "first at (46, 61) of colour 12", false},
      {"start half off the screen", header(5, 200) + "", "off the screen", false},
      {"TXT below the grid", header() + frame + "TXT 31,1,\"x\",7\n", "position row 31, column 1 lies outside", false},
      {"TXT left of the grid", header() + frame + "TXT 1,0,\"x\",7\n", "position row 1, column 0 lies outside", false},
      {"missing picture", header() + frame + "PIC 10,10,\"PICS\\NIX\"\n", "picture PICS\\NIX.FS9: file not found", false},
      {"picture climbing out", header() + frame + "PIC 10,10,\"..\\PICS\\TESTBILD\"\n", "climbs out", false},
      {"picture off the right edge", header() + frame + "PIC 600,200,\"PICS\\TESTBILD\"\n",
       "(48 x 32) at (600, 200) does not fit the screen", false},
      {"colour above 15", header() + frame + "LIN 100,100,200,100,16\n", "colour 16 lies outside the colours 0..15", false},
      {"fill border below 0", header() + frame + "FIL 100,100,3,-1\n", "border colour -1 lies outside", false},
      {"special number above 10", header() + frame + "BOX 9,9,9,9,11\n", "special number 11 lies outside 0..10", false},
      {"exit walled off", header() + frame + "BOX 20,20,100,100,7\n", "no free path for the bubble", true},
      {"exit walled off, a special to open it", header() + frame + "BOX 20,20,100,100,7\nBOX 9,9,9,9,4\n",
       "no free path for the bubble from the start to the exit; its special 4 may open one in play", true},
      {"the jaws' grey in a level without them", header() + frame + "BOX 9,9,9,9,7\nFLD 200,200,210,210,5\n",
       "look like a wall", true},
      {"kind the loader skips", header() + frame + "RAW \"ABC\"\n", "\"ABC\": a kind the loader skips", true},
      {"deadly grey", header() + frame + "FLD 200,200,210,210,5\n", "of deadly colour 5, the first at (200, 200), look like a wall", true},
      {"deadly brown", header() + frame + "FLD 200,200,210,210,6\n", "look like a fragile wall", true},
      {"deadly blue", header() + frame + "FLD 200,200,210,210,9\n", "look like the free blues", true},
      {"pink beside the exit", header() + frame + "FLD 540,300,560,310,13\n", "colour 13, the first at (540, 300), look like the exit beside it", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.testPicture();
    const std::vector<CheckProblem> problems = checkLevelFile(s.level("003", c.source));
    expectGerman(problems);
    // Looks only among findings of the expected kind, so an error reported as a warning, or the
    // reverse, does not count as found.
    const std::vector<std::string> found = errorsOf(problems, c.warning);
    bool seen = false;
    for (const std::string& f : found) seen = seen || f.find(c.problem) != std::string::npos;
    EXPECT_TRUE(seen) << (found.empty() ? "no such problem" : found.front());
    // A case that expects a warning must bring no error at all. A case that expects an error may
    // bring others with it, since one fault can lead to more findings.
    if (c.warning) {
      EXPECT_TRUE(errorsOf(problems).empty()) << errorsOf(problems).front();
    }
  }
}

// What playing the shipped levels found, each shown on a small level: a wall cell the crates'
// behaviour would push, a start that kills a player steering toward the exit or waiting, a
// clock that leaves no room beside the recording, a recording over the bubble's own blues, and
// a ring that passes for the bubble.
TEST(Checker, WarningsFromPlay) {
  struct Case {
    const char* name;
    std::string source;
    std::string recording;  // LEV_003.LOG; none when empty
    const char* warning;
  };
  const std::string frame = "FLD 0,0,639,5,7\nFLD 0,404,639,409,7\nFLD 0,0,5,409,7\nFLD 634,0,639,409,7\n";
  // A slow bubble without gravity, the exit far to its right: holding keypad 6 (code 77) flies
  // there in about a hundred passes.
  const std::string slow =
      "steering = 20\nvertical_force = 0\nhorizontal_friction = 0\nhorizontal_drift = 0\nsize = 100\n"
      "start_x = 60\nstart_y = 60\nexit_x = 320\nexit_y = 60\ntime_limit = 15\nvelocity_y = 0\nvelocity_x = 0\n"
      "brake = 100\nrebound = 50\nvertical_friction = 0\n";
  // A recording stores the key code raised by 5, so each byte is 77 + 5 = 82. 120 of them are more
  // than the hundred or so passes the flight of 260 pixels takes, so the key is still held on
  // arrival.
  const std::string right(120, static_cast<char>(77 + 5));
  // FLD 201,126,224,149 is one cell of 25 pixels whose corner is (200, 125), so its wall has no
  // neighbour to stand firm with. The deadly floor lies 40 pixels below the start and is reached
  // only because the pull is raised from 0 to 30; 18 is the length of the text replaced. The blue
  // field covers y 40 to 80 and so the whole flight line y = 60 between x 80 and 290. The ring's
  // radius 12 is close to the bubble's 10.
  const Case cases[] = {
      {"a wall cell on the crates' grid, one cell deep", header() + frame + "BOX 9,9,9,9,4\nFLD 201,126,224,149,7\n", "",
       "wall cells that behaviour 4 can push but does not count as blocks, the first at (200, 125)"},
      {"deadly ahead on the way to the exit", header() + frame + "FLD 80,80,100,100,12\n", "",
       "steering from the start toward the exit for 0.3 s bursts the bubble"},
      {"a deadly floor the pull reaches", std::string(slow).replace(slow.find("vertical_force = 0"), 18, "vertical_force = 30") + frame + "FLD 6,100,300,110,12\n", "",
       "with no key the bubble bursts within 1.0 s of the start"},
      {"a clock that the recording nearly empties", slow + frame, right, "the time limit 15 is shorter than 2.0 times"},
      {"a recording over the bubble's blues", slow + frame + "FLD 80,40,290,80,2\n", right,
       "passes over colours 1 and 2"},
      {"a ring of the bubble's size", header() + frame + "CIR 300,200,12,1,0,0,100\n", "",
       "CIR an outline of radius 12 in colour 1 looks like the bubble (radius 10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.bandPicture();
    const fs::path level = s.level("003", c.source);
    // The recording lies beside the level under the same number. checkLevelFile is given the level
    // alone and has to find the recording by itself.
    if (!c.recording.empty()) writeWholeFile(s.root() / "DAT" / "LEV_003.LOG", c.recording);
    const std::vector<CheckProblem> problems = checkLevelFile(level);
    EXPECT_TRUE(errorsOf(problems).empty()) << errorsOf(problems).front();
    expectGerman(problems);
    const std::vector<std::string> found = errorsOf(problems, true);
    bool seen = false;
    // One matching warning is enough; a small level may bring further ones that the case does not
    // name.
    for (const std::string& f : found) seen = seen || f.find(c.warning) != std::string::npos;
    EXPECT_TRUE(seen) << (found.empty() ? "no warning" : found.front());
  }
  // Three of them mended: the wall two cells deep each way, a clock with room, a ring far larger
  // than the bubble.
  const Case mended[] = {
      // Two by two cells, the top row left open only where the set-up looks for blocks.
      {"two cells deep", header() + frame + "BOX 9,9,9,9,4\nFLD 200,126,249,174,7\nLIN 200,125,206,125,7\nLIN 208,125,231,125,7\nLIN 233,125,249,125,7\n", "", ""},
      {"a clock with room", std::string(slow).replace(slow.find("time_limit = 15"), 15, "time_limit = 40") + frame, right, ""},
      {"a ring far larger", header() + frame + "CIR 300,200,40,1,0,0,100\n", "", ""},
  };
  // Here the check is turned round: the warning field stays empty and no warning may appear. The
  // wall covers x 200 to 249 and y 125 to 174, two cells of 25 each way, and its top row is open
  // at x = 207 and x = 232 only, seven pixels into each cell. The time limit goes from 15 to 40,
  // and the ring's radius of 40 is four times the bubble's.
  for (const Case& c : mended) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.bandPicture();
    const fs::path level = s.level("003", c.source);
    if (!c.recording.empty()) writeWholeFile(s.root() / "DAT" / "LEV_003.LOG", c.recording);
    const std::vector<CheckProblem> problems = checkLevelFile(level);
    expectGerman(problems);
    // The first case contains special 4, so the note that it may open a way is let through; other
    // warnings fail.
    for (const std::string& w : errorsOf(problems, true))
      EXPECT_NE(w.find("may open one in play"), std::string::npos) << w;
  }
}

TEST(Checker, ReachableExitAndPagesPass) {
  Scratch s;
  s.bandPicture();
  // Most checks below ask for an empty list, which is stricter than errorsOf: neither an error nor
  // a warning may appear. Each level has its own number, so the files do not replace one another
  // in the shared directory.
  const std::string frame = "FLD 0,0,639,5,7\nFLD 0,404,639,409,7\nFLD 0,0,5,409,7\nFLD 634,0,639,409,7\n";
  // A wall with a gap just wide enough for the bubble (22 pixels for the radius 10 + 1).
  EXPECT_TRUE(checkLevelFile(s.level("004", header() + frame + "FLD 300,6,310,370,7\n")).empty());
  // The jaws' own grey and the ring's own blue, drawn by a level that has them.
  // (The pistons stab the bubble at this start: the flights say so, the grey is no lookalike.)
  for (const CheckProblem& p : checkLevelFile(s.level("007", header() + frame + "BOX 9,9,9,9,2\nFLD 200,200,210,210,5\n")))
    EXPECT_TRUE(p.warning && p.text.find("look like") == std::string::npos) << p.text;
  // The same blue field brings a warning in the table of broken levels; special 9 in the BOX
  // record is what makes the difference.
  EXPECT_TRUE(checkLevelFile(s.level("008", header() + frame + "BOX 9,9,9,9,9\nFLD 200,200,210,210,9\n")).empty());
  // Grey walled in where the bubble cannot reach it misleads nobody.
  EXPECT_TRUE(checkLevelFile(s.level("009", header() + frame + "BOX 180,180,230,230,7\nFLD 200,200,210,210,5\n")).empty());
  // Pink far from the exit is a deadly colour like any other.
  EXPECT_TRUE(checkLevelFile(s.level("006", header() + frame + "FLD 100,300,120,310,13\n")).empty());
  // This wall ends at y = 390 and the lower frame begins at 404, so 13 pixels stay open, too few
  // for the 22 the bubble needs. In level 004 the wall ends at 370, leaves 33 pixels and brings no
  // warning. The closed way is a warning here, not an error.
  EXPECT_FALSE(errorsOf(checkLevelFile(s.level("005", header() + frame + "FLD 300,6,310,390,7\n")), true).empty());
  // An instruction page is never played: a start in a wall is no problem there.
  EXPECT_TRUE(checkLevelFile(s.level("100", header(50, 50) + "FLD 0,0,100,100,7\n")).empty());
}

// ---------------------------------------------------------------- the executables

TEST(ToolCommands, ExitStatusAndMessages) {
  Scratch s;
  s.testPicture();
  const std::string bin = kBinary.string() + "/";
  const fs::path good = s.level("000", header() + "TXT 2,2,\"ok\",7\n");
  // Row 40 lies below the text grid. The level compiles all the same, since the compiler does not
  // check positions; finding this is left to the checker and the loader.
  const fs::path bad = s.level("001", header() + "TXT 40,2,\"x\",7\n");
  int status = -1;
  std::string out = runTool(bin + "kliv-check " + good.string(), status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find(": OK"), std::string::npos) << out;
  out = runTool(bin + "kliv-check " + bad.string(), status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("error: " + bad.string() + ":2: TXT position row 40"), std::string::npos) << out;

  const fs::path src = s.root() / "broken.lvl";
  writeWholeFile(src, header() + "LIN 1,2,3\n");
  out = runTool(bin + "kliv-level compile " + src.string() + " -o " + (s.root() / "x.DAT").string(), status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find(src.string() + ":16: LIN takes"), std::string::npos) << out;
  // A failed compile must not leave an output file that a later step could take for a level.
  EXPECT_FALSE(fs::exists(s.root() / "x.DAT"));

  out = runTool(bin + "kliv-level decompile " + good.string(), status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("\nTXT 2,2,\"ok\",7\n"), std::string::npos) << out;

  // The checker reports this level as an error, and the renderer cannot draw it either, because
  // the loader stops at the same record.
  out = runTool(bin + "kliv-render " + bad.string() + " --hash", status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("the loader stops"), std::string::npos) << out;
}

// ---------------------------------------------------------------- the command line of the tools

TEST(CommandLine, OptionsWordsAndTheFirstFault) {
  // Plain switches come first, then the options that take a value, each with the words for its
  // message: "a file name" ends up in "-o needs a file name".
  const OptionSpec spec{{"--hash"}, {{"-o", "a file name"}, {"--data", "a directory"}}};
  struct Case {
    std::vector<const char*> args;
    std::vector<std::string> words;
    std::string out, data, error;
    bool hash = false, help = false;
  };
  // Arguments are read from left to right up to the first fault or help request, and words found
  // before that point are kept: "a --bogus --help" gives the word a and the fault, without help.
  // An option that takes a value swallows the next argument unseen, so in "--data -o" the value is
  // "-o" and no file name is missing.
  const Case cases[] = {
      {{"a", "-o", "x.png", "b"}, {"a", "b"}, "x.png", "", ""},
      {{"-o", "1", "-o", "2", "--hash"}, {}, "2", "", "", true},  // the last value counts
      {{"-", "--data", "-o"}, {"-"}, "", "-o", ""},  // a value may look like an option; "-" is a word
      {{"a", "-o"}, {"a"}, "", "", "-o needs a file name"},
      {{"a", "--data"}, {"a"}, "", "", "--data needs a directory"},
      {{"a", "--bogus", "--help"}, {"a"}, "", "", "unknown option --bogus"},  // the fault comes first
      {{"-x"}, {}, "", "", "unknown option -x"},
      {{"--help", "--bogus"}, {}, "", "", "", false, true},  // help comes first
      {{"a", "-h"}, {"a"}, "", "", "", false, true},
  };
  for (const Case& c : cases) {
    // The first entry is the program's own name, which must not turn up among the words.
    std::vector<const char*> argv{"tool"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data(), spec);
    const std::string what = c.args.empty() ? "" : c.args[0] + std::string(" ...");
    EXPECT_EQ(line.words, c.words) << what;
    // An option that was not given has an empty value, which is what most cases expect here.
    EXPECT_EQ(line.value("-o"), c.out) << what;
    EXPECT_EQ(line.value("--data"), c.data) << what;
    EXPECT_EQ(line.error, c.error) << what;
    EXPECT_EQ(line.has("--hash"), c.hash) << what;
    EXPECT_EQ(line.help, c.help) << what;
  }
}

TEST(CommandLine, LevelNumbersAreTheFileNumbers) {
  // Digits only, with values from 0 to 9999; leading zeros do no harm, so 0042 is 42. A sign, a
  // trailing letter or an empty word gives no number, not a 0 that would pass for the first level.
  const std::pair<std::string, std::optional<int>> cases[] = {
      {"0", 0}, {"7", 7}, {"0042", 42}, {"9999", 9999}, {"10000", std::nullopt}, {"-1", std::nullopt},
      {"", std::nullopt}, {"3x", std::nullopt}, {"x", std::nullopt}, {"--help", std::nullopt}};
  for (const auto& [word, level] : cases) EXPECT_EQ(levelNumber(word), level) << "'" << word << "'";
}

// Help goes to standard output, a wrong line to standard error: kliv-replay prints its usage for
// it, the other tools say what is wrong; a file they cannot use is status 3.
TEST(ToolCommands, WrongLinesHelpAndFailuresOfEveryTool) {
  const std::string bin = kBinary.string() + "/";
  // The frozen first level of the pace fixtures, with the route it was first flown along.
  const std::string data = (kBinary / "test-runs" / "pacing").string();
  // The route comes from the source tree, while the data directory above belongs to the build and
  // must be ready before this test runs.
  const std::string route = (fs::path(KLIV_SOURCE_DIR) / "tests" / "pacing" / "LEV_000.route").string();
  struct Case {
    std::string line;
    int status;
    std::string says;     // in the output of both streams
    bool onStdout;        // and still there when standard error is dropped
  };
  // Status 2 stands for a wrong command line. For an input they cannot use, kliv-replay and
  // kliv-solve return 3, while kliv-level, kliv-pic and kliv-check return 1. kliv-check reports
  // even that on standard output, where its findings go. Output goes to /dev/null, so the rows
  // leave no files behind.
  const Case cases[] = {
      {"kliv-replay --help", 0, "Usage: kliv-replay [--trace FILE]", true},
      {"kliv-replay", 2, "Usage: kliv-replay", false},
      {"kliv-replay 10000", 2, "Usage: kliv-replay", false},
      {"kliv-replay 0 a b", 2, "Usage: kliv-replay", false},
      {"kliv-replay 0 --trace", 2, "Usage: kliv-replay", false},
      {"kliv-replay --bogus 0", 2, "Usage: kliv-replay", false},
      {"kliv-replay 0 /nonexistent/LEV_000.LOG", 3, "kliv-replay: /nonexistent/LEV_000.LOG: not found", false},
      // Inputs that are no regular files: refused before anything reads them (a device would
      // grow the memory without end, a fifo would wait for ever).
      {"kliv-replay 0 /dev/zero", 3, "kliv-replay: /dev/zero: is not a regular file", false},
      {"kliv-replay 0 /tmp", 3, "kliv-replay: /tmp: is not a regular file", false},
      {"kliv-solve --route /dev/zero 0 -o /dev/null", 3, "kliv-solve: /dev/zero: is not a regular file", false},
      {"kliv-solve --assess /tmp 0", 3, "kliv-solve: /tmp: is not a regular file", false},
      {"kliv-level compile /tmp -o /dev/null", 1, "/tmp: is not a regular file", false},
      {"kliv-level decompile /dev/zero", 1, "/dev/zero: is not a regular file", false},
      {"kliv-pic to-pic /tmp -o /dev/null", 1, "kliv-pic: /tmp: is not a regular file", false},
      {"kliv-check /tmp", 1, "error: /tmp: is not a regular file", true},
      {"kliv-replay --data /nonexistent 0", 3, "kliv-replay: ", false},
      {"kliv-replay --data " + data + " 0", 0, "level 0: completed in pass", true},
      {"kliv-solve --help", 0, "Usage: kliv-solve [--data DIR]", true},
      {"kliv-solve --route " + route + " 0", 2, "kliv-solve: expected -o OUT.LOG\nTry 'kliv-solve --help'.", false},
      {"kliv-solve 0 " + route + " -o /dev/null", 2, "kliv-solve: expected one level number", false},
      {"kliv-solve -o /dev/null", 2, "kliv-solve: expected a level number", false},
      {"kliv-solve x -o /dev/null", 2, "kliv-solve: 'x' is no level number", false},
      {"kliv-solve --fly --speed 0 --route " + route + " 0 -o /dev/null", 2, "kliv-solve: --speed needs a number", false},
      {"kliv-solve --fly 0 -o /dev/null", 2, "kliv-solve: --fly needs --route FILE", false},
      {"kliv-solve -j 0 0 -o /dev/null", 2, "kliv-solve: -j needs a whole number", false},
      {"kliv-solve --budget 1x 0 -o /dev/null", 2, "kliv-solve: --budget needs a whole number", false},
      {"kliv-solve --seed -1 0 -o /dev/null", 2, "kliv-solve: --seed needs a whole number", false},
      {"kliv-solve --hints a.lvl --route " + route + " 0 -o /dev/null", 2, "kliv-solve: --hints and --route", false},
      {"kliv-solve --assess a.LOG 0 -o /dev/null", 2, "kliv-solve: --assess measures a recording", false},
      {"kliv-solve --bogus 0 -o /dev/null", 2, "kliv-solve: unknown option --bogus", false},
      {"kliv-solve --route /nonexistent.route 0 -o /dev/null", 3, "kliv-solve: /nonexistent.route: not found", false},
      {"kliv-solve --hints /nonexistent.lvl 0 -o /dev/null", 3, "kliv-solve: /nonexistent.lvl: not found", false},
      {"kliv-solve --data /nonexistent --route " + route + " 0 -o /dev/null", 3, "kliv-solve: ", false},
      {"kliv-solve --data " + data + " --fly --route " + route + " 0 -o /dev/null", 0, "level 0: completed in pass", true},
      {"kliv-level --help", 0, "Usage: kliv-level ", true},
      {"kliv-level compile a.lvl -o", 2, "kliv-level: -o needs a file name\nTry 'kliv-level --help'.", false},
      {"kliv-pic --bogus", 2, "kliv-pic: unknown option --bogus\nTry 'kliv-pic --help'.", false},
      {"kliv-render a b", 2, "kliv-render: expected one level file", false},
      {"kliv-check", 2, "kliv-check: expected a level file", false},
  };
  for (const Case& c : cases) {
    int status = -1;
    // Each line is run twice: first with both streams joined, for the status and the message, then
    // with standard output alone, to see where the message went.
    const std::string both = runTool(bin + c.line, status);
    EXPECT_EQ(status, c.status) << c.line << "\n" << both;
    EXPECT_NE(both.find(c.says), std::string::npos) << c.line << "\n" << both;
    // The parentheses matter: runTool appends its own redirection of standard error, and without
    // the group that would come after the one to /dev/null and undo it.
    const std::string out = runTool("(" + bin + c.line + " 2>/dev/null)", status);
    // Works both ways: help and results must be on standard output, and a message for standard
    // error must not appear there.
    EXPECT_EQ(out.find(c.says) != std::string::npos, c.onStdout) << c.line << "\n" << out;
  }
}

}  // namespace
}  // namespace kliv::tools
