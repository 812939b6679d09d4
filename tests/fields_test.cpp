// The field syntax of the data files and the two field decoders, with their encoders.
#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "frame/datafiles/fields_codec.h"
#include "frame/datafiles/fields_reader.h"

namespace kliv {
namespace {

OpenFile fileOf(std::string_view text, std::string name = "DAT\\TEST.DAT") {
  OpenFile f;
  f.name = std::move(name);
  f.data.assign(text.begin(), text.end());
  return f;
}

std::vector<std::string> allFields(std::string_view text) {
  OpenFile f = fileOf(text);
  std::vector<std::string> out;
  while (auto field = readField(f)) out.push_back(*field);
  return out;
}

TEST(NumberField, Decodes) {
  const char K = static_cast<char>(kNumberOffsetK);
  struct Case {
    std::string field;
    float value;
  } cases[] = {
      {"", 0},
      {"-", 0},
      {"+A", 1},                            // 'A' is one above K
      {"-AB", -3},
      {"   +AB  ", 3},                      // padded on either side
      {"xAB", 3},                           // any first character but '-' is positive
      {"AAB", 3},                           // the first character never adds
      {"-~", -62},
      {std::string("+A") + K + "@ !,0B", 3},  // K itself and everything below it add nothing
      {"+A A", 2},                          // an inner blank stays and adds nothing
      {" -", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeNumberField(c.field), c.value) << "field \"" << c.field << "\"";
}

TEST(NumberField, EncoderRoundTripsAndWritesNoDelimiter) {
  for (long v : {0L, 1L, -1L, 61L, 62L, 63L, 124L, 150L, -628L, 639L, 9999L, kMaxEncodedNumber, -kMaxEncodedNumber}) {
    const std::string e = encodeNumberField(v);
    EXPECT_EQ(decodeNumberField(e), static_cast<float>(v)) << v;
    EXPECT_EQ(e, encodeNumberField(v)) << "deterministic";
    EXPECT_EQ(e.find_first_of(",\" \r\n"), std::string::npos) << e;
    EXPECT_EQ(writeField(e), e) << "a number never needs quoting";
    for (char c : e) EXPECT_TRUE(c >= 0x21 && c <= 0x7E) << "printable: " << static_cast<int>(c);
  }
  EXPECT_THROW(encodeNumberField(kMaxEncodedNumber + 1), std::out_of_range);
  EXPECT_THROW(encodeNumberField(-kMaxEncodedNumber - 1), std::out_of_range);
}

TEST(TextField, DecodesToTheSameLengthAndBack) {
  const std::string plain = "LIN Gr\x81\xE1" "e \xC4\xC4 \xFA *ABC";
  const std::string stored = encodeTextField(plain);
  ASSERT_EQ(stored.size(), plain.size());
  EXPECT_NE(stored, plain);
  EXPECT_EQ(decodeTextField(stored), plain);
  EXPECT_EQ(static_cast<uint8_t>(encodeTextField("A")[0]), kTextConstantM - 'A');
  EXPECT_EQ(decodeTextField(""), "");
}

TEST(TextField, CharacterAboveTheConstantIsRefused) {
  const std::string above(1, static_cast<char>(kTextConstantM + 1));
  EXPECT_EQ(decodeTextField("ab" + above), std::nullopt);
  EXPECT_THROW(encodeTextField(above), std::invalid_argument);
}

// Every storable character, written as a field between two others, is read back as it was
// written, except the one that encodes to a double quote, which the writer refuses.
TEST(TextField, EveryStorableCharacterSurvivesTheFieldSyntax) {
  int refused = 0;
  for (int code = 0; code <= kTextConstantM; ++code) {
    const std::string plain = std::string("a") + static_cast<char>(code) + "b";
    for (const std::string& text : {plain, std::string(1, static_cast<char>(code))}) {
      const std::string stored = encodeTextField(text);
      if (!canWriteField(stored)) {
        EXPECT_THROW(writeField(stored), std::invalid_argument);
        ++refused;
        continue;
      }
      const std::string file = writeField(encodeTextField("X")) + "," + writeField(stored) + "\r\n" +
                               writeField(encodeTextField("Y"));
      const std::vector<std::string> fields = allFields(file);
      ASSERT_EQ(fields.size(), 3u) << "code " << code;
      EXPECT_EQ(decodeTextField(fields[1]), text) << "code " << code;
    }
  }
  EXPECT_EQ(refused, 2) << "only the character that encodes to a double quote";
  // None of the characters the game's texts use is that one.
  for (uint8_t c : {0x20, 0x7E, 0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A, 0xE1, 0xC4, 0xFA})
    EXPECT_TRUE(canWriteField(encodeTextField(std::string(1, static_cast<char>(c))))) << static_cast<int>(c);
}

TEST(FieldReader, SplitsFields) {
  struct Case {
    std::string text;
    std::vector<std::string> fields;
  } cases[] = {
      {"", {}},
      {" \r\n \n", {}},
      {"a,b\r\nc", {"a", "b", "c"}},
      {"a,b,\r\n", {"a", "b"}},
      {"  a,   b", {"a", "b"}},                  // leading blanks skipped
      {"\r\n\r\na\n\nb", {"a", "b"}},             // line ends between fields skipped
      {"a ,b", {"a ", "b"}},                     // trailing blanks belong to the field
      {"a,,b", {"a", "", "b"}},
      {"\"x,y\",z", {"x,y", "z"}},              // commas inside quotes belong to the field
      {"\"x\r\ny\"", {"x\r\ny"}},
      {"\"\",b", {"", "b"}},
      {"\"ab\"cd,e", {"ab", "e"}},              // text after the closing quote is dropped
      {"\"ab\"  \r\ne", {"ab", "e"}},
      {"a\"b,c", {"a\"b", "c"}},                // a quote inside an unquoted field is kept
      {"\"open, to the end", {"open, to the end"}},  // an unterminated quote runs to the end
  };
  for (const Case& c : cases) EXPECT_EQ(allFields(c.text), c.fields) << "text \"" << c.text << "\"";
}

TEST(FieldReader, PcHelpersChargeAndNameTheFileWhenItEnds) {
  Pc pc;
  pc.files.slots[2] = fileOf("+AB," + encodeTextField("Hi") + ",12.5,x", "DAT\\SOME.DAT");
  const int64_t before = pc.now;
  EXPECT_EQ(readNumberField(pc, 2, "the count"), 3);
  EXPECT_EQ(pc.now - before, pc.costs.fieldRead);
  EXPECT_EQ(readTextField(pc, 2, "a name"), "Hi");
  EXPECT_EQ(readPlainNumberField(pc, 2, "a size"), 12.5f);
  try {
    readPlainNumberField(pc, 2, "a size");
    ADD_FAILURE() << "x is no number";
  } catch (const RuntimeFailure& f) {
    EXPECT_NE(f.cause.find("DAT\\SOME.DAT"), std::string::npos) << f.cause;
  }
  try {
    readFieldOrFail(pc, 2, "the header");
    ADD_FAILURE() << "the file has ended";
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.cause, "DAT\\SOME.DAT: ends inside the header");
  }
}

TEST(FieldReader, TextAboveTheConstantNamesTheFile) {
  Pc pc;
  pc.files.slots[2] = fileOf(std::string("ab\xFF"), "DAT\\BAD.DAT");
  try {
    readTextField(pc, 2, "a record kind");
    ADD_FAILURE();
  } catch (const RuntimeFailure& f) {
    EXPECT_NE(f.cause.find("DAT\\BAD.DAT: a record kind"), std::string::npos) << f.cause;
    EXPECT_NE(f.cause.find("0xFF"), std::string::npos) << f.cause;
  }
}

}  // namespace
}  // namespace kliv
