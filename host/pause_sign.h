// The sign a host lays over the presented picture while the game stands paused. It is drawn into
// the frame only, never into screen memory: the game cannot see it, and the picture it leaves
// when the pause ends is the game's own.
#pragma once

namespace kliv {

struct Frame;

struct SignBox {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where the sign goes on a frame of that size: centred near the top of the picture, larger on
// larger frames, clipped to the frame (empty on a frame too small to hold it).
SignBox pauseSignBox(int frameWidth, int frameHeight);

// "PAUSE" in white on black inside a white outline, over whatever the frame shows there.
void drawPauseSign(Frame& frame);

}  // namespace kliv
