// How far the solver's work in the browser has come, told to the page from the worker.
#pragma once

namespace kliv::workshop {

// A new stretch of work ("search", "robustness"), counted from 0.
void startPhase(const char* phase);
// items more are done; the page hears of it at most ten times a second.
void progress(long long items);

}  // namespace kliv::workshop
