/*
 * Looks up bound key names as scan codes, in the order of kBindable.
 */
#include "host/key_bindings.h"

namespace kliv {

std::array<uint8_t, kBoundActions> boundScans(const KeyBindings& bindings) {
  // Slots skipped below stay 0, which KeyTranslator::boundAction never matches.
  std::array<uint8_t, kBoundActions> scans{};
  for (std::size_t i = 0; i < kBoundActions; ++i)
    if (const std::optional<KeyInfo> k = keyByName(bindings[i]); k && !bindings[i].empty()) scans[i] = k->scan;
  return scans;
}

}  // namespace kliv
