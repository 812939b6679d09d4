/*
 * Runs a tool's body on a freshly prepared game and turns a run-time failure or the program's end,
 * during preparation or in the body, into a message and a failed status.
 */
#include "tools/play/play_tool.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "frame/pc/files.h"
#include "frame/pc/shown_text.h"
#include "frame/pc/transfer.h"
#include "tools/play/replay_run.h"

namespace kliv::tools {

int runOnPreparedProgram(std::string_view tool, const std::string& dataOption,
                         const std::function<int(Program&)>& body) {
  auto program = std::make_unique<Program>();  // screen pages: keep it off the stack
  // The program is created before the try so that the failure handler can still read its data
  // root.
  try {
    const std::filesystem::path root =
        dataOption.empty() ? findDataRoot(executableDir()) : std::filesystem::path(dataOption);
    prepareProgram(*program, root);
    return body(*program);
  } catch (const RuntimeFailure& f) {
    std::cerr << tool << ": " << shownText(f.cause, kLongestShownPath) << dataRootNote(f.cause, program->pc.files.root)
              << "\n";
  } catch (const ProgramEnd& e) {
    std::cerr << tool << ": the program ended (status " << e.status << ")\n";
  }
  return kFailed;
}

}  // namespace kliv::tools
