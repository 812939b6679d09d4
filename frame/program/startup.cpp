#include "frame/program/startup.h"

#include <cmath>
#include <string>

#include "frame/pc/cp437.h"
#include "frame/program/control.h"
#include "frame/program/key_input.h"
#include "frame/program/program.h"

namespace kliv {
namespace {

// 80 characters of our own for row 2 of the title screen.
constexpr const char* kCreditLine =
    "  Eine Seifenblase, ein Labyrinth und viel Fingerspitzengefühl · Viel Vergnügen!";

std::string padTo80(std::string s) {
  if (s.size() < 80) s.append(80 - s.size(), ' ');
  return s.substr(0, 80);
}

void titleScreen(Program& p) {
  Pc& pc = p.pc;
  pc.setMode(DisplayMode::Text80x25);
  pc.clearScreen();
  pc.setTextColour(3, 1);
  pc.printText(padTo80(" K L I V      E i n e   B l a s e   a u f   g r o s s e r   F a h r t"), true);
  pc.setTextColour(25, 1);
  pc.printText(padTo80(cp437(kCreditLine)), true);
  pc.setTextColour(10, 0);
  pc.printText(std::string(80, '\xC4'), true);  // box-drawing "─"
  pc.setTextViewport(5, 25);
}

// Waits for J or T; other keys get their complaint.
void inputQuestion(Program& p) {
  Pc& pc = p.pc;
  for (;;) {
    const std::string key = upperCase(waitKey(pc));
    const unsigned char upper = static_cast<unsigned char>(key[0]);
    if (upper < 'A' || upper > 'Z') {
      pc.playTone(3000, 0.25f);
    } else if (upper == 'J') {
      p.state.inputMode = kJoystick;
      return;
    } else if (upper == 'T') {
      p.state.inputMode = kKeyboard;
      return;
    } else {
      pc.playTone(2000, 1);
      pc.playTone(120, 0.5f);
      pc.playTone(1100, 0.25f);
    }
  }
}

// The delay calibration of the start-up. A host so slow that it counts nothing gets a count
// that still paces the waits.
void calibrateDelay(Program& p) {
  float units = 1;
  p.pc.calibratedDelay(units, p.state.delayCount);
  if (p.state.delayCount == 0) p.state.delayCount = 3000;
}

}  // namespace

void fullRestartReset(Program& p) {
  p.state = GameState{};
  p.pc.files.closeAll();
  p.pc.stopEverySecond();
}

void startup(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  titleScreen(p);
  pc.calibratingJoystick = false;
  g.collisionsOff = 0;
  pc.setTextColour(26, 0);
  pc.setCursor(13, 27);
  pc.printText("Bitte warten.. Ich warte!", true);

  calibrateDelay(p);
  pc.seedRandom(std::fabs(pc.timeOfDay() - 10000.0f));
  g.dataDir = "DAT\\";
  g.cheatMode = 0;

  p.entries->readLevelCodeFile(p);
  g.specialNumber = 0;
  g.gameStartLevel = 0;
  g.currentLevel = 0;
  g.inputMode = kKeyboard;

  pc.clearTextViewport();
  pc.setTextColour(7);
  pc.printText(" Wollen Sie einen (J)oystick benutzen oder lieber die (T)astatur?", true);
  pc.printText(" [ Tastatur wird empfohlen! ]", true);
  pc.printText("", true);
  pc.flushKeyboard();
  inputQuestion(p);

  pc.setTextColour(7);
  if (g.inputMode == kJoystick) p.entries->joystickCalibration(p);
  g.currentLevel = 0;
  // Progress kept from an earlier run puts item 3 where that run's completion left it, as if
  // the completion had been in this run (a departure of ours, docs/departures.md). Only a level
  // that still has the same code in this level set counts.
  if (const std::optional<KeptProgress> kept = pc.keptProgress();
      kept && kept->level >= 1 && kept->level <= g.lastLevel && hasAccessCode(g, kept->level) &&
      g.levelCodes[static_cast<std::size_t>(kept->level)] == kept->code)
    g.currentLevel = static_cast<float>(kept->level);
  jumpTo(Entry::RestartEntry);
}

void prepareWithoutStartup(Program& p) {
  calibrateDelay(p);
  p.entries->readLevelCodeFile(p);
  p.state.inputMode = kKeyboard;
}

void enterLevel(Program& p, int level, float inputMode) {
  GameState& g = p.state;
  g.currentLevel = static_cast<float>(level);
  g.gameStartLevel = g.currentLevel;
  g.inputMode = inputMode;
  g.cheatMode = 0;
  g.collisionsOff = 0;
  g.lives = 3;
}

void enterReplay(Program& p, int level) {
  const float device = p.state.inputMode;
  enterLevel(p, level, kReplay);
  p.state.savedInputMode = device;
}

}  // namespace kliv
