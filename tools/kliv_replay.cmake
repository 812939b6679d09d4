# kliv-replay (a level's solution played headless) and what the play tools share: running an
# attempt as a replay, stepping it pass by pass, the per-pass trace.
file(GLOB KLIV_PLAY_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/play/*.cpp)
add_library(kliv_play_tools STATIC ${KLIV_PLAY_TOOL_SOURCES})
target_link_libraries(kliv_play_tools PUBLIC kliv_game)

add_executable(kliv-replay ${CMAKE_CURRENT_SOURCE_DIR}/kliv_replay_main.cpp)
target_link_libraries(kliv-replay PRIVATE kliv_play_tools)
set_target_properties(kliv-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
