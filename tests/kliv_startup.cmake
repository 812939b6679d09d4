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
# speed:virtual seconds; at a thousand times the speed a virtual second is a thousand times the work.
foreach(run 0.01:20 1000:4)
  string(REPLACE ":" ";" run ${run})
  list(GET run 0 speed)
  list(GET run 1 seconds)
  add_test(NAME kliv_startup_at_speed_${speed}
           COMMAND $<TARGET_FILE:kliv> --headless --speed ${speed} --stop-after ${seconds})
  set_tests_properties(kliv_startup_at_speed_${speed} PROPERTIES WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/data
                       PASS_REGULAR_EXPRESSION "stopped after ${seconds} virtual seconds" TIMEOUT 60)
endforeach()

# A tone log is a headless run's: asked for in a window, kliv refuses at once, before any window
# opens (no display is needed to see it).
add_test(NAME kliv_tones_refused_in_a_window
         COMMAND ${KLIV_CASE} --status 2 -- env -u DISPLAY -u WAYLAND_DISPLAY $<TARGET_FILE:kliv>
                 --tones ${KLIV_RUNS}/window_tones.log)
set_tests_properties(kliv_tones_refused_in_a_window PROPERTIES
                     PASS_REGULAR_EXPRESSION "--tones needs --headless" FAIL_REGULAR_EXPRESSION "run_case.sh: exit status")
