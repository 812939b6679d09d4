# Kept progress between starts (tests/progress/run.sh), on the front-end scenarios' data.
add_executable(progress_keep_loop ${CMAKE_CURRENT_SOURCE_DIR}/progress/keep_loop.cpp)
target_link_libraries(progress_keep_loop PRIVATE kliv_host)
add_test(NAME progress_kept_between_starts
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/progress/run.sh $<TARGET_FILE:kliv> $<TARGET_FILE:progress_keep_loop>
                 ${PROJECT_BINARY_DIR}/test-runs/frontend ${CMAKE_CURRENT_SOURCE_DIR}/scripts
                 ${PROJECT_BINARY_DIR}/test-runs/progress)
