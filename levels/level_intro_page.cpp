#include "levels/level_intro_page.h"

#include <string>

#include "frame/pc/numbers.h"
#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "play/bubble_look.h"

namespace kliv {
namespace {

constexpr float kFaceX = 550, kFaceY = 247;
constexpr float kTextColour = 15;

// Five lines from dark red to yellow and back, the look of every band of the game.
void band(Pc& pc, float top) {
  constexpr float colours[] = {4, 12, 14, 12, 4};
  for (int i = 0; i < 5; ++i) pc.line(0, top + static_cast<float>(i), 639, top + static_cast<float>(i), colours[i]);
}

// One point of a circle: an arc that starts and ends at the same angle.
void plotOnCircle(Pc& pc, float cx, float cy, float r, float angle, float colour, float aspect = 1) {
  pc.circle(cx, cy, r, colour, draw::ArcRange{angle, angle}, aspect);
}

const std::string& accessCode(const GameState& g) {
  const int level = roundToInt(g.currentLevel);
  if (level < 0 || static_cast<std::size_t>(level) >= g.levelCodes.size())
    fail("no access code for level " + std::to_string(level));
  return g.levelCodes[static_cast<std::size_t>(level)];
}

// One poll's worth of the face: the smile replaces the highlight, then two eyes and the nose.
void faceStep(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  float& t = g.faceAngle;
  switch (roundToInt(g.facePhase)) {
    case 1:
      plotOnCircle(pc, kFaceX, kFaceY, 20, t * 2 / 3 + bubble_look::kHighlight.start, 0);
      t = t + 0.05f;
      plotOnCircle(pc, kFaceX, kFaceY, 20, bubble_look::kHighlight.end + t, 12);
      if (t >= 2.7f) {
        t = 0;
        g.facePhase = 2;
      }
      break;
    case 2:
    case 3:
      plotOnCircle(pc, g.facePhase == 2 ? 540.0f : 560.0f, 235, 4, t, 11);
      t = t + 0.1f;
      if (t > 6.28f) {
        t = 0;
        g.facePhase = g.facePhase + 1;
      }
      break;
    case 4:
      plotOnCircle(pc, kFaceX, 250, 8, t, 10, 1.4f);
      t = t + 0.1f;
      if (t > 6.28f) {
        t = 0;
        g.facePhase = 5;
      }
      break;
    default:
      break;  // 5: the face is done; 6: no face on a game's first level
  }
}

bool keepWaiting(Program& p) {
  const GameState& g = p.state;
  Pc& pc = p.pc;
  if (!pc.readKey().empty()) return false;
  if (g.inputMode == kJoystick && pc.buttonDown()) return false;
  return g.savedInputMode == 0;
}

}  // namespace

void levelIntroPage(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  pc.filledBox(0, 210, 639, 279, 0);
  band(pc, 210);
  band(pc, 280);
  pc.setCursor(15, 1);
  pc.setTextColour(kTextColour);
  pc.printText("       L E V E L : ", false);
  pc.printNumber(g.currentLevel, "###", true);
  pc.printText("         K O D E : ", false);
  const std::string& code = accessCode(g);
  if (code.empty())
    pc.printText("KEIN KODE!", true);
  else
    pc.printText("'" + code + "'", false);
  pc.circle(kFaceX, kFaceY, 30, 9);
  pc.circle(kFaceX, kFaceY, 20, 11, bubble_look::kHighlight);
  for (float green = 0; green <= 63; green = green + 0.05f) pc.setPaletteEntry(kTextColour, 0, green, 0);
  pc.flushKeyboard();

  g.facePhase = 1;
  g.faceAngle = 0;
  pc.buttonLatched();  // clears a press left from the menu
  if (g.currentLevel == g.gameStartLevel) g.facePhase = 6;
  while (keepWaiting(p)) faceStep(p);

  pc.filledBox(520, 217, 580, 277, 0);
  for (float green = 63; green >= 0; green = green - 0.05f) pc.setPaletteEntry(kTextColour, 0, green, 0);
  g.introFlag = 0;
}

}  // namespace kliv
