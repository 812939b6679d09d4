# kliv under long runs of random keys: every way through the menus and play must hold up.
foreach(seed 0 1)
  add_test(NAME kliv_random_keys_${seed}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_case.sh --status 0 --
                   $<TARGET_FILE:kliv> --headless --stop-after 900
                   --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/random_keys_${seed}.txt)
endforeach()
