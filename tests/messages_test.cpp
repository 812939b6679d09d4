// What a message echoes of an input: printable UTF-8 as it is, every other byte escaped, and a
// line's worth at most, so that a stray NUL, a byte of another code page or a 3 MB script line
// stays one readable line on the terminal.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/options.h"
#include "host/script.h"
#include "host/settings.h"
#include "frame/pc/shown_text.h"

namespace kliv {
namespace {

TEST(ShownText, PrintableUtf8StaysEveryOtherByteIsEscaped) {
  const struct {
    std::string in, shown;
  } cases[] = {
      {"Größe", "Größe"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\n", "tab\\x09here\\x0A"},
      {"\x1B[2J", "\\x1B[2J"},          // a terminal's escape sequence, harmless when shown
      {"caf\xE9", "caf\\xE9"},          // Latin-1, not UTF-8
      {"\xC3", "\\xC3"},                // a sequence cut short
      {"\xC0\xAF", "\\xC0\\xAF"},       // an overlong slash
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xC2\x85", "\\xC2\\x85"},       // a C1 control
      {"\x7F", "\\x7F"},
      {"\xE2\x94\x80", "\xE2\x94\x80"},  // the box-drawing line the programs print
  };
  for (const auto& c : cases) EXPECT_EQ(shownText(c.in), c.shown) << c.shown;
}

TEST(ShownText, ALongTextIsCutWithItsLength) {
  EXPECT_EQ(shownText(std::string(10, 'x'), 4), "xxxx ... (10 bytes)");
  EXPECT_EQ(shownText(std::string(4, 'x'), 4), "xxxx");
  // Characters are counted, not bytes: an umlaut is not cut in half.
  EXPECT_EQ(shownText("äöüß", 2), "äö ... (8 bytes)");
}

TEST(ShownText, ScriptsSettingsAndOptionsEchoTheirInputShown) {
  std::string error;
  EXPECT_FALSE(parseScript("wait 1\npress " + std::string(3'000'000, 'k') + "\n", "keys.txt", error));
  EXPECT_LT(error.size(), 400u);
  EXPECT_EQ(error.rfind("keys.txt:2: ", 0), 0u) << error.substr(0, 100);
  EXPECT_NE(error.find(" ... (30000"), std::string::npos) << error;

  EXPECT_FALSE(parseScript(std::string("pres\0s\xFF x\n", 11), "keys.txt", error));
  EXPECT_EQ(error, "keys.txt:1: unknown command 'pres\\x00s\\xFF'");

  std::ostringstream err;
  Settings s;
  readSettings("speed = 1\x1B[31m\n", "kliv.cfg", s, {}, err);
  EXPECT_EQ(err.str(), "kliv.cfg:1: speed: '1\\x1B[31m' is not a factor from 0.01 to 1000 (skipped)\n");

  std::string word = "--sp\xE9" "ed";
  char* argv[] = {const_cast<char*>("kliv"), word.data()};
  EXPECT_FALSE(parseHostOptions(2, argv, error));
  EXPECT_EQ(error, "unknown option --sp\\xE9ed");
}

}  // namespace
}  // namespace kliv
