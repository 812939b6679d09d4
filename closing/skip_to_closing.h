// A key during the night sequence skips the rest of it: the one-way transfer to the closing
// screen. Thrown at a key check, caught only by plopp's trampoline (run_plopp.cpp).
#pragma once

#include "frame/pc/transfer.h"

namespace kliv {

class Pc;

struct SkipToClosing : ControlTransfer {};

[[noreturn]] inline void skipToClosing() { throw SkipToClosing{}; }

// The key check of the night sequence's frames: a waiting key is taken and ends the sequence.
void keyCheck(Pc& pc);

}  // namespace kliv
