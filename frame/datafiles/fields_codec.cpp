/*
 * Translates single fields between plain values and stored bytes, touching no file itself. Encoded
 * text still has to pass through writeField, which adds quotes where reading it back would
 * otherwise split, shorten or skip the field. The writing side refuses bad input with an
 * exception, text decoding with nullopt, while number decoding accepts whatever it gets.
 */
#include "frame/datafiles/fields_codec.h"

#include <cstdlib>
#include <stdexcept>

namespace kliv {

float decodeNumberField(std::string_view field) {
  std::size_t first = 0, last = field.size();
  while (first < last && field[first] == ' ') ++first;
  while (last > first && field[last - 1] == ' ') --last;
  field = field.substr(first, last - first);
  if (field.empty()) return 0;
  const float sign = field.front() == '-' ? -1.0f : 1.0f;
  float value = 0;
  for (std::size_t i = 1; i < field.size(); ++i) {
    const int d = static_cast<uint8_t>(field[i]) - kNumberOffsetK;
    if (d > 0) value += static_cast<float>(d);
  }
  return sign * value;
}

std::optional<std::string> decodeTextField(std::string_view field) {
  std::string plain(field);
  for (char& c : plain) {
    const uint8_t code = static_cast<uint8_t>(c);
    if (code > kTextConstantM) return std::nullopt;
    c = static_cast<char>(kTextConstantM - code);
  }
  return plain;
}

std::string encodeNumberField(long value) {
  // Checked before labs, which has no defined result for the smallest long.
  if (value > kMaxEncodedNumber || value < -kMaxEncodedNumber)
    throw std::out_of_range("number " + std::to_string(value) + " too large to encode");
  constexpr long kLargest = 0x7E - kNumberOffsetK;  // '~'
  std::string out(1, value < 0 ? '-' : '+');
  long rest = std::labs(value);
  out.append(static_cast<std::size_t>(rest / kLargest), static_cast<char>(kNumberOffsetK + kLargest));
  // 130 gives two '~' (124) and 'F' for the remaining 6, so "+~~F"; 0 leaves the sign alone, which
  // decodes to 0 again.
  if (rest % kLargest) out += static_cast<char>(kNumberOffsetK + rest % kLargest);
  return out;
}

std::string encodeTextField(std::string_view cp437) {
  std::string stored(cp437);
  for (char& c : stored) {
    const uint8_t code = static_cast<uint8_t>(c);
    if (code > kTextConstantM)
      throw std::invalid_argument("character code " + std::to_string(code) + " cannot be stored in a text field");
    c = static_cast<char>(kTextConstantM - code);
  }
  return stored;
}

bool canWriteField(std::string_view encoded) { return encoded.find('"') == std::string_view::npos; }

std::string writeField(std::string_view encoded) {
  if (!canWriteField(encoded)) throw std::invalid_argument("a field cannot hold a double quote");
  // Unquoted, an empty field before a line end would be skipped along with it, and leading blanks
  // would be lost. Testing for empty first also keeps front and back off an empty view.
  const bool quote = encoded.empty() || encoded.find_first_of(",\r\n") != std::string_view::npos ||
                     encoded.front() == ' ' || encoded.back() == ' ';
  if (!quote) return std::string(encoded);
  std::string quoted;
  quoted.reserve(encoded.size() + 2);
  quoted += '"';
  quoted.append(encoded);
  quoted += '"';
  return quoted;
}

}  // namespace kliv
