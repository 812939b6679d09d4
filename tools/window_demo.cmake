# kliv-window-demo: the window backend by hand (keys, scan codes, joystick, fullscreen, speaker).
add_executable(kliv-window-demo ${CMAKE_CURRENT_SOURCE_DIR}/window_demo.cpp)
target_link_libraries(kliv-window-demo PRIVATE kliv_shared kliv_host)
