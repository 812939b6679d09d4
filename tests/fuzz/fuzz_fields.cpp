// The field reader with both decoders: any bytes split into fields without reading past the
// file; the text decoder keeps the length and undoes itself; a field the writer accepts is read
// back unchanged.
#include <cstddef>
#include <cstdint>

#include "frame/datafiles/fields_codec.h"
#include "frame/datafiles/fields_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace kliv;
  OpenFile f;
  f.name = "DAT\\FUZZ.DAT";
  f.data.assign(data, data + size);
  std::size_t fields = 0;
  while (std::optional<std::string> field = readField(f)) {
    fuzz::require(f.pos <= f.data.size(), "read position inside the file");
    fuzz::require(++fields <= size + 1, "every field consumes input");
    const float value = decodeNumberField(*field);
    fuzz::require(value == value, "a number field decodes to a number");
    if (std::optional<std::string> plain = decodeTextField(*field)) {
      fuzz::require(plain->size() == field->size(), "text decoding keeps the length");
      fuzz::require(encodeTextField(*plain) == *field, "text decoding undoes itself");
    }
    if (canWriteField(*field)) {
      OpenFile back;
      const std::string written = writeField(*field) + ",";
      back.data.assign(written.begin(), written.end());
      std::optional<std::string> reread = readField(back);
      fuzz::require(reread && *reread == *field, "a written field reads back");
    }
  }
  return 0;
}
