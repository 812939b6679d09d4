# Start-up of kliv, run headless with scripts.
set(KLIV_CASE ${CMAKE_CURRENT_SOURCE_DIR}/run_case.sh)
set(KLIV_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/scripts)
set(KLIV_RUNS ${PROJECT_BINARY_DIR}/test-runs)

# Without DAT\Lev_XXX.DAT the program stops through its error screen with status 1.
file(MAKE_DIRECTORY ${KLIV_RUNS}/without_codes/DAT)
add_test(NAME kliv_startup_without_codes
         COMMAND ${KLIV_CASE} --status 1 --in ${KLIV_RUNS}/without_codes --
                 $<TARGET_FILE:kliv> --headless --script ${KLIV_SCRIPTS}/startup_without_codes.txt)

# The ends of the speed range: the whole clock arithmetic stays in range (the sanitizer build ends
# at the first signed overflow), and the slowest speed's calibration does not spin for minutes.
foreach(speed 0.01 1000)
  add_test(NAME kliv_startup_at_speed_${speed}
           COMMAND $<TARGET_FILE:kliv> --headless --speed ${speed} --stop-after 20)
  set_tests_properties(kliv_startup_at_speed_${speed} PROPERTIES WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/data
                       PASS_REGULAR_EXPRESSION "stopped after 20 virtual seconds" TIMEOUT 60)
endforeach()
