// Included before every source of the browser build: Emscripten 3.1.6 ships a C++ library from
// before std::bit_cast and the floating-point std::to_chars and std::from_chars. These stand in
// for them with the same results for what our programs convert: the shortest text that reads
// back to the same value, and plain decimal numbers read in.
#pragma once

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_to_chars)
namespace kliv_std_compat {

template <class F>
F readBack(const char* text) {
  if constexpr (std::is_same_v<F, float>) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// The fewest digits (after the point for fixed, in all for general) that read back exactly.
template <class F>
std::to_chars_result shortest(char* first, char* last, F value, bool fixed) {
  char text[512];
  for (int digits = fixed ? 0 : 1; digits <= 120; ++digits) {
    std::snprintf(text, sizeof text, fixed ? "%.*f" : "%.*g", digits, static_cast<double>(value));
    if (readBack<F>(text) == value || value != value) break;
  }
  const std::size_t n = std::strlen(text);
  if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

template <class F>
std::from_chars_result parse(const char* first, const char* last, F& value) {
  // from_chars takes no blanks, no '+' and no hexadecimal prefix; strtod would.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || !(*p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N') ||
      (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
    return {first, std::errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  const F v = std::is_same_v<F, float> ? std::strtof(text.c_str(), &end) : std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  value = v;
  return {first + (end - text.c_str()), std::errc()};
}

}  // namespace kliv_std_compat

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
  return kliv_std_compat::shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return kliv_std_compat::shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return kliv_std_compat::shortest(first, last, value, format == chars_format::fixed);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return kliv_std_compat::shortest(first, last, value, format == chars_format::fixed);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return kliv_std_compat::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return kliv_std_compat::parse(first, last, value);
}
}  // namespace std
#endif
