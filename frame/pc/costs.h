// What each service of the emulated PC costs in virtual time. The whole program is paced by
// these figures, like a real PC of one fixed speed: the calibration loop measures the same
// delayCount on every host, and every animation paced by passes takes the same time everywhere.
#pragma once

#include <cstdint>

namespace kliv {

struct Costs {
  // Nanoseconds of virtual time.
  int64_t serviceCall = 120'000;   // fixed part of every drawing or text service
  int64_t pixel = 3'000;           // each pixel a line, box, arc or block writes
  int64_t fillPixel = 25;          // each pixel a flood fill or viewport fill writes
  int64_t textCell = 40'000;       // each character cell printed
  int64_t pixelRead = 20'000;      // one point query: cheap, so a wall contact costs no pace
  int64_t paletteWrite = 400'000;  // index + three data bytes to the colour registers
  int64_t keyPoll = 200'000;       // readKey: as long as a calibration pass, so that a wait
                                   // of delayCount polls lasts about a second
  int64_t scanRead = 20'000;       // readScanCode
  int64_t portRead = 40'000;       // game port and joystick queries
  int64_t clockRead = 150'000;     // timeText, timeOfDay
  int64_t loopStep = 50'000;       // the counting step of the delay calibration
  int64_t delayPass = 200'000;     // one idle pass of calibratedDelay: a calibration pass
  int64_t fieldRead = 100'000;     // one field of a data file
  int64_t fileOpen = 2'000'000;    // opening a file

  // The pace of play: the floor on the length of a game-loop pass. A pass that drew lasts at
  // least 1/64 s, about one display frame, so that accelerations of a fifth of a pixel per pass
  // give a gentle flight; a pass that drew nothing lasts a tenth of that, which with the 0.09 the
  // redraw step gives back keeps the time bar shrinking at one speed in flight and at rest.
  int64_t passFloor = 15'625'000;
  int64_t idlePassFloor = 1'562'500;

  // The table scaled by 1/speed: speed 2 runs every loop and the pace of play twice as fast (a
  // player's option of ours, docs/departures.md). Speeds outside kSlowestSpeed..kFastestSpeed
  // are taken as the nearer end, so that no cost times any count the services charge can
  // overflow the clock.
  Costs scaled(double speed) const;
};

// The speeds the options and the settings file accept: at a hundredth the largest cost, a pass's
// floor, is 1.6 s and a full-screen fill 0.8 s, far from the clock's limits; beyond a thousand
// the costs round to a nanosecond and the game is no faster.
constexpr double kSlowestSpeed = 0.01;
constexpr double kFastestSpeed = 1000;

}  // namespace kliv
