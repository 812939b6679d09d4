// The level file's format, written once for the loader and the level compiler: the header's
// fields in file order with the divisor the loader applies, and the record kinds with the shape
// of the fields after the kind. A level file is fields (the field syntax of the data files): the
// fifteen header numbers, then records, each a kind text and its fields.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "frame/program/game_state.h"

namespace kliv::level_format {

// How the loader stores a header value beyond dividing it.
enum class HeaderRule {
  Plain,      // the value over the divisor
  Magnitude,  // its magnitude: a negative size is the same size
  TimeLimit,  // a limit above 0 also sets the time flag; 0 or less is no limit
};

struct HeaderField {
  const char* name;  // in the source form
  float divisor;     // the file stores hundredths of the loader's value where this is 100
  float GameState::*target;
  HeaderRule rule = HeaderRule::Plain;
};

inline constexpr std::array<HeaderField, 15> kHeader = {{
    {"steering", 100, &GameState::steeringAcceleration},
    {"vertical_force", 100, &GameState::verticalForce},
    {"horizontal_friction", 100, &GameState::horizontalFriction},
    {"horizontal_drift", 100, &GameState::horizontalDrift},
    {"size", 100, &GameState::sizeFactor, HeaderRule::Magnitude},
    {"start_x", 1, &GameState::bubbleX},
    {"start_y", 1, &GameState::bubbleY},
    {"exit_x", 1, &GameState::exitX},
    {"exit_y", 1, &GameState::exitY},
    {"time_limit", 1, &GameState::timeLeft, HeaderRule::TimeLimit},
    // The vertical velocity comes first, as the file stores them.
    {"velocity_y", 100, &GameState::vy},
    {"velocity_x", 100, &GameState::vx},
    {"brake", 100, &GameState::brakeStrength},
    {"rebound", 100, &GameState::reboundFactor},
    {"vertical_friction", 100, &GameState::verticalFriction},
}};

// The kinds the loader draws; any other kind text is skipped, only its own field read.
enum class RecordKind { Lin, Box, Fld, Pol, Eop, Fil, Cir, Txt, Pic };

struct RecordShape {
  RecordKind kind;
  const char* name;    // the kind text as stored
  const char* fields;  // one letter per field after the kind, in file order: 'n' number, 't' text
};

inline constexpr std::array<RecordShape, 9> kRecords = {{
    {RecordKind::Lin, "LIN", "nnnnn"},    // x1, y1, x2, y2, colour
    {RecordKind::Box, "BOX", "nnnnn"},    // the same; a box of one point sets the special number
    {RecordKind::Fld, "FLD", "nnnnn"},    // the same, filled
    {RecordKind::Pol, "POL", "nn"},       // the next corner
    {RecordKind::Eop, "EOP", ""},         // back to the LIN record's first point
    {RecordKind::Fil, "FIL", "nnnn"},     // x, y, paint colour, border colour
    {RecordKind::Cir, "CIR", "nnnnnnn"},  // x, y, radius, colour, start, end, aspect
    {RecordKind::Txt, "TXT", "nntn"},     // row, column, text, colour
    {RecordKind::Pic, "PIC", "nnt"},      // x, y, picture name
}};

// The most fields a record has after its kind, and the most of them that are numbers.
inline constexpr std::size_t kMostFields = 7;

// The shape of a kind text the loader knows; nullptr for any other.
constexpr const RecordShape* recordShape(std::string_view kindText) {
  for (const RecordShape& r : kRecords)
    if (kindText == r.name) return &r;
  return nullptr;
}

}  // namespace kliv::level_format
