// The shipped title pictures must suit the places the intro draws them at: the menu bubble's
// collision scan samples the circle of radius 61 around (270, 80), where any colour but the free
// 0, 1 and 2 would burst the menu; the menu text begins at y = 150; and only the colours the
// intro fades in (1, 2, 3, 9, 11) appear with the fade.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "tools/picture_files.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

TEST(TitlePictures, LeaveTheBubblesScanFreeStayAboveTheMenuAndUseTheFadedColours) {
  struct Placement {
    const char* file;
    int x, y;
  };
  const Placement placements[] = {{"K_.png", 120, 40}, {"_IV.png", 350, 40}};
  const std::set<int> faded = {0, 1, 2, 3, 9, 11};
  for (const Placement& at : placements) {
    SCOPED_TRACE(at.file);
    const tools::IndexedImage image =
        tools::readPicturePng(fs::path(KLIV_SOURCE_DIR) / "content" / "pictures" / at.file);
    EXPECT_LT(at.y + image.height, 151) << "reaches into the menu";
    EXPECT_LE(at.x + image.width, 640);
    std::set<int> used;
    for (int py = 0; py < image.height; ++py) {
      for (int px = 0; px < image.width; ++px) {
        const int colour = image.pixels[static_cast<std::size_t>(py * image.width + px)];
        used.insert(colour);
        const double distance = std::hypot(at.x + px - 270.0, at.y + py - 80.0);
        if (distance <= 61.5) {
          EXPECT_LE(colour, 2) << "colour " << colour << " at " << px << "," << py;
        }
      }
    }
    for (int colour : used) EXPECT_TRUE(faded.count(colour)) << "colour " << colour << " does not fade in";
  }
}

}  // namespace
}  // namespace kliv
