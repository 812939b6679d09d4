// The colours of play at full brightness, for the colour registers 1 to 16 in the order they are
// written; 16 is the screen border, which fades with the playfield. Register 0 stays black.
#pragma once

#include <array>

namespace kliv {

struct GamePaletteEntry {
  float index, red, green, blue;
};

inline constexpr std::array<GamePaletteEntry, 16> kGamePalette{{
    {1, 7, 20, 63},    // bubble outline
    {2, 15, 40, 63},   // bubble highlight
    {3, 0, 35, 0},     //
    {4, 42, 0, 0},     // time bar eaten away
    {5, 35, 35, 35},   //
    {6, 40, 30, 10},   //
    {7, 55, 55, 58},   // wall
    {8, 50, 35, 23},   // fragile wall
    {9, 21, 21, 63},   //
    {10, 21, 63, 21},  //
    {11, 21, 63, 63},  //
    {12, 63, 21, 21},  //
    {13, 63, 21, 63},  //
    {14, 63, 63, 21},  //
    {15, 63, 0, 63},   // exit
    {16, 63, 10, 0},   // border
}};

}  // namespace kliv
