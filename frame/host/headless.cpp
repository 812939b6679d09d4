/*
 * Runs a program without a window, on virtual time alone: nothing here sleeps to match the wall
 * clock. The host enters itself in the Pc and sets the time of the next sync; each sync sets the
 * one after, ends the run at the virtual time limit and otherwise lets the script press its keys.
 * Scheduled tones go to a log if there is one, and another program runs as a child process that is
 * waited for.
 */
#include "frame/host/headless.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "frame/host/options.h"
#include "frame/pc/pc.h"
#include "frame/pc/speaker.h"
#include "frame/pc/transfer.h"

extern char** environ;

namespace kliv {

// Start in seconds, then frequency and ticks: a tone of 440 for 9 ticks at 1,500,000,000 ns gives
// "1.500 440 9".
std::string toneLogLine(const Tone& tone) {
  char line[96];
  std::snprintf(line, sizeof line, "%.3f %g %g", static_cast<double>(tone.start) / kNanosPerSecond, tone.frequency,
                tone.ticks);
  return line;
}

// The cap of 1e9 seconds keeps the limit at 1e18 ns, within 64 bits. stopAt_ reads setup_, not the
// moved-from parameter, so setup_ has to be initialised first.
HeadlessHost::HeadlessHost(Pc& pc, HeadlessSetup setup)
    : setup_(std::move(setup)),
      stopAt_(std::llround(std::min(setup_.stopAfterSeconds, 1e9) * kNanosPerSecond)) {
  pc.host = this;
  pc.nextSync = pc.now + kSyncInterval;
}

HeadlessHost::~HeadlessHost() {
  if (setup_.toneLog) setup_.toneLog->flush();
}

void HeadlessHost::sync(Pc& pc) {
  pc.nextSync = pc.now + kSyncInterval;
  // The limit is tested only at a sync, so a run can pass it a little. The stop counts as a normal
  // end, status 0.
  if (pc.now >= stopAt_) {
    std::cerr << setup_.programName << ": stopped after " << setup_.stopAfterSeconds
              << " virtual seconds (--stop-after)\n";
    throw ProgramEnd(0);
  }
  if (setup_.script) setup_.script->advance(pc);
}

void HeadlessHost::toneScheduled(const Pc&, const Tone& tone) {
  if (setup_.toneLog) *setup_.toneLog << toneLogLine(tone) << '\n';
}

// True means that the program was started and the wait for it is over; its exit status is not
// passed on.
bool HeadlessHost::runProgram(Pc&, const std::string& program, const std::string& tail) {
  std::string file;
  for (char c : program) {
    // Only a plain name is started, and only from beside this executable.
    if (c == '/' || c == '\\' || c == '\0') return false;
    file += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  // These pass the loop above, having no separator, but name directories.
  if (file.empty() || file == "." || file == "..") return false;
  const std::string path = (setup_.exeDir / file).string();

  // posix_spawn takes pointers to mutable characters, so the arguments live in local strings that
  // must outlast the call.
  std::string headless = "--headless";
  std::vector<char*> argv{const_cast<char*>(path.c_str()), headless.data()};
  std::string tailArg = tail;
  if (!tailArg.empty()) argv.push_back(tailArg.data());
  argv.push_back(nullptr);

  // The other program's output goes where ours goes.
  std::cout.flush();
  // Our buffered text goes out before the child writes, which keeps the output in order.
  std::cerr.flush();
  if (setup_.toneLog) setup_.toneLog->flush();
  pid_t child = 0;
  // The error number is the return value, not errno.
  const int err = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (err != 0) {
    std::cerr << setup_.programName << ": cannot start " << path << ": " << std::strerror(err) << "\n";
    return false;
  }
  int status = 0;
  // A signal may interrupt the wait, which is then repeated.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) break;
  }
  return true;
}

// Nobody is watching, so there is no key press to wait for.
void HeadlessHost::holdErrorScreen(Pc&) {}

std::unique_ptr<Host> makeHeadlessHost(const HostOptions& options, Pc& pc) {
  HeadlessSetup setup;
  setup.stopAfterSeconds = options.stopAfter;
  setup.exeDir = options.exeDir;
  setup.programName = options.programName;
  setup.script = scriptRunnerFor(options);
  if (!options.tonesFile.empty()) {
    auto log = std::make_unique<std::ofstream>(options.tonesFile, std::ios::trunc);
    if (!*log) {
      std::cerr << options.programName << ": " << options.tonesFile << ": cannot be written\n";
      throw ProgramEnd(2);
    }
    setup.toneLog = std::move(log);
  }
  return std::make_unique<HeadlessHost>(pc, std::move(setup));
}

}  // namespace kliv
