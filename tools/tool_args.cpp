/*
 * Sorts a tool's arguments into a CommandLine, answers for help or a wrong line, and runs the
 * tool's body behind a guard. parseCommandLine only records what it finds and prints nothing;
 * ToolUsage does the printing and supplies the exit status. guardedMain sits outside both and
 * turns exceptions that leave the body into a status.
 */
#include "tools/tool_args.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>

#include "frame/pc/transfer.h"
#include "frame/pc/shown_text.h"
#include "host/options.h"

namespace kliv::tools {

std::string CommandLine::value(const std::string& option) const {
  const auto it = values.find(option);
  return it == values.end() ? std::string() : it->second;
}

CommandLine parseCommandLine(int argc, const char* const* argv, const OptionSpec& spec) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      line.help = true;
      return line;
    }
    const auto valued = std::find_if(spec.valued.begin(), spec.valued.end(), [&](const auto& v) { return v.first == a; });
    if (valued != spec.valued.end()) {
      // The next argument is taken whatever it looks like: if -o takes a value, "-o --help" stores
      // "--help" and shows no help.
      if (++i >= argc) {
        line.error = a + " needs " + valued->second;
        return line;
      }
      line.values[a] = argv[i];
    } else if (std::find(spec.flags.begin(), spec.flags.end(), a) != spec.flags.end()) {
      line.flags.insert(a);
    } else if (a.starts_with("-") && a.size() > 1) {
      line.error = "unknown option " + a;
      return line;
    } else {
      line.words.push_back(a);
    }
  }
  return line;
}

int ToolUsage::help() const {
  std::cout << text;
  return 0;
}

int ToolUsage::wrong(std::string_view what) const {
  std::cerr << name << ": " << what << "\nTry '" << name << " --help'.\n";
  return 2;
}

int ToolUsage::wrongShowingUsage() const {
  std::cerr << text;
  return 2;
}

std::optional<int> levelNumber(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  const long level = std::strtol(word.c_str(), &end, 10);
  // A leftover character such as the 'a' of "12a" refuses the word. An overflow needs no check of
  // its own, because strtol then returns the largest or smallest long, both out of range.
  if (*end != '\0' || level < 0 || level > 9999) return std::nullopt;
  return static_cast<int>(level);
}

int guardedMain(std::string_view tool, int (*body)(int, char**), int argc, char** argv) {
  // Every tool answers --version alike, as the only argument, before its own line is read.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << tool << " " << kVersion << "\n";
    return 0;
  }
  // std::bad_alloc is itself a std::exception, so its handler must come before the general one to
  // keep its own status.
  try {
    return body(argc, argv);
  } catch (const RuntimeFailure& f) {
    std::cerr << tool << ": " << shownText(f.cause, kLongestShownPath) << "\n";
  } catch (const std::bad_alloc&) {
    // Not "not found" or "not solved": the machine had no more memory to give.
    std::cerr << tool << ": out of memory\n";
    return kOutOfMemoryStatus;
  } catch (const ProgramEnd& e) {
    return e.status;
  } catch (const std::exception& e) {
    std::cerr << tool << ": " << shownText(e.what(), kLongestShownPath) << "\n";
  }
  return 1;
}

}  // namespace kliv::tools
