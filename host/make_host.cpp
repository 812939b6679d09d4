#include <iostream>

#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "host/headless.h"
#include "host/options.h"
#include "host/settings.h"
#include "host/store.h"
#ifdef KLIV_HAVE_WINDOW
#include "host/window.h"
#endif

namespace kliv {

std::unique_ptr<Host> makeHost(const HostOptions& given, Pc& pc) {
  // The settings file fills in what the command line left open; the run sees only the result.
  HostOptions options = given;
  applySettingsFile(options, std::cerr);
  prepareRun(options, pc);

  // A window plays its tones aloud and logs none: asked for a log there, say so at once instead of
  // leaving the player with no file.
  if (!options.headless && !options.tonesFile.empty()) {
    std::cerr << options.programName << ": --tones needs --headless: a window run logs no tones\n";
    throw ProgramEnd(2);
  }
  std::unique_ptr<Host> host;
  if (options.headless) {
    host = makeHeadlessHost(options, pc);
  } else {
#ifdef KLIV_HAVE_WINDOW
    host = makeWindowHost(options, pc);
#else
    std::cerr << options.programName << ": this build has no window backend; run it with --headless\n";
    throw ProgramEnd(2);
#endif
  }
  pc.host = host.get();
  return host;
}

// The window and the headless runs keep the player's choices in the settings file.
SmallStore* hostStore() { return nullptr; }

}  // namespace kliv
