// The field syntax of all data files: fields separated by commas or line ends. Reading a field
// skips leading blanks and line ends; a field that then begins with a double quote runs to the
// next double quote, any other field up to (not including) the next comma or line end.
//
// Details this reader settles:
// - Trailing blanks of an unquoted field belong to it (the number decoder trims them anyway;
//   the writer quotes a text with edge blanks).
// - After a closing quote, whatever stands before the next comma or line end belongs to no field
//   and is dropped, and a comma there is consumed with it.
// - A quoted field whose closing quote is missing runs to the end of the file: the damage then
//   shows as a file that ends inside the record that follows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/pc/files.h"

namespace kliv {

class Pc;

// The next field, or nullopt if only blanks and line ends are left.
std::optional<std::string> readField(OpenFile& file);
// True if no further field follows: only blanks and line ends are left. Moves past them.
bool noFieldLeft(OpenFile& file);

// Pc-level reading from an open file slot: each field costs pc.costs.fieldRead. A file that has
// no field left is a RuntimeFailure "<file>: ends inside <what>".
std::string readFieldOrFail(Pc& pc, int slot, std::string_view what);
// The next field through decodeNumberField.
float readNumberField(Pc& pc, int slot, std::string_view what);
// The next field through decodeTextField; a character above the text constant is a
// RuntimeFailure naming the file and what was read.
std::string readTextField(Pc& pc, int slot, std::string_view what);
// The next field as a plain decimal number (the picture size files); anything else is a
// RuntimeFailure naming the file.
float readPlainNumberField(Pc& pc, int slot, std::string_view what);

// Opens a file slot and charges the open to the virtual clock.
void openFile(Pc& pc, int slot, std::string_view dosPath);

}  // namespace kliv
