// glibc's malloc_trim, which the solver calls between its styles of flying to hand memory back;
// Emscripten's C library has none, and a wasm heap never shrinks anyway.
#pragma once

#include <cstddef>

extern "C" int malloc_trim(std::size_t pad);
