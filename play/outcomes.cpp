#include "play/outcomes.h"

#include "frame/pc/unfinished_picture.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "levels/status_band.h"
#include "play/bubble.h"
#include "play/bubble_look.h"
#include "play/exit_portal.h"

namespace kliv {
namespace {

constexpr float kMostLives = 5;
constexpr int kGlideSteps = 20;

bool replayRunning(const GameState& g) { return g.savedInputMode > 0; }

// Every way out of a replay hands the steering device back and closes the recording.
void stopReplay(Program& p) {
  p.state.inputMode = p.state.savedInputMode;
  p.pc.files.close(2);
}

void tell(Program& p, AttemptOutcome outcome) {
  p.pc.playView.inPlay = false;
  if (p.observer) p.observer->outcome(p, outcome);
}

// The bubble with aspect 1, as the glide draws and erases it.
void roundBubble(Program& p, float colourOutline, float colourHighlight) {
  const GameState& g = p.state;
  bubble_look::draw(p.pc, g.bubbleX, g.bubbleY, g.bubbleRadius, 1.0f, colourOutline, colourHighlight);
}

void glideIntoExit(Program& p) {
  GameState& g = p.state;
  const float start = g.sizeFactor;
  const float dx = (g.exitX - g.bubbleX) / kGlideSteps;
  const float dy = (g.exitY - g.bubbleY) / kGlideSteps;
  for (int i = 1; i <= kGlideSteps; ++i) {
    {
      // Each step is seen, the bubble between its erase and its redraw is not.
      const UnfinishedPicture step(p.pc);
      roundBubble(p, 0, 0);
      g.sizeFactor = glideSizeFactor(start, i);
      g.bubbleX = g.bubbleX + dx;
      g.bubbleY = g.bubbleY + dy;
      g.bubbleRadius = bubble_look::kRadius * g.sizeFactor;
      roundBubble(p, 1, 2);
    }
    float units = 0.05f;
    p.pc.calibratedDelay(units, g.delayCount);
  }
}

}  // namespace

float glideSizeFactor(float start, int step) {
  const float s = start - 1;
  return (1 - static_cast<float>(step) / kGlideSteps) * s + 1;
}

// Each outcome is told as soon as it is known, before its animations: a watching tool may stop
// the run there.
void escHandling(Program& p) {
  if (replayRunning(p.state)) stopReplay(p);
  tell(p, AttemptOutcome::Escaped);
  popAnimation(p);
  jumpTo(Entry::RestartEntry);
}

void burst(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  if (replayRunning(g)) {
    // A replay that fails costs nothing: straight back to the front end.
    stopReplay(p);
    tell(p, AttemptOutcome::Burst);
    jumpTo(Entry::RestartEntry);
  }
  tell(p, AttemptOutcome::Burst);
  eraseBubble(p);
  drawSpokes(p, 1);
  popTones(pc);
  bubble_look::drawLifeIcon(pc, bubble_look::lifeIconX(g.lives), 0, 0);
  g.lives = g.lives - 1;
  drawSpokes(p, 0);
  pc.flushKeyboard();
  paletteFade(p, 0);
  // No path of the front end starts play below -1 lives; such a game ends without the scene.
  if (g.lives < -1) jumpTo(Entry::RestartEntry);
  if (g.lives < 0) gameOverScene(p);
  jumpTo(Entry::LevelStartRestart);
}

void levelCompletion(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  if (replayRunning(g)) {
    // Nothing of the fade reads the recording: it is closed first, so a tool that stops here
    // finds the steering handed back.
    stopReplay(p);
    tell(p, AttemptOutcome::Completed);
    paletteFade(p, 0);
    jumpTo(Entry::RestartEntry);
  }
  tell(p, AttemptOutcome::Completed);
  if (g.lives < kMostLives) g.lives = g.lives + 1;
  g.bubbleX = g.lastDrawnX;
  g.bubbleY = g.lastDrawnY;
  {
    // The round bubble replaces the wobbling one; the band goes in the same picture.
    const UnfinishedPicture rounding(pc);
    eraseBubble(p);
    g.aspect = 1;
    g.wobblePhase = 0;
    status_band::clear(pc);
    roundBubble(p, 1, 2);
  }
  exitPortalAnimation(p, g.exitX, g.exitY, 1);
  glideIntoExit(p);
  exitPortalAnimation(p, g.exitX, g.exitY, 2);
  paletteFade(p, 0);
  g.currentLevel = g.currentLevel + 1;
  // The platform keeps where item 3 now continues, for the next run (docs/departures.md): never
  // after a game of the cheat mode, never a level without a code.
  if (g.cheatMode == 0 && !g.levelChosenByCheat && g.currentLevel <= g.lastLevel && hasAccessCode(g, static_cast<int>(g.currentLevel)))
    pc.keepProgress(static_cast<int>(g.currentLevel), g.levelCodes[static_cast<std::size_t>(g.currentLevel)]);
  if (g.currentLevel > g.lastLevel) finale(p);
  pc.sleepOrKey(1);
  jumpTo(Entry::LevelStartFull);
}

}  // namespace kliv
