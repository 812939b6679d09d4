// What a colour of the drawing is to the bubble in play. The collision scan, the level checker
// and the solver all read the drawing through this one table; a special's own colour rules (the
// crates, the mirror ball) are its own.
#pragma once

namespace kliv {

// Off the screen (-1) is deadly. The order is part of the solver's position hashes.
enum class ColourClass { Free, Wall, FragileWall, Goal, Deadly };

constexpr int kWallColour = 7, kFragileWallColour = 8, kGoalColour = 15;

constexpr ColourClass colourClass(int colour) {
  switch (colour) {
    case 0:
    case 1:
    case 2:
      return ColourClass::Free;
    case kWallColour:
      return ColourClass::Wall;
    case kFragileWallColour:
      return ColourClass::FragileWall;
    case kGoalColour:
      return ColourClass::Goal;
    default:
      return ColourClass::Deadly;
  }
}

constexpr bool isFreeColour(int colour) { return colourClass(colour) == ColourClass::Free; }

}  // namespace kliv
