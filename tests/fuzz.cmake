# Fuzz targets. Each target is always built as a plain replay runner, and ctest replays its saved
# corpus (tests/fuzz/corpus/<target>/, seeds and every crasher found) without libFuzzer. With
# -DKLIV_FUZZ=ON and clang, the libFuzzer executables fuzz_<target> are built as well, under
# AddressSanitizer and UndefinedBehaviorSanitizer; tests/fuzz/run_fuzzers.sh runs them.
set(KLIV_FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
set(KLIV_FUZZ_TARGETS fields level_codes level_loader picture)

set(KLIV_FUZZ_ENGINE OFF)
if(KLIV_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(KLIV_FUZZ_ENGINE ON)
    # Coverage feedback from the code under test, not only from the harness.
    foreach(lib kliv_shared kliv_game)
      target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    endforeach()
    target_link_options(kliv_shared INTERFACE -fsanitize=address,undefined)
  else()
    message(WARNING "KLIV_FUZZ needs clang; building only the replay runners")
  endif()
endif()

foreach(target ${KLIV_FUZZ_TARGETS})
  add_executable(fuzz_replay_${target} ${KLIV_FUZZ_DIR}/fuzz_${target}.cpp ${KLIV_FUZZ_DIR}/replay_main.cpp)
  target_link_libraries(fuzz_replay_${target} PRIVATE kliv_game)
  add_test(NAME fuzz_replay_${target} COMMAND fuzz_replay_${target} ${KLIV_FUZZ_DIR}/corpus/${target})

  if(KLIV_FUZZ_ENGINE)
    add_executable(fuzz_${target} ${KLIV_FUZZ_DIR}/fuzz_${target}.cpp)
    target_compile_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${target} PRIVATE kliv_game)
  endif()
endforeach()
