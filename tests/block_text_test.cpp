// A saved block keeps the text of the grid cells it covers, so a prompt saved and put back reads
// the same to a script as it looks to a player.
#include <gtest/gtest.h>

#include "frame/pc/pc.h"
#include "frame/pc/text.h"

namespace kliv {
namespace {

TEST(BlockText, PuttingABlockBackRestoresTheTextOfItsWholeCells) {
  Pc pc;
  pc.setMode(DisplayMode::High640x480);
  const Block before = pc.getBlock(232, 192, 407, 207);  // row 13, columns 30..51
  pc.setCursor(13, 30);
  pc.printText("BEREITMACHEN...", false);
  pc.putBlock(232, 192, before, draw::PutAction::Xor);
  EXPECT_TRUE(text::shadowContains(pc.video, "BEREITMACHEN...")) << "a background combined in keeps the text";
  const Block with = pc.getBlock(232, 192, 407, 207);

  pc.putBlock(232, 192, before, draw::PutAction::Replace);
  EXPECT_FALSE(text::shadowContains(pc.video, "BEREITMACHEN...")) << "the text is gone with its pixels";
  pc.putBlock(232, 192, with, draw::PutAction::Replace);
  EXPECT_TRUE(text::shadowContains(pc.video, "BEREITMACHEN...")) << "and back with them";

  pc.putBlock(236, 192, with, draw::PutAction::Replace);
  EXPECT_FALSE(text::shadowContains(pc.video, "BEREITMACHEN...")) << "off the grid the cells say nothing";
}

}  // namespace
}  // namespace kliv
