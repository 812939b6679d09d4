// Pictures: the image layout, the fit test with its beep, and bad picture files.
#include <gtest/gtest.h>

#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "levels/picture.h"
#include "tests/data_root.h"
#include "tests/test_host.h"

namespace kliv {
namespace {

using testing::DataRoot;
using testing::TestHost;

Block pattern(int width, int height, int seed = 0) {
  Block b;
  b.width = width, b.height = height;
  for (int i = 0; i < width * height; ++i) b.pixels.push_back(static_cast<uint8_t>((i * 7 + seed + i / 5) % 16));
  return b;
}

TEST(PictureImage, PlanarLayoutAsTheScreenBlockHasIt) {
  // 9 x 1 pixels: two bytes per plane slice. Pixel 0 has colour 1 (plane 0, top bit of the first
  // byte), pixel 8 colour 8 (plane 3, top bit of its second byte), pixel 1 colour 6 (planes 1, 2).
  const std::vector<uint8_t> file = {0xFD, 0, 0, 0, 0, 12, 0,  // signature, segment, offset, length
                                     9, 0, 1, 0,                // width, height
                                     0x80, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x80};
  std::string error;
  // Sizes are passed as the last column and row, one less than the width and height: 8 and 0 for 9
  // x 1. The size file holds the same two numbers, as the last check shows.
  const std::optional<Block> b = decodePictureImage(file, 8, 0, error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->width, 9);
  EXPECT_EQ(b->height, 1);
  EXPECT_EQ(b->pixels, (std::vector<uint8_t>{1, 6, 0, 0, 0, 0, 0, 0, 8}));
  EXPECT_EQ(encodePictureImage(*b), file);
  EXPECT_EQ(encodePictureSize(9, 1), "8\r\n0\r\n");
}

TEST(PictureImage, RoundTripsEveryWidthClass) {
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {8, 2}, {9, 4}, {29, 10}, {640, 2}, {17, 480}}) {
    const Block b = pattern(w, h);
    const std::vector<uint8_t> file = encodePictureImage(b);
    // 7 header bytes, 4 for width and height, then four planes per row with each slice rounded up
    // to whole bytes: 9 x 4 gives 11 + 4 * 4 * 2 = 43.
    EXPECT_EQ(file.size(), 7 + 4 + 4u * h * ((w + 7) / 8));
    std::string error;
    const std::optional<Block> back = decodePictureImage(file, static_cast<float>(w - 1), static_cast<float>(h - 1), error);
    ASSERT_TRUE(back) << w << "x" << h << ": " << error;
    EXPECT_EQ(back->pixels, b.pixels) << w << "x" << h;
  }
}

TEST(PictureImage, BufferSizeInSinglePrecision) {
  // Last column 28 means 29 pixels, so 4 bytes per plane slice; last row 9 means 10 rows. 639 and
  // 479 are the largest values that get a buffer.
  EXPECT_EQ(pictureBufferElements(28, 9), 4u + 4 * 10 * 4);
  EXPECT_EQ(pictureBufferElements(0, 0), 8u);
  EXPECT_EQ(pictureBufferElements(639, 479), 4u + 4 * 480 * 80);
  EXPECT_EQ(pictureBufferElements(640, 0), std::nullopt);
  EXPECT_EQ(pictureBufferElements(0, 480), std::nullopt);
  EXPECT_EQ(pictureBufferElements(-1, 3), std::nullopt);
}

TEST(PictureImage, LengthWordBeyondTheBufferCopiesOnlyWhatFits) {
  std::vector<uint8_t> file = encodePictureImage(pattern(5, 2));
  file.resize(file.size() + 60000, 0xAB);
  // The length word is stored low byte first. A 5 x 2 block needs 4 + 4 * 2 * 1 = 12 bytes, so the
  // rest of the 65535 must be left behind without harming the pixels.
  file[5] = 0xFF, file[6] = 0xFF;  // 65535 bytes announced, all present
  file.resize(7 + 65535, 0xAB);
  std::string error;
  const std::optional<Block> b = decodePictureImage(file, 4, 1, error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->pixels, pattern(5, 2).pixels);
}

TEST(PictureImage, DamagedImagesAreRefused) {
  const std::vector<uint8_t> good = encodePictureImage(pattern(5, 2));
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    // Last column and row again: 3 allows only 4 pixels across, too few for the block of 5, and 0
    // allows a single row.
    float w, h;
    const char* error;
  } cases[] = {
      {"no header", {0xFD, 0, 0}, 4, 1, "shorter than its 7-byte header"},
      {"short of its length word", std::vector<uint8_t>(good.begin(), good.end() - 1), 4, 1, "shorter than its length word"},
      {"block wider than the size file", good, 3, 1, "block of 5 x 2 pixels"},
      {"block higher than the size file", good, 4, 0, "block of 5 x 2 pixels"},
      {"empty block", {0xFD, 0, 0, 0, 0, 0, 0}, 4, 1, "block of 0 x 0 pixels"},
      {"absurd size", good, 5000, 1, "beyond the 640 x 480 screen"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(decodePictureImage(c.file, c.w, c.h, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

struct Picture : ::testing::Test {
  DataRoot root;
  Pc pc;
  // Declared after pc because it is built on it; members are constructed in the order of
  // declaration.
  TestHost host{pc};
  Picture() {
    pc.files.root = root.path();
    pc.setMode(DisplayMode::High640x480);
  }
  // Writing the same name again replaces both files.
  void picture(std::string_view name, const Block& b) {
    root.write(std::string(name) + ".FS9", encodePictureSize(b.width, b.height));
    root.write(std::string(name) + ".BS9", encodePictureImage(b));
  }
  int at(int x, int y) const { return pc.video.pages[0][static_cast<std::size_t>(y) * 640 + x]; }
  // Pixels drawn in colour 0 are not counted, so a test that expects an exact area must keep 0 out
  // of its block.
  long lit() const {
    long n = 0;
    for (uint8_t c : pc.video.pages[0]) n += c != 0;
    return n;
  }
  // Counts every bell since the fixture was set up, so later checks in a test expect a running
  // total.
  int bells() const {
    int n = 0;
    for (const Tone& t : host.tones) n += t.bell;
    return n;
  }
};

TEST_F(Picture, FitsExactlyAtTheRightEdgeAndBeepsOnePixelFurther) {
  Block band = pattern(29, 10);
  for (uint8_t& c : band.pixels) c |= 1;  // no colour 0, so every drawn pixel shows
  picture("PICS\\FARBVERL", band);
  // 611 + 29 - 1 = 639, the last column of the screen; starting at 612 would need column 640.
  drawPicture(pc, 611, 235, "PICS\\FARBVERL");
  EXPECT_EQ(bells(), 0);
  EXPECT_EQ(lit(), 29 * 10);
  EXPECT_EQ(at(611, 235), band.pixels[0]);
  EXPECT_EQ(at(639, 244), band.pixels.back());
  drawPicture(pc, 612, 235, "PICS\\FARBVERL");
  EXPECT_EQ(bells(), 1) << "one beep";
  EXPECT_EQ(lit(), 29 * 10) << "and nothing drawn";
  // The slot is free again even when the picture was refused.
  EXPECT_FALSE(pc.files.isOpen(1));
}

TEST_F(Picture, ReplacesEveryPixelColourZeroIncluded) {
  pc.filledBox(100, 100, 120, 120, 9);
  Block b = pattern(6, 3);
  b.pixels.assign(b.pixels.size(), 0);
  b.pixels[0] = 5;
  picture("PICS\\P", b);
  // The block covers columns 101 to 106 and rows 101 to 103. Inside it colour 0 replaces the 9;
  // just outside, at 107 and at 100, the 9 stays.
  drawPicture(pc, 101, 101, "pics\\p");  // any letter case
  EXPECT_EQ(at(101, 101), 5);
  EXPECT_EQ(at(102, 101), 0);
  EXPECT_EQ(at(106, 103), 0);
  EXPECT_EQ(at(107, 103), 9);
  EXPECT_EQ(at(100, 100), 9);
}

TEST_F(Picture, EmptyNameDoesNothing) {
  // Reading files costs virtual time, so an unchanged clock shows that none was read.
  const int64_t before = pc.now;
  drawPicture(pc, 0, 0, "");
  EXPECT_EQ(pc.now, before) << "no file read";
  EXPECT_EQ(bells(), 0);
  EXPECT_EQ(lit(), 0);
}

TEST_F(Picture, SamePictureTwiceReadsItsFilesTwice) {
  picture("PICS\\TAG", pattern(4, 4, 1));
  drawPicture(pc, 10, 10, "PICS\\TAG");
  const int first = at(10, 10);
  // New contents under the same name: first pixel 1 with seed 1, then 2 with seed 2. A picture
  // kept from the first call would show 1 again.
  picture("PICS\\TAG", pattern(4, 4, 2));
  drawPicture(pc, 10, 10, "PICS\\TAG");
  EXPECT_EQ(first, pattern(4, 4, 1).pixels[0]);
  EXPECT_EQ(at(10, 10), pattern(4, 4, 2).pixels[0]);
  EXPECT_NE(first, at(10, 10));
}

// A size larger than the screen is a picture that cannot fit: one beep, nothing drawn, and the
// caller goes on. Its image file is opened but not decoded, so even a damaged one stops nothing.
TEST_F(Picture, ASizeBeyondTheScreenBeepsOnceAndDrawsNothing) {
  const std::vector<uint8_t> damaged{0xFD, 1, 2};
  const struct {
    // 640 as the last column means 641 pixels, one too many even at x = 0; 639.5 is already too
    // much. Blanks around the numbers are accepted.
    const char* size;
    std::vector<uint8_t> bs9;
  } cases[] = {
      {"640,1", encodePictureImage(pattern(5, 2))},
      {" 4 , 100000 ", damaged},
      {"639.5,479", damaged},
      {"100000,100000", damaged},
  };
  int expectedBells = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    root.write("PICS\\BIG.FS9", c.size);
    root.write("PICS\\BIG.BS9", c.bs9);
    const int64_t before = pc.now;
    EXPECT_NO_THROW(drawPicture(pc, 0, 0, "PICS\\BIG"));
    EXPECT_EQ(bells(), ++expectedBells) << "one beep";
    EXPECT_EQ(lit(), 0) << "nothing drawn";
    EXPECT_FALSE(pc.files.isOpen(1));
    EXPECT_GT(pc.now, before);
  }
}

TEST_F(Picture, BadFilesStopNamingTheFile) {
  const std::vector<uint8_t> image = encodePictureImage(pattern(5, 2));
  // An absent size or image leaves that file unwritten. The case "640,1" without an image must
  // fail, not beep, because the image file is opened before the size is judged. "6,1" shows that a
  // block smaller than the stated size is refused as well.
  struct Case {
    const char* name;
    std::optional<std::string> size;
    std::optional<std::vector<uint8_t>> bs9;
    const char* cause;
  } cases[] = {
      {"no size file", std::nullopt, image, "PICS\\X.FS9: file not found"},
      {"no image file", "4\r\n1\r\n", std::nullopt, "PICS\\X.BS9: file not found"},
      {"one size number", "4\r\n", image, "PICS\\X.FS9: ends inside the picture size"},
      {"size not a number", "4,zwei", image, "PICS\\X.FS9: the picture size \"zwei\" is not a number"},
      {"negative", "-2,1", image, "PICS\\X.FS9: size -2, 1 is not a picture's size"},
      {"too wide, no image file", "640,1", std::nullopt, "PICS\\X.BS9: file not found"},
      {"image header cut", "4,1", std::vector<uint8_t>{0xFD, 0}, "PICS\\X.BS9: shorter than its 7-byte header"},
      {"image short of length", "4,1", std::vector<uint8_t>(image.begin(), image.end() - 3),
       "PICS\\X.BS9: shorter than its length word"},
      {"size file disagrees", "6,1", image, "PICS\\X.BS9: block of 5 x 2 pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so no file written for an earlier one can hide a missing
    // file.
    DataRoot fresh;
    pc.files.root = fresh.path();
    if (c.size) fresh.write("PICS\\X.FS9", *c.size);
    if (c.bs9) fresh.write("PICS\\X.BS9", *c.bs9);
    try {
      drawPicture(pc, 0, 0, "PICS\\X");
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& f) {
      EXPECT_NE(f.cause.find(c.cause), std::string::npos) << f.cause;
    }
    // Opening an occupied slot is itself a failure, so a slot still held after the throw would
    // give the next case the wrong cause.
    pc.files.closeAll();
  }
  // A bad file stops with a failure; the bell is kept for pictures that do not fit.
  EXPECT_EQ(bells(), 0);
}

}  // namespace
}  // namespace kliv
