// The window's arithmetic, free of SDL: where the picture goes in the window, how big a new
// window is, the geometry a started program inherits, and the joystick's axis counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kliv {

// The environment variable that hands our window's place to a program we start.
constexpr const char* kWindowGeometryVariable = "KLIV_WINDOW_GEOMETRY";

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
  bool operator==(const WindowGeometry&) const = default;
};

// "x,y,w,h,f" with f 0 or 1.
std::string formatGeometry(const WindowGeometry& g);
// nullopt unless the text is exactly that form with a size of 1..16384 on each side.
std::optional<WindowGeometry> parseGeometry(std::string_view text);

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of the given aspect (width / height) centred in an area of that size.
PixelRect letterbox(int areaWidth, int areaHeight, double aspect);

// A presented frame is its picture plus a border of the same width in frame pixels on every side.
// The picture is shown at 4:3 whatever its pixel size (640 x 350 and the text mode stretched, as
// their monitors showed them); this is the aspect of the whole frame then.
double frameAspect(int frameWidth, int frameHeight, int border);

// The border we give a picture of that many lines: a constant share of the screen height.
int borderForLines(int lines);

// The size of a new window: the largest whole multiple of the 640 x 480 picture with its border
// that fits into nine tenths of the usable desktop, and at least one.
PixelRect initialWindowSize(int desktopWidth, int desktopHeight);

// A host axis position (-32768..32767) as a game-port count: 1..200 linearly, centre 100.
int axisCount(int position);

}  // namespace kliv
