# The shipped level set as a player meets it: for levels chosen across the set, the code typed
# in the code entry shows the level's page with its number and code, and the level chosen with
# "+" in cheat mode and replayed with item 5 completes and comes back to the menu. The scripts
# are made from templates with each level's code as content/codes.txt gives it.
set(KLIV_LEVEL_SET_SAMPLES 2 7 12 17 23)
set(level_set_dir ${PROJECT_BINARY_DIR}/test-runs/level_set)
file(MAKE_DIRECTORY ${level_set_dir})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/codes.txt)

file(STRINGS ${PROJECT_SOURCE_DIR}/content/codes.txt code_lines REGEX "^[0-9]+ *= *\"")
foreach(LEVEL ${KLIV_LEVEL_SET_SAMPLES})
  set(CODE "")
  foreach(code_line ${code_lines})
    if(code_line MATCHES "^${LEVEL} *= *\"([^\"]*)\"")
      set(CODE ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(CODE STREQUAL "" OR CODE MATCHES "^\\*")
    message(FATAL_ERROR "level ${LEVEL}, a sample of tests/level_set.cmake, has no code a player can type")
  endif()
  string(TOLOWER "${CODE}" TYPED)
  set(level_digits 00${LEVEL})
  string(LENGTH ${level_digits} n)
  math(EXPR first "${n} - 3")
  string(SUBSTRING ${level_digits} ${first} 3 level_digits)
  # The number as the game prints it, right-aligned in three places.
  string(LENGTH "${LEVEL}" digits)
  math(EXPR pad "3 - ${digits}")
  string(REPEAT " " ${pad} NUMBER)
  string(APPEND NUMBER "${LEVEL}")
  set(PLUSES "")
  foreach(i RANGE 1 ${LEVEL})
    string(APPEND PLUSES "press Plus\nwait 0.3\n")
  endforeach()
  # A replay that bursts early comes back to the menu early too: the level must still be on the
  # screen after nine tenths of the shortest time its recording can take (a pass lasts at least
  # 1/64 s). The recording's own test (replay.cmake) checks that it reaches the exit.
  set(SECONDS 0)
  set(recording ${PROJECT_SOURCE_DIR}/content/recordings/LEV_${level_digits}.LOG)
  if(EXISTS ${recording})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recording})
    file(SIZE ${recording} passes)
    math(EXPR SECONDS "${passes} * 9 / 640")
  endif()
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/scripts/level_code_entry.txt.in ${level_set_dir}/code_entry_${LEVEL}.txt @ONLY)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/scripts/level_cheat_replay.txt.in ${level_set_dir}/cheat_replay_${LEVEL}.txt @ONLY)
  foreach(scenario code_entry cheat_replay)
    add_test(NAME level_set.${scenario}_${LEVEL}
             COMMAND kliv --headless --stop-after 1200 --script ${level_set_dir}/${scenario}_${LEVEL}.txt)
  endforeach()
endforeach()
