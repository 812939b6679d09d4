#include "host/headless.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "frame/pc/pc.h"
#include "frame/pc/speaker.h"
#include "frame/pc/transfer.h"
#include "frame/pc/write_file.h"
#include "host/handoff.h"
#include "host/options.h"
#include "host/run_choices.h"
#include "host/spawn.h"

namespace kliv {

std::string toneLogLine(const Tone& tone, int64_t offset) {
  char line[96];
  std::snprintf(line, sizeof line, "%.3f %g %g", static_cast<double>(tone.start + offset) / kNanosPerSecond,
                tone.frequency, tone.ticks);
  return line;
}

HeadlessHost::HeadlessHost(Pc& pc, HeadlessSetup setup)
    : setup_(std::move(setup)),
      stopAt_(std::llround(std::min(setup_.stopAfterSeconds, 1e9) * kNanosPerSecond)),
      pc_(&pc),
      progress_(setup_.progressFile, setup_.programName),
      settings_(setup_.settings.value_or(Settings{})),
      screen_(settings_) {
  pc.host = this;
  if (setup_.script) {
    if (setup_.settings) setup_.script->setSteering(settings_);
    setup_.script->setOptionsScreen(&screen_, [this](OptionsScreen::Change c) { applyOption(c); });
  }
  pc.nextSync = pc.now + kSyncInterval;
}

HeadlessHost::~HeadlessHost() {
  if (setup_.toneLog) setup_.toneLog->flush();
  // Our own log takes its place now, whole; a caller's is the caller's to finish.
  if (auto* own = dynamic_cast<FileWriterStream*>(setup_.toneLog.get())) {
    const std::string error = own->finish();
    if (!error.empty()) std::cerr << setup_.programName << ": " << error << "\n";
  }
  if (setup_.handoffPath.empty()) return;
  Handoff back;
  back.elapsed = pc_->now;
  back.endStatus = scriptEndStatus_;
  back.ranWith = setup_.runChoices;
  if (setup_.script) back.runner = setup_.script->save(0);
  std::string error;
  if (!writeHandoff(setup_.handoffPath, back, error)) std::cerr << setup_.programName << ": " << error << "\n";
}

void HeadlessHost::sync(Pc& pc) {
  pc.nextSync = pc.now + kSyncInterval;
  if (pc.now >= stopAt_) {
    std::cerr << setup_.programName << ": stopped after " << setup_.stopAfterSeconds
              << " virtual seconds (--stop-after)\n";
    // A script cut off before its end has not shown what it was written to show: not a pass.
    if (const std::optional<std::string> at = setup_.script ? setup_.script->unfinished(pc.now) : std::nullopt) {
      std::cerr << setup_.programName << ": the script stood at " << *at << "\n";
      scriptEndStatus_ = kScriptCutOffStatus;
      throw ProgramEnd(kScriptCutOffStatus);
    }
    throw ProgramEnd(0);
  }
  if (!setup_.script) return;
  try {
    setup_.script->advance(pc);
    // A pause takes no virtual time of the game's: its clock stands still while the script's own
    // runs on to the pause's end, from one thing due to the next, without waiting.
    while (setup_.script->paused()) setup_.script->advancePaused(pc, setup_.script->pauseNextDue());
  } catch (const ProgramEnd& end) {
    scriptEndStatus_ = end.status;
    throw;
  }
}

void HeadlessHost::toneScheduled(const Pc&, const Tone& tone) {
  if (!setup_.toneLog) return;
  // Flushed line by line, so that a full disk shows at the tone that did not fit.
  *setup_.toneLog << toneLogLine(tone, setup_.toneOffset) << '\n' << std::flush;
  if (!*setup_.toneLog) {
    auto* own = dynamic_cast<FileWriterStream*>(setup_.toneLog.get());
    std::cerr << setup_.programName << ": "
              << (own ? own->writer().error() : setup_.tonesPath + ": cannot be written") << "\n";
    setup_.toneLog.reset();
    scriptEndStatus_ = kOutputFailedStatus;
    throw ProgramEnd(kOutputFailedStatus);
  }
}

bool HeadlessHost::runProgram(Pc& pc, const std::string& program, const std::string& tail) {
  const std::optional<std::filesystem::path> beside = programBeside(setup_.exeDir, program, setup_.programName);
  if (!beside) return false;
  const std::string path = beside->string();

  // The program goes on with our script, on our clock, for the rest of our time.
  const int64_t startedAt = pc.now;
  Handoff out;
  out.script = setup_.scriptPath;
  if (setup_.script) out.runner = setup_.script->save(startedAt);
  out.timeOfDay = static_cast<int64_t>(std::llround(pc.secondsSinceMidnight() * kNanosPerSecond));
  out.tonesFile = setup_.tonesPath;
  out.toneOffset = setup_.toneOffset + startedAt;
  out.stopAfter = std::max(0.001, static_cast<double>(stopAt_ - startedAt) / kNanosPerSecond);
  std::error_code tmpError;
  std::string handoffName = (std::filesystem::temp_directory_path(tmpError) / "kliv-handoff-XXXXXX").string();
  const int fd = mkstemp(handoffName.data());
  if (fd < 0) {
    std::cerr << setup_.programName << ": cannot hand over to " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  close(fd);
  const std::string handoffPath = handoffName;
  std::string error;
  if (!writeHandoff(handoffPath, out, error)) {
    std::cerr << setup_.programName << ": " << error << "\n";
    std::remove(handoffPath.c_str());
    return false;
  }

  ProgramLaunch launch;
  launch.path = *beside;
  launch.args = {"--headless", "--handoff", handoffPath, "--"};
  // Our choices go on in the program we start, as they do from the window (docs/departures.md).
  launch.environment = environmentWith({std::string(kRunChoicesVariable) + "=" + setup_.runChoices});
  if (!tail.empty()) launch.args.push_back(tail);
  // The other program's tones go into the same log, after ours.
  if (setup_.toneLog) setup_.toneLog->flush();
  if (!spawnAndWait(launch, setup_.programName)) {
    std::remove(handoffPath.c_str());
    return false;
  }
  std::optional<Handoff> back = readHandoff(handoffPath, error);
  std::remove(handoffPath.c_str());
  lastHandBack_ = back;
  if (!back) {
    std::cerr << setup_.programName << ": " << path << " handed nothing back: " << error << "\n";
    return true;
  }
  // We waited as long as it ran; the script goes on where it left it.
  if (setup_.script) setup_.script->restore(back->runner, startedAt);
  pc.now = startedAt + std::max<int64_t>(0, back->elapsed);
  pc.nextSync = pc.now + kSyncInterval;
  if (back->endStatus >= 0) {
    scriptEndStatus_ = back->endStatus;
    throw ProgramEnd(back->endStatus);
  }
  return true;
}

void HeadlessHost::holdErrorScreen(Pc&) {}

void HeadlessHost::applyOption(OptionsScreen::Change change) {
  if (change == OptionsScreen::Change::ClearProgress) {
    progress_.clear(std::cerr);
    return;
  }
  setup_.script->setSteering(settings_);
  if (!setup_.settingsFile.empty())
    rememberSettings(setup_.settingsFile, settings_, {screen_.settingOf(change)}, setup_.programName, std::cerr);
}

std::optional<KeptProgress> HeadlessHost::keptProgress() { return progress_.read(std::cerr); }

void HeadlessHost::keepProgress(const KeptProgress& progress) { progress_.keep(progress, std::cerr); }

std::unique_ptr<Host> makeHeadlessHost(const HostOptions& options, Pc& pc) {
  HeadlessSetup setup;
  setup.stopAfterSeconds = options.stopAfter;
  setup.exeDir = options.exeDir;
  setup.programName = options.programName;
  setup.scriptPath = options.script;
  setup.tonesPath = options.tonesFile;
  setup.progressFile = progressFileFor(options);
  setup.settings = options;
  setup.settingsFile = options.settingsFile;
  setup.runChoices = formatRunChoices(runChoicesOf(options, options.mute, options.fullscreen));
  bool appendTones = false;
  std::optional<Handoff> handoff;
  if (!options.handoff.empty()) {
    std::string error;
    handoff = readHandoff(options.handoff, error);
    if (!handoff) {
      std::cerr << options.programName << ": " << error << "\n";
      throw ProgramEnd(kScriptInvalidStatus);
    }
    setup.handoffPath = options.handoff;
    setup.scriptPath = handoff->script;
    setup.tonesPath = handoff->tonesFile;
    setup.toneOffset = handoff->toneOffset;
    setup.stopAfterSeconds = handoff->stopAfter;
    pc.startOfDay = handoff->timeOfDay;
    appendTones = true;
  }
  if (!setup.scriptPath.empty()) {
    HostOptions scripted = options;
    scripted.script = setup.scriptPath;
    setup.script = scriptRunnerFor(scripted);
    if (handoff) setup.script->restore(handoff->runner, 0);
  }
  if (!setup.tonesPath.empty() && appendTones) {
    // The caller's log, still its temporary file: ours go after its tones, and it commits them.
    auto log = std::make_unique<std::ofstream>(setup.tonesPath, std::ios::app);
    if (!*log) {
      std::cerr << options.programName << ": " << setup.tonesPath << ": cannot be written\n";
      throw ProgramEnd(2);
    }
    setup.toneLog = std::move(log);
  } else if (!setup.tonesPath.empty()) {
    auto log = std::make_unique<FileWriterStream>(setup.tonesPath);
    if (!log->writer().ok()) {
      std::cerr << options.programName << ": " << log->writer().error() << "\n";
      throw ProgramEnd(2);
    }
    // A program we start appends its tones to the file being written, after ours.
    setup.tonesPath = log->writer().writingPath().string();
    setup.toneLog = std::move(log);
  }
  return std::make_unique<HeadlessHost>(pc, std::move(setup));
}

}  // namespace kliv
