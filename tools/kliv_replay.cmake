# kliv-replay (a level's solution played headless) and what the play tools share: running an
# attempt as a replay, stepping it pass by pass, the per-pass trace, the pilot, their mains'
# exit statuses and error reports.
set(KLIV_PLAY_TOOL_SOURCES pilot play_tool replay_run)
list(TRANSFORM KLIV_PLAY_TOOL_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/play/)
list(TRANSFORM KLIV_PLAY_TOOL_SOURCES APPEND .cpp)
add_library(kliv_play_tools STATIC ${KLIV_PLAY_TOOL_SOURCES})
target_link_libraries(kliv_play_tools PUBLIC kliv_entries)

add_executable(kliv-replay ${CMAKE_CURRENT_SOURCE_DIR}/kliv_replay_main.cpp)
target_link_libraries(kliv-replay PRIVATE kliv_play_tools kliv_tool_args)
set_target_properties(kliv-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# The solver: a search over held steering codes on copies of the game, its sub-goals from hints,
# and the robustness of a recording. kliv-solve writes what it finds as the solution recording.
set(KLIV_SOLVER_SOURCES field_maps hints memory_limit robustness search snapshot steering_codes worker_pool)
list(TRANSFORM KLIV_SOLVER_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/solve/)
list(TRANSFORM KLIV_SOLVER_SOURCES APPEND .cpp)
add_library(kliv_solver STATIC ${KLIV_SOLVER_SOURCES})
find_package(Threads REQUIRED)
target_link_libraries(kliv_solver PUBLIC kliv_play_tools Threads::Threads)

add_executable(kliv-solve ${CMAKE_CURRENT_SOURCE_DIR}/kliv_solve_main.cpp)
target_link_libraries(kliv-solve PRIVATE kliv_solver kliv_tool_args)
set_target_properties(kliv-solve PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# kliv-record: a level played by a person in the window, written as its solution recording.
add_executable(kliv-record ${CMAKE_CURRENT_SOURCE_DIR}/kliv_record_main.cpp)
target_link_libraries(kliv-record PRIVATE kliv_entries kliv_host kliv_tool_args)
set_target_properties(kliv-record PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
# The play tools are for level makers too; installed, they find the data as kliv does.
install(TARGETS kliv-replay kliv-solve kliv-record RUNTIME DESTINATION bin)
set_property(GLOBAL APPEND PROPERTY KLIV_INSTALLED_TARGETS kliv-replay kliv-solve kliv-record)
