// How an attempt ends: Esc, burst, level completion, the finale and the game-over scene. Each is a
// one-way transfer: the pass that triggered it is abandoned.
#pragma once

namespace kliv {

struct Program;

[[noreturn]] void escHandling(Program& p);
[[noreturn]] void burst(Program& p);
[[noreturn]] void levelCompletion(Program& p);
[[noreturn]] void finale(Program& p);
[[noreturn]] void gameOverScene(Program& p);

// The size factor after step i (1..20) of the glide into the exit, from size factor start:
// equal steps down to exactly 1.
float glideSizeFactor(float start, int step);

}  // namespace kliv
