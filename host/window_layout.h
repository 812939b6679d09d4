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
// that fits into the usable desktop with room for the window's decorations, and at least one.
PixelRect initialWindowSize(int desktopWidth, int desktopHeight);

// The size of a window of that many whole multiples of the 640 x 480 picture with its border.
PixelRect windowSizeForScale(int scale);

// The size a window opens at the first time: about four fifths of the usable desktop's height
// with the 640 x 480 frame's shape (picture at 4:3, border round it), narrowed to the desktop's
// width if need be; in the integer scaling the whole multiple of initialWindowSize instead.
PixelRect openingWindowSize(int desktopWidth, int desktopHeight, bool integerScaling);

// Where the integer scaling puts a frame of frameWidth x frameHeight pixels shown at the aspect
// in an output of that size: every line the same whole number of output lines (the largest that
// fits), the width following the aspect, centred. An output smaller than one multiple gets the
// plain letterbox.
PixelRect integerRect(int outWidth, int outHeight, int frameWidth, int frameHeight, double aspect);

// The whole factors by which the sharp scaling repeats a frame's pixels before the smooth step
// to the shown size: the smallest that reach it on each axis, so the smooth step only shrinks
// and every stroke keeps its width; at least 1, and small enough that the scaled frame stays
// within maxSide on each side.
struct Prescale {
  int x = 1, y = 1;
  bool operator==(const Prescale&) const = default;
};
Prescale sharpPrescale(int frameWidth, int frameHeight, int shownWidth, int shownHeight, int maxSide);

// A host axis position (-32768..32767) as a game-port count: 1..200 linearly, centre 100.
int axisCount(int position);

}  // namespace kliv
