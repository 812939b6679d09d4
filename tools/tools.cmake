# The data-file tools: kliv-level (level and code-list compiler and decompiler), kliv-pic
# (pictures to and from indexed PNG), kliv-render (a level drawn to PNG) and kliv-check (a level
# checker). Their shared parts are one library, which the unit tests link too.
find_package(PNG REQUIRED)
file(GLOB KLIV_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER KLIV_TOOL_SOURCES EXCLUDE REGEX "/kliv_[a-z]+_main\\.cpp$")
add_library(kliv_tools STATIC ${KLIV_TOOL_SOURCES})
target_link_libraries(kliv_tools PUBLIC kliv_game PRIVATE PNG::PNG)

foreach(tool level pic render check)
  add_executable(kliv-${tool} ${CMAKE_CURRENT_SOURCE_DIR}/kliv_${tool}_main.cpp)
  target_link_libraries(kliv-${tool} PRIVATE kliv_tools)
  # Beside kliv, so the content build and the tests find them in one place.
  set_target_properties(kliv-${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endforeach()
