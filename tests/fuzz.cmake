# Fuzz targets. Each target is always built as a plain replay runner, and ctest replays its saved
# corpus (tests/fuzz/corpus/<target>/, seeds and every crasher found) without libFuzzer. With
# -DKLIV_FUZZ=ON and clang, the libFuzzer executables fuzz_<target> are built as well, under
# AddressSanitizer and UndefinedBehaviorSanitizer; tests/fuzz/run_fuzzers.sh runs them.
set(KLIV_FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
# target -> the library holding the code it reaches
set(KLIV_FUZZ_TARGETS
  fields:kliv_game
  level_codes:kliv_game
  level_loader:kliv_game
  picture:kliv_game
  script:kliv_host
  handoff:kliv_host
  level_source:kliv_tools
  picture_png:kliv_tools)

set(KLIV_FUZZ_ENGINE OFF)
if(KLIV_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(KLIV_FUZZ_ENGINE ON)
    # Coverage feedback from the code under test, not only from the harness.
    foreach(lib kliv_shared kliv_game kliv_entries kliv_host kliv_tools)
      target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    endforeach()
    target_link_options(kliv_shared INTERFACE -fsanitize=address,undefined)
    # The flood fill, the outline walk and the glyph blitter test every pixel they visit:
    # traced, those comparisons took most of the level loader's time and teach the fuzzer little,
    # as they compare pixels, not bytes of the input. There, the undefined-behaviour checks of
    # memory accesses (which also kept the per-pixel helpers from being inlined) are left to
    # AddressSanitizer; the arithmetic checks stay. The fill gets no coverage feedback at all:
    # its few branches are all taken by any fill, and its counters only rewarded inputs that
    # fill more, the slowest ones.
    foreach(source frame/pc/draw_paint.cpp frame/pc/ellipse_outline.cpp frame/pc/text.cpp)
      set_property(SOURCE ${PROJECT_SOURCE_DIR}/${source} DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
                   COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp
                                   -fno-sanitize=alignment,null,object-size,pointer-overflow,bounds,vptr)
    endforeach()
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/frame/pc/draw_paint.cpp DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
                 COMPILE_OPTIONS -fno-sanitize-coverage=inline-8bit-counters,pc-table,indirect-calls)
  else()
    message(WARNING "KLIV_FUZZ needs clang; building only the replay runners")
  endif()
endif()

foreach(entry ${KLIV_FUZZ_TARGETS})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 target)
  list(GET entry 1 library)
  add_executable(fuzz_replay_${target} ${KLIV_FUZZ_DIR}/fuzz_${target}.cpp ${KLIV_FUZZ_DIR}/replay_main.cpp)
  target_link_libraries(fuzz_replay_${target} PRIVATE ${library})
  add_test(NAME fuzz_replay_${target} COMMAND fuzz_replay_${target} ${KLIV_FUZZ_DIR}/corpus/${target})

  if(KLIV_FUZZ_ENGINE)
    add_executable(fuzz_${target} ${KLIV_FUZZ_DIR}/fuzz_${target}.cpp)
    target_compile_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${target} PRIVATE ${library})
  endif()
endforeach()
