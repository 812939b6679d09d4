/*
 * Asks for an access code until one matches or the player gives up. Each round draws the prompt,
 * collects the keys in typeCode and compares the result with the whole code table. A match sets
 * currentLevel and leaves through startGame, which does not return; a mismatch shows a message and
 * starts the next round. An empty result returns to the menu, which in turn returns to the intro's
 * closing part.
 */
#include "frontend/code_entry.h"

#include "frame/pc/cp437.h"
#include "frame/program/key_input.h"
#include "frame/program/program.h"
#include "frontend/main_menu.h"
#include "play/bubble.h"

namespace kliv {
namespace {

constexpr std::size_t kLongestTypedCode = 20;

void prompt(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  // Clearing the lower screen also removes the typed letters and the error message of the round
  // before.
  pc.filledBox(0, 150, 639, 479, 0);
  pc.setTextColour(10);
  pc.setCursor(16, 1);
  pc.printText("       Geben Sie bitte den Levelkode ein!", true);
  pc.printText("", true);
  pc.printText("", true);
  pc.printText(" KODE:                              ", false);
  pc.setTextColour(12);
  pc.printText(cp437("             <──"), true);
  g.bubbleX = 60, g.bubbleY = 295;
  g.lastDrawnX = 60, g.lastDrawnY = 295;
  g.drawnSizeFactor = 0.8f, g.sizeFactor = 1, g.bubbleRadius = 10;
  redrawStep(p);
}

// Reads keys until the code is complete; "" when the player gave up with Esc.
std::string typeCode(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  std::string typed, shown;
  for (;;) {
    // Upper-casing here lets a player type in either case, but the comparison in codeEntry is
    // exact.
    const std::string key = upperCase(waitKey(pc));
    g.aspect = 1, g.wobblePhase = 0;
    const unsigned char first = static_cast<unsigned char>(key[0]);
    if ((first >= 'A' && first <= 'Z') || key == " ") {
      pc.playTone(600, 0.05f);
      pc.playTone(1000, 0.025f);
      typed += key;
      // Each letter is shown with a space before it, so "AB" appears as " A B". That is two text
      // columns of 8 pixels, the 16 pixels the bubble moves on.
      shown += " " + key;
      pc.setTextColour(10);
      g.bubbleX += 16;
      redrawStep(p);
      pc.setCursor(19, 7);
      pc.printText(shown, false);
    }
    // Backspace takes back the last letter, silently: a departure of ours (docs/departures.md),
    // as players expect it of any text field. The bubble goes back with it.
    if (key == "\b" && !typed.empty()) {
      typed.pop_back();
      // Two characters go for one letter, and the two blanks printed after the shorter text wipe
      // the letter from the screen.
      shown.resize(shown.size() - 2);
      pc.setTextColour(10);
      g.bubbleX -= 16;
      redrawStep(p);
      pc.setCursor(19, 7);
      pc.printText(shown + "  ", false);
    }
    if (key == "\x1b") return {};
    // The twentieth letter completes the code without Enter. Enter with nothing typed returns "",
    // which codeEntry takes as giving up, just like Esc.
    if (key == "\r" || typed.size() == kLongestTypedCode) {
      popAnimation(p);
      return typed;
    }
  }
}

}  // namespace

void codeEntry(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  for (;;) {
    prompt(p);
    const std::string code = typeCode(p);
    if (code.empty()) return;
    bool matched = false;
    for (std::size_t level = 0; level < g.levelCodes.size(); ++level) {
      // Only letters and spaces can be typed, so a stored code beginning with "*" never matches,
      // and an empty one cannot because an empty entry has already returned.
      if (g.levelCodes[level] == code) {
        g.currentLevel = static_cast<float>(level);  // the highest matching level wins
        g.levelChosenByCheat = false;
        matched = true;
      }
    }
    if (matched) startGame(p);
    pc.beep();
    pc.printText("", true);
    pc.printText("", true);
    pc.setTextColour(12);
    pc.printText("  I n k o r r e k t e r   K o d e !", true);
    pc.sleepOrKey(1);
  }
}

}  // namespace kliv
