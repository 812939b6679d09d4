# plopp run headless as kliv runs it, and refused without its token.
target_link_libraries(kliv_tests PRIVATE kliv_closing)

# The token as kliv passes it, from the one header both programs use; given in lower case, as
# plopp must accept it.
file(STRINGS ${PROJECT_SOURCE_DIR}/closing/launch_token.h PLOPP_TOKEN_LINE REGEX "kLaunchToken = \"")
string(REGEX REPLACE ".*kLaunchToken = \"([^\"]*)\".*" "\\1" PLOPP_TOKEN "${PLOPP_TOKEN_LINE}")
string(TOLOWER "${PLOPP_TOKEN}" PLOPP_TOKEN_LOWER)

set(PLOPP_RUNS ${PROJECT_BINARY_DIR}/test-runs/plopp)
file(MAKE_DIRECTORY ${PLOPP_RUNS})

# The whole sequence with the token, screenshots of each part into the run directory, ended by
# a key on the closing screen. The data (the closing screen's pictures) is found beside plopp.
# The tones: the sunset's three, then the three of the star's burst, and no bell.
add_test(NAME plopp_sequence_with_token
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_case.sh --status 0 --in ${PLOPP_RUNS}
                 --tones ${PLOPP_RUNS}/plopp_sequence_tones.log
                 --expect-tones ${CMAKE_CURRENT_SOURCE_DIR}/scripts/plopp_sequence_tones.txt --
                 $<TARGET_FILE:plopp> --headless --stop-after 900 --tones ${PLOPP_RUNS}/plopp_sequence_tones.log
                 --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/plopp_sequence.txt "${PLOPP_TOKEN_LOWER}")

# Without the token plopp answers and ends at once with its status of refusal.
add_test(NAME plopp_refused_without_token
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_case.sh --status 1 --in ${PLOPP_RUNS} --
                 $<TARGET_FILE:plopp> --headless --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/plopp_refused.txt)
