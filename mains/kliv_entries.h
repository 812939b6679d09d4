// kliv's table of entries: the front end's, the levels' and play's routines that the frame's
// start-up and trampoline enter. Every program and tool that runs kliv hands it to its Program.
#pragma once

#include "frame/program/entries.h"

namespace kliv {

const EntryTable& klivEntries();

}  // namespace kliv
