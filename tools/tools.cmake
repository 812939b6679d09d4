# The data-file tools: kliv-level (level and code-list compiler and decompiler), kliv-pic
# (pictures to and from indexed PNG), kliv-render (a level drawn to PNG) and kliv-check (a level
# checker). Their shared parts are one library, which the unit tests link too.
find_package(PNG REQUIRED)
# Listed, not globbed: other tools live in this directory too.
set(KLIV_TOOL_SOURCES code_source level_check level_file level_play_check level_source picture_files png_indexed
    screen_image source_text tool_files)
list(TRANSFORM KLIV_TOOL_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
list(TRANSFORM KLIV_TOOL_SOURCES APPEND .cpp)
add_library(kliv_tools STATIC ${KLIV_TOOL_SOURCES})
# The checker flies levels as the play tools do.
target_link_libraries(kliv_tools PUBLIC kliv_game kliv_play_tools PRIVATE PNG::PNG)

# The command line of every tool main (these four, the play tools, kliv-record).
add_library(kliv_tool_args STATIC ${CMAKE_CURRENT_SOURCE_DIR}/tool_args.cpp)
target_include_directories(kliv_tool_args PUBLIC ${PROJECT_SOURCE_DIR})

foreach(tool level pic render check)
  add_executable(kliv-${tool} ${CMAKE_CURRENT_SOURCE_DIR}/kliv_${tool}_main.cpp)
  target_link_libraries(kliv-${tool} PRIVATE kliv_tools kliv_tool_args)
  # Beside kliv, so the content build and the tests find them in one place.
  set_target_properties(kliv-${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  install(TARGETS kliv-${tool} RUNTIME DESTINATION bin)
  set_property(GLOBAL APPEND PROPERTY KLIV_INSTALLED_TARGETS kliv-${tool})
endforeach()
