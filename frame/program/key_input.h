// Waiting for keys the way the menus do.
#pragma once

#include <string>

namespace kliv {

class Pc;

// Polls readKey until a key arrives.
std::string waitKey(Pc& pc);
// The key with a..z upper-cased, as every menu compares letters.
std::string upperCase(std::string key);

}  // namespace kliv
