/*
 * Turns a program's name into a path, then runs that path as a child process and blocks until it
 * ends. programBeside only composes the path; whether it can be executed is found out in
 * spawnAndWait. A launch's environment replaces ours whole, so environmentWith builds a complete
 * one to pass there.
 */
#include "host/spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

extern char** environ;

namespace kliv {

std::optional<std::filesystem::path> programBeside(const std::filesystem::path& exeDir, std::string_view name,
                                                   std::string_view who) {
  std::string file;
  bool plain = !name.empty() && name != "." && name != "..";
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') plain = false;
    file += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (!plain) {
    std::cerr << who << ": refused to start \"" << std::string(name.begin(), std::find(name.begin(), name.end(), '\0'))
              << "\": only a program beside this one is started\n";
    return std::nullopt;
  }
  return exeDir / file;
}

bool spawnAndWait(const ProgramLaunch& launch, std::string_view who, const std::function<void()>& beforeStart) {
  const std::string path = launch.path.string();
  std::vector<std::string> args{path};
  args.insert(args.end(), launch.args.begin(), launch.args.end());
  // argv and env point into the strings of args and envCopy, so both vectors must stay unchanged
  // until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envCopy = launch.environment.value_or(std::vector<std::string>{});
  std::vector<char*> env;
  for (std::string& e : envCopy) env.push_back(e.data());
  env.push_back(nullptr);

  // Checked before beforeStart, so that a missing program fails without the callback having run.
  if (access(path.c_str(), X_OK) != 0) {
    std::cerr << who << ": cannot start " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  if (beforeStart) beforeStart();
  std::cout.flush();
  std::cerr.flush();
  pid_t child = 0;
  // Started directly, without a command interpreter (docs/departures.md).
  const int err = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(),
                              launch.environment ? env.data() : environ);
  // posix_spawn returns its error number, hence err here and not errno.
  if (err != 0) {
    std::cerr << who << ": cannot start " << path << ": " << std::strerror(err) << "\n";
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR waits again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The child's exit status is not passed on: true even if it failed.
  return true;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& mine : entries) {
      const std::size_t eq = mine.find('=');
      // The '=' is compared too: "PATH=/x" replaces "PATH=/bin" but leaves "PATHS=/y". An entry
      // without '=' replaces nothing and is still appended.
      if (entry.size() > eq && entry.substr(0, eq + 1) == std::string_view(mine).substr(0, eq + 1)) replaced = true;
    }
    if (!replaced) out.emplace_back(entry);
  }
  out.insert(out.end(), entries.begin(), entries.end());
  return out;
}

}  // namespace kliv
