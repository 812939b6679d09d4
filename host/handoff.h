// A scripted headless run that starts another of our programs hands its script over: the other
// program goes on with the same script at the same virtual time of day, and when it ends it hands
// back where the script stands and how long it ran. So one script drives kliv, the plopp that
// kliv starts, and kliv again afterwards, as one player would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/script.h"

namespace kliv {

struct Handoff {
  std::string script;           // the script file, as both programs read it
  ScriptRunner::State runner;   // times relative to the start of the program being handed to
  int64_t timeOfDay = 0;        // virtual ns since midnight when it starts
  std::string tonesFile;        // appended to, tone times counted from the caller's start
  int64_t toneOffset = 0;       // virtual ns of the caller's clock when the program starts
  double stopAfter = 600;       // virtual seconds left for the run
  // Filled in by the program handed to, when it ends:
  int64_t elapsed = 0;          // virtual ns it ran
  int endStatus = -1;           // the script's own end (quit, end of script, failure), or -1
  std::string ranWith;          // the run choices it applied (formatRunChoices), empty if unknown
};

bool writeHandoff(const std::string& path, const Handoff& h, std::string& error);
std::optional<Handoff> readHandoff(const std::string& path, std::string& error);

}  // namespace kliv
