# Every committed solution recording must still complete its level when kliv-replay plays it,
# and playing one twice must give byte-identical per-pass traces, the ones its pin in
# content/recordings/trace_pins.txt names (tools/pin_traces.sh renews the pins).
include(${CMAKE_CURRENT_SOURCE_DIR}/replay/trace_pin_tests.cmake)
file(GLOB KLIV_RECORDINGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/recordings/LEV_*.LOG)
foreach(recording ${KLIV_RECORDINGS})
  get_filename_component(name ${recording} NAME_WE)
  string(REGEX REPLACE "^LEV_0*([0-9])" "\\1" level ${name})
  add_test(NAME replay_${name}_completes COMMAND kliv-replay ${level})
  kliv_trace_pin_test(replay_${name}_trace_pinned ${KLIV_DATA_DIR} ${PROJECT_SOURCE_DIR}/content/recordings/trace_pins.txt
                      ${recording})
endforeach()

# The unit tests of the play tools (pilot, replay runner) link them.
target_link_libraries(kliv_tests PRIVATE kliv_play_tools)

# Menu item 5 must have a solution to show for every level a player can reach.
add_test(NAME replay_every_level_has_a_recording
         COMMAND ${CMAKE_COMMAND} -DCONTENT=${PROJECT_SOURCE_DIR}/content
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/replay/every_level_recorded.cmake)
