// The program-wide variables of kliv. All numbers are single-precision, as the game computes
// with them; a value used as an index, colour or count is rounded where it is used.
// Grouped by lifetime: the program run, a game, a level attempt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/pc/video.h"

namespace kliv {

// Input modes: what steers the bubble (inputMode holds one of them).
constexpr float kKeyboard = 1, kJoystick = 2, kReplay = 3;

struct GameState {
  // ---- program run (reset only by the full restart) ----
  float delayCount = 0;           // idle passes per clock second, measured at start-up
  std::string dataDir = "DAT\\";  // prefix of the code file and the level files
  float lastLevel = 0;            // levels are 0..lastLevel
  std::vector<std::string> levelCodes;  // access codes (cp437), index 0..lastLevel
  // The platform's, not the game's: the level in play was chosen in the cheat mode (or came from
  // one that was), so its completions keep no progress (docs/departures.md).
  bool levelChosenByCheat = false;
  float inputMode = kKeyboard;
  float savedInputMode = 0;  // > 0 exactly while a recorded solution is replayed
  float cheatMode = 0;
  std::string cheatWindow;  // the last seven characters typed in the menu
  float collisionsOff = 0;
  // Joystick calibration.
  float joyLeftX = 0, joyRightX = 0, joyUpY = 0, joyDownY = 0;
  float portAtRelease = 0, portBeforePress = 0;
  // Keypad indicator of a replay: the code highlighted last, kept from one replay to the next,
  // and the colour of the cell being filled.
  float shownKeyCode = 0;
  float cellColour = 0;
  // Position and direction tables of the level specials: cleared by the full level start only,
  // so a restart after a burst finds them as the last attempt left them.
  std::array<float, 6> positionTable{};
  std::array<float, 6> directionTable{};
  // The specials' flag table: never cleared by a level start (switch plates keep their states
  // across attempts unless their own set-up says otherwise).
  std::array<int16_t, 11> flagTable{};
  // Time left as the previous pass left it; the specials compare it to spot a bubble at rest.
  // No level start resets it.
  float savedTimeLeft = 0;

  // ---- game ----
  float currentLevel = 0;
  float gameStartLevel = 0;
  float lives = 0;

  // ---- level (set by the level loader) ----
  float specialNumber = 0;
  float firstPass = 0;      // first-pass flag of the level specials
  Block blockImage;         // the pushable blocks' cell picture, taken at their set-up
  float busyPhase = 0;      // the busy indicator's phase while a level file loads
  std::string levelText;    // "005": names the level's files
  float steeringAcceleration = 0;
  float verticalForce = 0;
  float horizontalFriction = 0;
  float horizontalDrift = 0;
  float verticalFriction = 0;
  float brakeStrength = 0;
  float reboundFactor = 0;
  float exitX = 0, exitY = 0;
  float timeFlag = 0, timeLeft = 0;

  // ---- bubble (a level attempt) ----
  float bubbleX = 0, bubbleY = 0;  // bubble centre
  float vx = 0, vy = 0;            // velocity
  float sizeFactor = 0;
  float drawnSizeFactor = 0;
  float bubbleRadius = 0;
  float lastDrawnX = 0, lastDrawnY = 0;  // last drawn position
  float drawnVx = 0, drawnVy = 0;        // drawn velocity
  float aspect = 1;
  float wobblePhase = 0;
  float verticalFlag = 0, horizontalFlag = 0;  // rebound flags
  float contactColour = 0;
  float dirX = 0, dirY = 0;  // direction indicator vector, kept for erasing it next pass
  float steeringCode = 0;    // the scan code that steered the latest pass (traces, recorder)

  // ---- level start ----
  float introFlag = 0;       // 1 from the full entry until the level intro page has shown
  float exitAppearFlag = 0;  // 1 between the status band and the exit coming into view
  float facePhase = 0, faceAngle = 0;  // the intro page's face being drawn
};

// A level with an access code: an empty code or one beginning with "*" marks a level that the
// front end never offers as the place to continue.
inline bool hasAccessCode(const GameState& g, int level) {
  if (level < 0 || static_cast<std::size_t>(level) >= g.levelCodes.size()) return false;
  const std::string& code = g.levelCodes[static_cast<std::size_t>(level)];
  return !code.empty() && code[0] != '*';
}

}  // namespace kliv
