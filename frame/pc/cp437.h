// Code page 437, the character set of the screen: conversion from and to the UTF-8 of our sources,
// scripts and terminals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kliv {

// UTF-8 to code page 437; a character the code page lacks becomes '?'.
std::string cp437(std::string_view utf8);
// Like cp437, but nullopt when a character has no code page 437 form (for tools that must refuse).
std::optional<std::string> cp437Exact(std::string_view utf8);
// Code page 437 to UTF-8 (control codes 1..31 and 127 as their graphic forms, 0 as a blank).
std::string utf8FromCp437(std::string_view cp);
// The Unicode code point of one code page 437 character.
char32_t unicodeOf(unsigned char c);

}  // namespace kliv
