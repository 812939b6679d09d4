// The encoding of every field of kliv's data files (the level-code file and the level files):
// numbers as a sign character followed by characters whose excess over kNumberOffsetK adds up
// to the value, texts as each character code subtracted from kTextConstantM. The programs and
// the tools that write the files share these two constants and nothing else of the scheme.
//
// Why these values:
// - kNumberOffsetK = '@' (0x40): the characters that add anything are 'A' (1) .. '~' (62), all
//   printable ASCII; comma, double quote, blank, CR and LF all lie below K, so an encoded number
//   never needs quoting. The encoder writes '+' or '-' as the sign character.
// - kTextConstantM = 0xFE: every character the game's texts use (ASCII 0x20..0x7E, the umlauts
//   0x81..0x9A, "ß" 0xE1, "─" 0xC4, "·" 0xFA) is at or below M, so it encodes to a byte M - code;
//   the one byte above M, 0xFF, can then only come from a damaged file, and decoding refuses it.
//   The plain characters that would encode to a field delimiter are block and box graphics no
//   text uses: '"' from 0xDC, ',' from 0xD2, blank from 0xDE, CR from 0xF1, LF from 0xF4.
//   writeField quotes a field holding a comma, line end or edge blank, and refuses a double quote,
//   which the field syntax cannot carry inside a field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kliv {

constexpr uint8_t kNumberOffsetK = 0x40;
constexpr uint8_t kTextConstantM = 0xFE;

// Blanks trimmed at both ends; sign -1 if the first character is '-', else +1; every further
// character adds its code minus K when that is positive. Single-precision sum, as the game adds.
float decodeNumberField(std::string_view field);

// Each character c becomes M - c; nullopt if a character lies above M.
std::optional<std::string> decodeTextField(std::string_view field);

// The deterministic encoding of a whole number: '+' or '-', then as many '~' (62) as fit and one
// character for the rest. |value| must not exceed kMaxEncodedNumber (std::out_of_range), which
// keeps a field short enough for any value a level needs.
constexpr long kMaxEncodedNumber = 1'000'000;
std::string encodeNumberField(long value);

// Code page 437 text to its stored form; std::invalid_argument if a character lies above M.
std::string encodeTextField(std::string_view cp437);

// True if the encoded text can be written as one field (it holds no double quote).
bool canWriteField(std::string_view encoded);
// The encoded text as it goes into the file, between the separating commas: quoted if it is
// empty, holds a comma or a line end, or begins or ends with a blank; std::invalid_argument if
// it holds a double quote.
std::string writeField(std::string_view encoded);

}  // namespace kliv
