// kliv: a bubble on a long journey.
#include <memory>

#include "frame/program/control.h"
#include "frame/program/program.h"
#include "host/pacer.h"
#include "host/program_main.h"
#include "mains/kliv_entries.h"
#include "tests/frames/frame_log.h"

int main(int argc, char** argv) {
  const kliv::ProgramMain kliv{.name = "kliv",
                               .usage = "Usage: kliv [OPTION]...\nThe game. Without options it opens its window.\n",
                               .userSettings = true};
  return kliv::programMain(kliv, argc, argv, [](kliv::HostOptions& options) {
    // The program object is large (screen pages); keep it off the stack.
    auto program = std::make_unique<kliv::Program>();
    program->entries = &kliv::klivEntries();
    // Only a test asks for it (KLIV_FRAME_LOG); it watches play and the window's frames.
    const std::unique_ptr<kliv::FrameLog> frameLog = kliv::FrameLog::fromEnvironment();
    kliv::setFrameSink(frameLog.get());
    program->observer = frameLog.get();
    std::unique_ptr<kliv::Host> host = kliv::makeHost(options, program->pc);
    return kliv::runKliv(*program);
  });
}
