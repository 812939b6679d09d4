# The backends' shared option handling, seen from the program: failures before the run starts.
if(KLIV_WINDOW)
  # makeHost could open a real window in this build; the unit tests must not ask it to.
  target_compile_definitions(kliv_tests PRIVATE KLIV_TEST_HAVE_WINDOW=1)
endif()

# A bad script line ends the run with status 2 before anything starts.
add_test(NAME kliv_headless_bad_script_line
         COMMAND $<TARGET_FILE:kliv> --headless --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/bad_line.txt)
set_tests_properties(kliv_headless_bad_script_line PROPERTIES
                     PASS_REGULAR_EXPRESSION "bad_line.txt:3: unknown command 'presss'")
add_test(NAME kliv_headless_bad_script_status
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_case.sh --status 2 --
                 $<TARGET_FILE:kliv> --headless --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/bad_line.txt)
add_test(NAME kliv_bad_option_status
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_case.sh --status 2 -- $<TARGET_FILE:kliv> --speed 0)
if(NOT KLIV_WINDOW)
  add_test(NAME kliv_without_window_needs_headless
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_case.sh --status 2 -- $<TARGET_FILE:kliv>)
endif()
