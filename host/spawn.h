// Starting another of our programs in our place and waiting for it, as Pc::runProgram asks: both
// hosts start it the same way, only from beside our own executable and without a shell, so a
// program name can neither reach another directory nor carry shell syntax.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kliv {

// The program `name` names beside our executable. The programs name it in upper case as DOS
// did; ours are installed in lower case. Only a plain file name is started: a name with '/', '\'
// or NUL in it, an empty one, "." or ".." is refused, after a line on stderr starting with who.
std::optional<std::filesystem::path> programBeside(const std::filesystem::path& exeDir, std::string_view name,
                                                   std::string_view who);

struct ProgramLaunch {
  std::filesystem::path path;
  std::vector<std::string> args;                        // after argv[0], which is the path
  std::optional<std::vector<std::string>> environment;  // NAME=VALUE entries; without it, ours
};

// Our own environment with the given NAME=VALUE entries in place of any of the same names.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries);

// Starts the program, each argument as it is, and waits until it ends. beforeStart runs once the
// program is known to be executable, just before it starts (the window hides itself there).
// Our own output is flushed first, so that the program's output follows it. False, after a line
// "WHO: cannot start PATH: REASON" on stderr, if the program cannot be started.
bool spawnAndWait(const ProgramLaunch& launch, std::string_view who, const std::function<void()>& beforeStart = {});

}  // namespace kliv
