# The data-file tools: unit tests link their library; the cases below run the executables on the
# shipped data. The render hashes of the fixture levels are FNV-1a over the pixel indices of the loaded level's screen
# (kliv-render --hash): a change in the loader, the rasteriser, the glyphs or a fixture level
# shows here first. When a change is meant, render the level, look at it, and update the hash.
find_package(PNG REQUIRED)
target_link_libraries(kliv_tests PRIVATE kliv_tools kliv_tool_args PNG::PNG)
add_dependencies(kliv_tests kliv_data kliv-level kliv-pic kliv-render kliv-check kliv-replay kliv-solve)

set(tools_data ${PROJECT_BINARY_DIR}/data)
# The fixture levels of the hashes are the pace fixtures (pacing.cmake).
set(render_hashes
  000 cb36f23b1fabb96c
  001 8cda15b3eb7e07f7
  002 037046f3fec35a7c)
while(render_hashes)
  list(POP_FRONT render_hashes level hash)
  add_test(NAME tools.render_hash.${level}
           COMMAND kliv-render --hash ${PROJECT_BINARY_DIR}/test-runs/pacing/DAT/LEV_${level}.DAT)
  set_tests_properties(tools.render_hash.${level} PROPERTIES PASS_REGULAR_EXPRESSION "^fnv1a64 ${hash}\n$")
endwhile()

file(GLOB shipped_levels CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/levels/*.lvl)
foreach(src ${shipped_levels})
  get_filename_component(name ${src} NAME_WE)
  add_test(NAME tools.check.${name} COMMAND kliv-check ${tools_data}/DAT/${name}.DAT)
  set_tests_properties(tools.check.${name} PROPERTIES PASS_REGULAR_EXPRESSION ": OK\n$" FAIL_REGULAR_EXPRESSION "error: ")
endforeach()

foreach(tool level pic render check replay solve record)
  add_test(NAME tools.help.kliv-${tool} COMMAND kliv-${tool} --help)
  set_tests_properties(tools.help.kliv-${tool} PROPERTIES PASS_REGULAR_EXPRESSION "^Usage: kliv-${tool} ")
endforeach()

# A compile into a full device fails with the file and the reason (the system's full device is
# written in place, never removed).
add_test(NAME tools.compile_to_full_device
         COMMAND sh -c "$<TARGET_FILE:kliv-level> compile ${CMAKE_CURRENT_SOURCE_DIR}/record/LEV_000.lvl -o /dev/full; echo status $?")
set_tests_properties(tools.compile_to_full_device PROPERTIES
                     PASS_REGULAR_EXPRESSION "^kliv-level: /dev/full: cannot be written: No space left on device\nstatus 1\n$")

# kliv-record ends when the bubble reaches the exit, also on the last level (no finale).
add_test(NAME tools.record_last_level
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/record/record_last_level.sh ${PROJECT_BINARY_DIR}
                 ${CMAKE_CURRENT_SOURCE_DIR}/record)
