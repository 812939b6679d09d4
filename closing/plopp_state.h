// The program object of plopp: its own program-wide values and the emulated PC it runs on. Both
// are plain values, so a copy snapshots the closing sequence at any point.
#pragma once

#include <vector>

#include "frame/pc/pc.h"

namespace kliv {

struct Star {
  float x = 0, y = 0;  // y = -10 once the star has left the sky
};

struct Spark {
  float x = 0, y = 0;
  float v = 0;  // pixels per frame, to the right
};

// The stars are the random ones, then the shrunken bubble.
constexpr int kRandomStars = 21;
constexpr int kBubbleStar = 21;
constexpr int kStarCount = 22;
constexpr int kSparkCount = 11;

// The night sequence: double buffering over the two pages, the bubble and the landscape fade.
struct NightValues {
  int page = 0;                // the page toggle: the page the next flip draws on
  float cx = 320, cy = 240;    // bubble centre
  float s = 2;                 // bubble size; its radius is 10 s
  float asp = 0.76f, asp2 = 0.76f;  // the bubble's wobbling aspect and that of its shimmer ring
  float ph = 0;                // wobble phase
  float k = 0;                 // fade factor of the landscape colours, 1 = full
  float dy = 0;                // how far the sun has sunk
  bool done = false;           // the bubble has gone (sunset), the bubble's star has burst (stars)
  bool any = false;            // falling stars: some star of this cycle is still in the sky
  int j = 0;                   // falling stars: the star of this pass
};

// The closing screen: the fade factor and this frame's and the previous frame's bubble shapes.
struct ClosingValues {
  float k = 0;                   // fade factor 0..1
  float r = 10, dx = 0, asp = 1;  // this frame
  float pr = 10, pdx = 0, pasp = 1;  // the previous frame, to erase it
  float ph = 0, w = 0;           // phases of size and sway, and of the aspect wobble
};

struct PloppState {
  // Measured by the first calibratedDelay of the run, as kliv measures its own.
  float delayCount = 0;
  std::vector<Star> stars;    // the night sequence's; released when the closing screen starts
  std::vector<Spark> sparks;  // the closing screen's; released before its fade-out
  NightValues night;
  ClosingValues closing;
};

struct Plopp {
  PloppState state;
  Pc pc;
};

}  // namespace kliv
