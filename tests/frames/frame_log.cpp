#include "tests/frames/frame_log.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "frame/pc/transfer.h"

namespace kliv {

std::unique_ptr<FrameLog> FrameLog::fromEnvironment() {
  const char* file = std::getenv(kVariable);
  if (!file || !*file) return nullptr;
  std::ofstream out(file);
  if (!out) {
    std::cerr << "kliv: " << kVariable << ": cannot write " << file << "\n";
    throw ProgramEnd(2);
  }
  return std::make_unique<FrameLog>(std::move(out));
}

FrameLog::FrameLog(std::ofstream out) : out_(std::move(out)) {}

void FrameLog::afterPass(const Program& p) {
  program_ = &p;
  inFlight_ = true;
}

void FrameLog::outcome(const Program&, AttemptOutcome) { inFlight_ = false; }

void FrameLog::presented(const std::vector<uint8_t>& page, int width, int64_t now, bool gameRunning) {
  const bool flight = gameRunning && inFlight_ && program_;
  float x = 0, y = 0;
  bool whole = false;
  if (program_) {
    const GameState& g = program_->state;
    x = g.lastDrawnX;
    y = g.lastDrawnY;
    // Between moving the centre and drawing the bubble there, the game has it at either place.
    whole = check_.shows(page, width, g.lastDrawnX, g.lastDrawnY, g.bubbleRadius, g.aspect) ||
            check_.shows(page, width, g.bubbleX, g.bubbleY, g.bubbleRadius, g.aspect);
  }
  char line[96];
  std::snprintf(line, sizeof line, "%.4f %d %.2f %.2f %d\n", static_cast<double>(now) / kNanosPerSecond, flight ? 1 : 0,
                static_cast<double>(x), static_cast<double>(y), whole ? 1 : 0);
  // Line by line: a test that has to stop the program still finds every frame so far.
  out_ << line << std::flush;
}

}  // namespace kliv
