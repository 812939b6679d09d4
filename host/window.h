// The SDL2 window backend, built only with KLIV_WINDOW.
#pragma once

#include <memory>

#include "host/options.h"

namespace kliv {

std::unique_ptr<Host> makeWindowHost(const HostOptions& options, Pc& pc);

}  // namespace kliv
