# Start-up of kliv, run headless with scripts.
set(KLIV_CASE ${CMAKE_CURRENT_SOURCE_DIR}/run_case.sh)
set(KLIV_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/scripts)
set(KLIV_RUNS ${PROJECT_BINARY_DIR}/test-runs)

# Without DAT\Lev_XXX.DAT the program stops through its error screen with status 1.
file(MAKE_DIRECTORY ${KLIV_RUNS}/without_codes/DAT)
add_test(NAME kliv_startup_without_codes
         COMMAND ${KLIV_CASE} --status 1 --in ${KLIV_RUNS}/without_codes --
                 $<TARGET_FILE:kliv> --headless --script ${KLIV_SCRIPTS}/startup_without_codes.txt)

# A tone log is a headless run's: asked for in a window, kliv refuses at once, before any window
# opens (no display is needed to see it).
add_test(NAME kliv_tones_refused_in_a_window
         COMMAND ${KLIV_CASE} --status 2 -- env -u DISPLAY -u WAYLAND_DISPLAY $<TARGET_FILE:kliv>
                 --tones ${KLIV_RUNS}/window_tones.log)
set_tests_properties(kliv_tones_refused_in_a_window PROPERTIES
                     PASS_REGULAR_EXPRESSION "--tones needs --headless" FAIL_REGULAR_EXPRESSION "run_case.sh: exit status")
