/*
 * Cuts an open file into fields and turns them into numbers or texts for the loaders. Everything
 * moves the one read position kept in the OpenFile, so callers must ask for fields in the order
 * they were written. The Pc-level readers all go through readFieldOrFail, which charges the time
 * and reports a file that ends early; decoding or checking the content comes after that.
 */
#include "frame/datafiles/fields_reader.h"

#include <cstdio>

#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "frame/datafiles/fields_codec.h"

namespace kliv {

namespace {

bool isLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }

void skipBlanksAndLineEnds(OpenFile& f) {
  while (!f.atEnd() && (f.data[f.pos] == ' ' || isLineEnd(f.data[f.pos]))) ++f.pos;
}

}  // namespace

bool noFieldLeft(OpenFile& file) {
  skipBlanksAndLineEnds(file);
  return file.atEnd();
}

std::optional<std::string> readField(OpenFile& f) {
  // Besides testing for the end, this leaves the position on the field's first byte, so the access
  // below stays inside the data.
  if (noFieldLeft(f)) return std::nullopt;
  std::string field;
  if (f.data[f.pos] == '"') {
    ++f.pos;
    while (!f.atEnd() && f.data[f.pos] != '"') field += static_cast<char>(f.data[f.pos++]);
    if (f.atEnd()) return field;
    ++f.pos;  // the closing quote
    while (!f.atEnd() && f.data[f.pos] != ',' && !isLineEnd(f.data[f.pos])) ++f.pos;
    if (!f.atEnd() && f.data[f.pos] == ',') ++f.pos;
    return field;
  }
  while (!f.atEnd() && f.data[f.pos] != ',' && !isLineEnd(f.data[f.pos])) field += static_cast<char>(f.data[f.pos++]);
  // Only the comma is consumed here; a line end waits for the next call to skip it. So "1,,2"
  // yields an empty field in the middle, while a comma followed by a line end separates just once.
  if (!f.atEnd() && f.data[f.pos] == ',') ++f.pos;
  return field;
}

std::string readFieldOrFail(Pc& pc, int slot, std::string_view what) {
  pc.spend(pc.costs.fieldRead);
  OpenFile& f = pc.files.at(slot);
  std::optional<std::string> field = readField(f);
  if (!field) fail(f.name + ": ends inside " + std::string(what));
  return std::move(*field);
}

float readNumberField(Pc& pc, int slot, std::string_view what) {
  return decodeNumberField(readFieldOrFail(pc, slot, what));
}

std::string readTextField(Pc& pc, int slot, std::string_view what) {
  const std::string stored = readFieldOrFail(pc, slot, what);
  std::optional<std::string> plain = decodeTextField(stored);
  if (!plain) {
    // Decoding fails only on a character above the constant, so this search always finds one and
    // ends in fail; the dereference below is reached only with a decoded text.
    for (char c : stored) {
      if (static_cast<uint8_t>(c) > kTextConstantM) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(static_cast<uint8_t>(c)));
        fail(pc.files.at(slot).name + ": " + std::string(what) + " holds the character " + code +
             ", which no text field can hold");
      }
    }
  }
  return std::move(*plain);
}

float readPlainNumberField(Pc& pc, int slot, std::string_view what) {
  const std::string field = readFieldOrFail(pc, slot, what);
  std::size_t i = 0, end = field.size();
  while (i < end && field[i] == ' ') ++i;
  while (end > i && field[end - 1] == ' ') --end;
  const std::size_t start = i;
  if (i < end && (field[i] == '-' || field[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < end && field[i] >= '0' && field[i] <= '9') ++i, ++digits;
  if (i < end && field[i] == '.') {
    ++i;
    while (i < end && field[i] >= '0' && field[i] <= '9') ++i, ++digits;
  }
  // Accepts "-.5" and "5." but refuses ".", "1e5" and "3 4". At most 30 digits keeps the value
  // below 1e30, well within single precision's range, so strtof cannot overflow.
  if (digits == 0 || i != end || digits > 30)
    fail(pc.files.at(slot).name + ": " + std::string(what) + " \"" + field.substr(0, 20) + "\" is not a number");
  return std::strtof(field.substr(start, end - start).c_str(), nullptr);
}

void openFile(Pc& pc, int slot, std::string_view dosPath) {
  pc.spend(pc.costs.fileOpen);
  pc.files.open(slot, dosPath);
}

}  // namespace kliv
