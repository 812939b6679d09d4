/*
 * Reads a key for the menus and folds its case for comparing.
 */
#include "frame/program/key_input.h"

#include "frame/pc/pc.h"

namespace kliv {

std::string waitKey(Pc& pc) {
  return pc.waitForKey();
}

std::string upperCase(std::string key) {
  // Bytes outside a..z, cp437 umlauts included, pass unchanged.
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

}  // namespace kliv
