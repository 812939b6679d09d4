# kliv-gallery: pictures of the levels as they look at their start, for the level gallery.
add_executable(kliv-gallery ${CMAKE_CURRENT_SOURCE_DIR}/kliv_gallery_main.cpp)
target_link_libraries(kliv-gallery PRIVATE kliv_play_tools kliv_tools kliv_tool_args kliv_host)
set_target_properties(kliv-gallery PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
install(TARGETS kliv-gallery RUNTIME DESTINATION bin)
set_property(GLOBAL APPEND PROPERTY KLIV_INSTALLED_TARGETS kliv-gallery)
