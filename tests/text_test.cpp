// The text grid: wrapping, line breaks, scrolling inside the text viewport, opaque cells in the
// graphics modes, number fields and the shadow text.
#include <gtest/gtest.h>

#include <string>

#include "frame/pc/draw.h"
#include "frame/pc/glyphs.h"
#include "frame/pc/pc.h"
#include "frame/pc/text.h"
#include "frame/pc/video.h"

namespace kliv {
namespace {

// Prints through the text functions into a Video and checks what is left behind: the cursor, the
// shadow rows and, depending on the mode, pixels or attribute cells. A mode is set first, since it
// decides rows and cell height; colour, cursor or viewport follow, then the printing. The last
// test takes the same path through Pc and examines its video member. Rows and columns count from
// 1, while pixels, cells and string positions count from 0.
struct Cursor {
  int row, col;
  bool operator==(const Cursor&) const = default;
};

Cursor cursorOf(const Video& v) { return {v.cursorRow, v.cursorCol}; }

TEST(PrintText, CursorAfterWrapsAndLineBreaks) {
  struct Case {
    const char* name;
    int length;
    bool lineBreak;
    Cursor after;
  };
  // A filled row leaves its wrap pending: 80 characters and a break end on row 2, not row 3,
  // because wrap and break together make one step down. With 81 the last character already stands
  // on row 2, so the break leads to row 3.
  const Case cases[] = {
      {"short text", 5, false, {1, 6}},
      {"short text with break", 5, true, {2, 1}},
      {"row filled, then break", 80, true, {2, 1}},
      {"one past the row", 81, false, {2, 2}},
      {"one past the row, break", 81, true, {3, 1}},
      {"two rows filled, break", 160, true, {3, 1}},
      {"empty text, break", 0, true, {2, 1}},
  };
  for (const DisplayMode mode : {DisplayMode::Text80x25, DisplayMode::High640x480}) {
    for (const Case& c : cases) {
      Video v;
      draw::setMode(v, mode);
      text::printText(v, std::string(c.length, 'x'), c.lineBreak);
      EXPECT_EQ(cursorOf(v), c.after) << c.name;
    }
  }
}

TEST(PrintText, FilledRowThenMoreTextContinuesOnTheNextRow) {
  Video v;
  draw::setMode(v, DisplayMode::High640x480);
  text::printText(v, std::string(80, 'a'), false);
  text::printText(v, "bc", false);
  EXPECT_EQ(text::shadowRow(v, 1), std::string(80, 'a'));
  EXPECT_EQ(text::shadowRow(v, 2).substr(0, 3), "bc ");
}

// The text mode of start-up: rows 1..4 hold a title and stay; printing scrolls rows 5..25.
class TextViewport : public ::testing::TestWithParam<DisplayMode> {
 protected:
  // The titles go in before the viewport is set and without line breaks, so nothing scrolls while
  // rows 1 to 4 are filled.
  void SetUp() override {
    draw::setMode(v, GetParam());
    for (int row = 1; row <= 4; ++row) {
      text::setCursor(v, row, 1);
      text::printText(v, "title " + std::to_string(row), false);
    }
    text::setTextViewport(v, 5, v.rows);
  }
  Video v;
};

TEST_P(TextViewport, ScrollingMovesOnlyTheViewportRows) {
  const int lines = v.rows - 5 + 1;  // exactly fills the viewport
  // With 25 rows, lines is 21 and the numbers 0 to 22 are printed. A break on the last row scrolls
  // the viewport, so 3 to 22 remain in rows 5 to 24 and row 25 is empty.
  for (int i = 0; i < lines + 2; ++i) text::printText(v, "line " + std::to_string(i), true);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(text::shadowRow(v, row).substr(0, 7), "title " + std::to_string(row));
  // Two lines went out at the top of the viewport; the last row is blank for the cursor.
  EXPECT_EQ(text::shadowRow(v, 5).substr(0, 7), "line 3 ");
  EXPECT_EQ(text::shadowRow(v, v.rows - 1).substr(0, 8), "line " + std::to_string(lines + 1) + " ");
  EXPECT_EQ(text::shadowRow(v, v.rows), std::string(80, ' '));
  EXPECT_EQ(cursorOf(v), (Cursor{v.rows, 1}));
  EXPECT_FALSE(text::shadowContains(v, "line 2 "));
}

TEST_P(TextViewport, ClearingBlanksOnlyItsRowsAndHomesToItsFirstRow) {
  text::setCursor(v, 10, 1);
  text::printText(v, "middle", false);
  text::clearTextViewport(v);
  EXPECT_FALSE(text::shadowContains(v, "middle"));
  EXPECT_TRUE(text::shadowContains(v, "title 4"));
  EXPECT_EQ(cursorOf(v), (Cursor{5, 1}));
}

INSTANTIATE_TEST_SUITE_P(Modes, TextViewport,
                         ::testing::Values(DisplayMode::Text80x25, DisplayMode::High640x480,
                                           DisplayMode::Paged640x350));

TEST(TextViewport, ScrollingInGraphicsMovesThePixels) {
  Video v;
  draw::setMode(v, DisplayMode::High640x480);
  text::setTextViewport(v, 2, 3);
  text::printText(v, "\xDB", true);  // full block in row 2, column 1
  draw::pset(v, 100, 0, 9);          // row 1, outside the viewport
  text::printText(v, "x", true);
  text::printText(v, "y", true);     // scrolls: the block leaves row 2
  EXPECT_EQ(draw::point(v, 3, 16 + 8), 0);
  EXPECT_EQ(draw::point(v, 100, 0), 9);
  EXPECT_EQ(text::shadowRow(v, 2)[0], 'y');
  EXPECT_EQ(text::shadowRow(v, 3)[0], ' ');
}

TEST(GraphicsText, CellsAreOpaqueOverAPicture) {
  struct Case {
    DisplayMode mode;
    int cellHeight;
    const uint8_t* glyphA;
  };
  // 0x41 is "A".
  const Case cases[] = {{DisplayMode::High640x480, 16, kGlyphs8x16[0x41]},
                        {DisplayMode::Paged640x350, 14, kGlyphs8x14[0x41]}};
  for (const Case& c : cases) {
    Video v;
    draw::setMode(v, c.mode);
    draw::line(v, 0, 0, 639, 100, 4, LineKind::FilledBox);  // the picture
    text::setTextColour(v, 14);
    text::setCursor(v, 2, 3);
    EXPECT_EQ(text::printText(v, "A", false), 1);
    // Column 3 starts at pixel (3 - 1) * 8 = 16, and row 2 one cell height down.
    const int x0 = 16, y0 = c.cellHeight;
    int glyphPixels = 0;
    for (int y = 0; y < c.cellHeight; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool set = c.glyphA[y] & (0x80 >> x);
        glyphPixels += set;
        ASSERT_EQ(draw::point(v, x0 + x, y0 + y), set ? 14 : 0) << x << "," << y;
      }
    // Without this an empty glyph table would pass, since the whole cell would match the
    // background.
    EXPECT_GT(glyphPixels, 10);
    EXPECT_EQ(draw::point(v, x0 + 8, y0), 4);  // the next cell keeps the picture
    EXPECT_EQ(draw::point(v, x0 - 1, y0), 4);
    EXPECT_EQ(text::shadowRow(v, 2).substr(0, 4), "  A ");
  }
}

TEST(GraphicsText, PagedModeWritesTheDrawingPageAndReadsTheShownOne) {
  Video v;
  draw::setMode(v, DisplayMode::Paged640x350);
  // Draws on page 1 while page 0 is shown; the later call shows page 1, where the text has been
  // waiting.
  draw::setPages(v, 1, 0);
  text::printText(v, "hidden", false);
  EXPECT_FALSE(text::shadowContains(v, "hidden"));
  draw::setPages(v, 1, 1);
  EXPECT_TRUE(text::shadowContains(v, "hidden"));
  EXPECT_EQ(v.pages[0], std::vector<uint8_t>(640 * 350, 0));
}

TEST(TextMode, CellsCarryColoursAndBlinkInTheAttribute) {
  Video v;
  draw::setMode(v, DisplayMode::Text80x25);
  // 25 is 16 + 9: the 16 becomes the blink bit 0x80, the 9 stays in the low four bits and
  // background 1 becomes 0x10, which gives 0x99.
  text::setTextColour(v, 25, 1);  // blinking light blue on blue
  text::printText(v, "K", false);
  text::setTextColour(v, 10);  // keeps the background
  text::printText(v, "L", false);
  EXPECT_EQ(v.cells[0], (TextCell{'K', 0x80 | 0x10 | 9}));
  EXPECT_EQ(v.cells[1], (TextCell{'L', 0x10 | 10}));
  EXPECT_EQ(text::shadowRow(v, 1).substr(0, 3), "KL ");
}

TEST(FormatNumber, RightAlignedInThePictureWidth) {
  struct Case {
    float value;
    const char* picture;
    const char* shown;
  };
  // Halves go to the even neighbour: 42.5 gives 42, 43.5 gives 44. A number wider than its picture
  // is written whole, as 1234 in three places, and a minus sign takes up a place.
  const Case cases[] = {
      {7, "#", "7"},       {7, "###", "  7"},  {42.5f, "###", " 42"}, {43.5f, "###", " 44"},
      {123, "###", "123"}, {1234, "###", "1234"}, {12, "#", "12"},    {-3, "###", " -3"},
  };
  for (const Case& c : cases) EXPECT_EQ(text::formatNumber(c.value, c.picture), c.shown) << c.value << c.picture;
}

TEST(FormatNumber, PrintNumberPutsTheFieldAtTheCursor) {
  Pc pc;
  pc.setMode(DisplayMode::High640x480);
  pc.setCursor(3, 10);
  pc.printNumber(5, "###", false);
  EXPECT_EQ(text::shadowRow(pc.video, 3).substr(9, 3), "  5");
  EXPECT_EQ(cursorOf(pc.video), (Cursor{3, 13}));
}

}  // namespace
}  // namespace kliv
