// The browser backend, built only with Emscripten: the emulated PC in a web page. At each
// synchronisation point it gives the browser control (Asyncify) until the wall clock has caught
// up with the virtual one, so the game's blocking loops run as they are.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/options.h"

namespace kliv {

// A program the page carries in place of an executable beside ours. It runs with the options
// (its own name and command-line tail filled in) on a Pc of its own, in our place on the same
// canvas, and returns its exit status.
struct PageProgram {
  std::string_view name;  // as runProgram names it, in lower case ("plopp")
  int (*run)(const HostOptions& options);
};

// Prepares the Pc for a run (data root, clock, costs) as makeHost does, and creates the browser
// backend for it; pc.host points at it while it lives.
std::unique_ptr<Host> makeWebHost(const HostOptions& options, Pc& pc, std::vector<PageProgram> programs);

// The innermost program running in the page, for the page's test hooks: its Pc (null when none
// runs) and its name.
const Pc* webActivePc();
std::string webActiveProgram();

}  // namespace kliv
