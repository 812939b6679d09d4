#include "host/keys.h"

#include <cctype>

#include "host/key_table.h"

namespace kliv {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<KeyInfo> keyByName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (sameName(k.name, name)) return k.key;
  return std::nullopt;
}

std::string_view keyName(const KeyInfo& key) {
  for (const NamedKey& k : kNamedKeys)
    if (k.key.scan == key.scan && k.key.kind == key.kind) return k.name;
  return {};
}

KeyInfo keyForCharacter(uint8_t ch) {
  // The US positions of the shifted characters first: the keys only European keyboards have
  // (NonUSHash, NonUSBackslash) type characters that a US key types too.
  for (const CharacterKey& k : kCharacterKeys)
    if (k.ch == ch) return {k.scan, KeyKind::Text, ch};
  const uint8_t lower = (ch >= 'A' && ch <= 'Z') ? static_cast<uint8_t>(ch - 'A' + 'a') : ch;
  // Then the main block: a digit or '+' comes from the key row, not from the keypad.
  for (const NamedKey& k : kNamedKeys) {
    if (k.name.starts_with("KP")) continue;
    if (k.key.ch != 0 && k.key.ch == lower) return {k.key.scan, k.key.kind, ch};
  }
  return {0, KeyKind::Text, ch};
}

}  // namespace kliv
