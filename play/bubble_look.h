// The bubble's look, the same wherever it is drawn: in play, on the status band, in the game-over
// scene, on the level page and in the closing sequence. Header-only, so that plopp shares it.
#pragma once

#include <optional>

#include "frame/pc/pc.h"

namespace kliv::bubble_look {

constexpr float kRadius = 10;  // at size factor 1
// The highlight: the arc from 1.7 to 3.1 radians, the upper left, at two thirds of the radius.
constexpr draw::ArcRange kHighlight{1.7f, 3.1f};
inline float highlightRadius(float radius) { return 2.0f * radius / 3.0f; }

// Outline and highlight; a null aspect is the display mode's own.
inline void draw(Pc& pc, float x, float y, float radius, std::optional<float> aspect, float outlineColour,
                 float highlightColour) {
  pc.circle(x, y, radius, outlineColour, std::nullopt, aspect);
  pc.circle(x, y, highlightRadius(radius), highlightColour, kHighlight, aspect);
}

// The life icons of the status band: small bubbles at 25-pixel steps, the last at lifeIconX.
constexpr float kLifeIconY = 428, kLifeIconRadius = 10, kLifeIconHighlightRadius = 7;
constexpr float kFirstLifeIconX = 525, kLifeIconStep = 25;
inline float lifeIconX(float lives) { return 500 + 25 * lives; }
inline void drawLifeIcon(Pc& pc, float x, float outlineColour, float highlightColour) {
  pc.circle(x, kLifeIconY, kLifeIconRadius, outlineColour);
  pc.circle(x, kLifeIconY, kLifeIconHighlightRadius, highlightColour, kHighlight);
}

}  // namespace kliv::bubble_look
