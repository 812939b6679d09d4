// "BEREITMACHEN... TASTE!" before every attempt.
#pragma once

namespace kliv {

struct Program;

void readyPrompt(Program& p);

}  // namespace kliv
