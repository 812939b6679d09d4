// For tests of the window and the page: one line for every picture the host presents (it plugs
// into the pacer as its frame sink), saying whether the game was in flight then and whether the
// presented picture shows the whole bubble where the game has it. It judges only the picture the
// host shows against the game's state: how the host comes by its pictures is not its concern.
// The window's kliv writes it with KLIV_FRAME_LOG=FILE in its environment, the page when its
// test asks for it.
//
// A line: virtual seconds, 1 or 0 for in flight (a game-loop pass has ended since the attempt
// began and no outcome has been told since; never while paused or on the error screen), the
// bubble's drawn centre x and y, and 1 or 0 for the whole bubble shown (outline and highlight,
// every pixel in its colour, at the drawn centre or at the centre the game has moved it to).
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "frame/program/program.h"
#include "host/pacer.h"
#include "tests/frames/bubble_check.h"

namespace kliv {

class FrameLog : public PlayObserver, public FrameSink {
 public:
  static constexpr const char* kVariable = "KLIV_FRAME_LOG";
  // The log the environment asks for, or null; ProgramEnd(2) after a line on stderr when the file
  // cannot be written.
  static std::unique_ptr<FrameLog> fromEnvironment();

  explicit FrameLog(std::ofstream out);

  void afterPass(const Program& p) override;
  void outcome(const Program& p, AttemptOutcome o) override;

  void presented(const std::vector<uint8_t>& page, int width, int64_t now, bool gameRunning) override;

 private:
  std::ofstream out_;
  const Program* program_ = nullptr;
  bool inFlight_ = false;
  BubbleCheck check_;
};

}  // namespace kliv
