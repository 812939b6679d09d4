// For the test of kept progress: keeps one of two progress records in FILE over and over, in
// turn, until it is killed, so that a kill falls in the middle of a write.
#include <iostream>
#include <string>

#include "host/progress.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: keep_loop FILE\n";
    return 2;
  }
  kliv::ProgressStore store(std::filesystem::path(argv[1]), "keep_loop");
  const kliv::KeptProgress records[] = {{1, "WOLKE"}, {4, "ZWANZIG ZEICHEN LANG"}};
  for (unsigned long i = 0;; ++i)
    if (!store.keep(records[i % 2], std::cerr)) return 1;
}
