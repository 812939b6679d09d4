// Build-time generator of the glyph tables: reads two PSF1 console fonts with a Unicode table
// (8 x 16 and 8 x 14) and writes a C++ source with one glyph per code page 437 character.
//
//   kliv_glyphgen font16.psf font14.psf out.cpp
//
// A character the font lacks gets a visible box, so a missing glyph shows on screen instead of
// silently printing a blank.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "frame/pc/cp437.h"
#include "frame/pc/write_file.h"

namespace {

struct Font {
  int height = 0;
  std::vector<uint8_t> bitmaps;      // glyph count x height bytes
  std::map<char32_t, int> glyphOf;   // Unicode code point -> glyph index
};

constexpr uint8_t kPsf1Magic0 = 0x36, kPsf1Magic1 = 0x04;
constexpr uint8_t kPsf1Mode512 = 0x01, kPsf1ModeHasTab = 0x02, kPsf1ModeSeq = 0x04;
constexpr uint16_t kPsf1Separator = 0xFFFF, kPsf1StartSeq = 0xFFFE;

bool readFont(const char* path, Font& font) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 4 || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1) {
    std::fprintf(stderr, "glyphgen: %s is not a PSF1 font\n", path);
    return false;
  }
  const uint8_t mode = data[2];
  font.height = data[3];
  const int count = (mode & kPsf1Mode512) ? 512 : 256;
  const std::size_t bitmapBytes = static_cast<std::size_t>(count) * font.height;
  if (!(mode & (kPsf1ModeHasTab | kPsf1ModeSeq)) || data.size() < 4 + bitmapBytes) {
    std::fprintf(stderr, "glyphgen: %s has no Unicode table or is short\n", path);
    return false;
  }
  font.bitmaps.assign(data.begin() + 4, data.begin() + 4 + static_cast<std::ptrdiff_t>(bitmapBytes));

  // The Unicode table: per glyph, code points up to 0xFFFF; sequences after 0xFFFE are
  // combinations we do not need.
  std::size_t pos = 4 + bitmapBytes;
  for (int glyph = 0; glyph < count && pos + 1 < data.size(); ++glyph) {
    bool inSequence = false;
    while (pos + 1 < data.size()) {
      const uint16_t u = static_cast<uint16_t>(data[pos] | data[pos + 1] << 8);
      pos += 2;
      if (u == kPsf1Separator) break;
      if (u == kPsf1StartSeq) inSequence = true;
      if (!inSequence) font.glyphOf.emplace(u, glyph);
    }
  }
  return true;
}

// An outlined box in the cell, for characters the font lacks.
std::vector<uint8_t> fallbackBox(int height) {
  std::vector<uint8_t> rows(height, 0);
  for (int y = 2; y < height - 2; ++y) rows[y] = 0x42;
  rows[2] = rows[height - 3] = 0x7E;
  return rows;
}

// The block elements are pure geometry, so the ones the font lacks are drawn here.
bool blockElement(char32_t u, int height, std::vector<uint8_t>& rows) {
  rows.assign(height, 0);
  for (int y = 0; y < height; ++y) {
    switch (u) {
      case 0x2580: rows[y] = y < height / 2 ? 0xFF : 0x00; break;   // upper half
      case 0x2584: rows[y] = y >= height / 2 ? 0xFF : 0x00; break;  // lower half
      case 0x258C: rows[y] = 0xF0; break;                           // left half
      case 0x2590: rows[y] = 0x0F; break;                           // right half
      case 0x2593: rows[y] = y % 2 ? 0xEE : 0xBB; break;            // dark shade
      default: return false;
    }
  }
  return true;
}

void writeTable(std::FILE* out, const Font& font, const char* name, const char* fontName) {
  std::fprintf(out, "const uint8_t %s[256][%d] = {\n", name, font.height);
  std::string missing;
  for (int c = 0; c < 256; ++c) {
    const char32_t u = kliv::unicodeOf(static_cast<unsigned char>(c));
    std::vector<uint8_t> rows;
    const auto it = font.glyphOf.find(u);
    if (it != font.glyphOf.end()) {
      const auto first = font.bitmaps.begin() + static_cast<std::ptrdiff_t>(it->second) * font.height;
      rows.assign(first, first + font.height);
    } else if (!blockElement(u, font.height, rows)) {
      missing += ' ';
      missing += std::to_string(c);
      rows = fallbackBox(font.height);
    }
    std::fprintf(out, "    {");
    for (int y = 0; y < font.height; ++y) std::fprintf(out, "%s0x%02X", y ? ", " : "", rows[y]);
    std::fprintf(out, "},  // %d U+%04X\n", c, static_cast<unsigned>(u));
  }
  std::fprintf(out, "};\n\n");
  if (!missing.empty()) std::fprintf(stderr, "glyphgen: %s lacks codes%s; they show as boxes\n", fontName, missing.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kliv_glyphgen font16.psf font14.psf out.cpp\n");
    return 2;
  }
  Font f16, f14;
  if (!readFont(argv[1], f16) || !readFont(argv[2], f14)) return 1;
  if (f16.height != 16 || f14.height != 14) {
    std::fprintf(stderr, "glyphgen: expected fonts of 16 and 14 rows, got %d and %d\n", f16.height, f14.height);
    return 1;
  }
  kliv::FileWriter file(argv[3]);
  std::FILE* out = kliv::openWriterStream(file);
  if (!out) {
    std::fprintf(stderr, "glyphgen: %s\n", file.error().c_str());
    return 1;
  }
  std::fprintf(out,
               "// Generated by kliv_glyphgen from the Terminus console fonts Uni2-Terminus16 and\n"
               "// Uni2-Terminus14 (console-setup-linux). Do not edit.\n"
               "//\n"
               "// Terminus Font is licensed under the SIL Open Font License, Version 1.1.\n"
               "// Copyright (c) 2010 Dimitar Toshkov Zhekov, with Reserved Font Name \"Terminus Font\".\n"
               "// The full notice and licence are in frame/pc/GLYPHS-LICENSE.txt.\n"
               "#include \"frame/pc/glyphs.h\"\n\n"
               "namespace kliv {\n\n");
  writeTable(out, f16, "kGlyphs8x16", "Uni2-Terminus16");
  writeTable(out, f14, "kGlyphs8x14", "Uni2-Terminus14");
  std::fprintf(out, "}  // namespace kliv\n");
  const bool closed = std::fclose(out) == 0;
  const std::string error = closed ? file.commit() : file.error();
  if (!error.empty()) {
    std::fprintf(stderr, "glyphgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
