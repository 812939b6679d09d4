# Every committed solution recording must still complete its level when kliv-replay plays it,
# and playing one twice must give byte-identical per-pass traces.
file(GLOB KLIV_RECORDINGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/recordings/LEV_*.LOG)
foreach(recording ${KLIV_RECORDINGS})
  get_filename_component(name ${recording} NAME_WE)
  string(REGEX REPLACE "^LEV_0*([0-9])" "\\1" level ${name})
  add_test(NAME replay_${name}_completes COMMAND kliv-replay ${level})
  add_test(NAME replay_${name}_trace_repeats
           COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:kliv-replay> -DLEVEL=${level}
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR}/replay_${name} -P ${CMAKE_CURRENT_SOURCE_DIR}/replay/trace_twice.cmake)
endforeach()

# The unit tests of the play tools (pilot, replay runner) link them.
target_link_libraries(kliv_tests PRIVATE kliv_play_tools)

# Menu item 5 must have a solution to show for every level a player can reach.
add_test(NAME replay_every_level_has_a_recording
         COMMAND ${CMAKE_COMMAND} -DCONTENT=${PROJECT_SOURCE_DIR}/content
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/replay/every_level_recorded.cmake)
