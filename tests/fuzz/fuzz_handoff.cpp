// The hand-off file between our programs: any contents are read or refused with an error naming
// the file. What was read, written out again, is read back to the same values: the writer and
// the reader agree on every file the reader accepts.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "host/handoff.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace kliv;
  static const std::string input = (fuzz::scratchDir() / "handoff").string();
  static const std::string first = (fuzz::scratchDir() / "handoff-1").string();
  static const std::string second = (fuzz::scratchDir() / "handoff-2").string();
  fuzz::writeFile(input, fuzz::chars(data, size));

  std::string error;
  const std::optional<Handoff> h = readHandoff(input, error);
  if (!h) {
    fuzz::require(error.rfind(input + ": ", 0) == 0, "the error names the file");
    return 0;
  }
  // The first writing may round a stop time the file gave with more digits than the writer
  // keeps; from then on the text is fixed.
  fuzz::require(writeHandoff(first, *h, error), "an accepted hand-off can be written");
  const std::optional<Handoff> back = readHandoff(first, error);
  fuzz::require(back.has_value(), "a written hand-off is read back");
  fuzz::require(back->script == h->script && back->tonesFile == h->tonesFile && back->timeOfDay == h->timeOfDay &&
                    back->toneOffset == h->toneOffset && back->elapsed == h->elapsed &&
                    back->endStatus == h->endStatus && back->runner.next == h->runner.next &&
                    back->runner.resumeAt == h->runner.resumeAt && back->runner.waiting == h->runner.waiting &&
                    back->runner.waitingFor == h->runner.waitingFor &&
                    back->runner.waitDeadline == h->runner.waitDeadline &&
                    back->runner.keys.size() == h->runner.keys.size(),
                "the written values read back unchanged");
  for (std::size_t i = 0; i < h->runner.keys.size(); ++i) {
    const auto &a = h->runner.keys[i], &b = back->runner.keys[i];
    fuzz::require(a.at == b.at && a.down == b.down && a.key == b.key, "the keys read back unchanged");
  }
  fuzz::require(writeHandoff(second, *back, error) && slurp(second) == slurp(first), "writing again changes nothing");
  return 0;
}
