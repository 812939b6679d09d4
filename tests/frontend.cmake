# Scenarios of the front end (start-up question, intro, main menu, code entry, cheat mode,
# instruction pages, replay, joystick calibration), each one headless script of
# scripts/frontend_*.txt run by kliv. They run in a data directory of their own: the shipped
# data with a level-code list of the scenarios' own (scripts/frontend_codes.txt), so the scripts
# keep working when the shipped codes change. Their screenshots stay in that directory.
set(FRONTEND_CASE ${CMAKE_CURRENT_SOURCE_DIR}/run_case.sh)
set(FRONTEND_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/scripts)
set(FRONTEND_ROOT ${PROJECT_BINARY_DIR}/test-runs/frontend)

add_custom_target(frontend_test_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FRONTEND_ROOT}/DAT ${FRONTEND_ROOT}/PICS
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KLIV_DATA_DIR}/DAT ${FRONTEND_ROOT}/DAT
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KLIV_DATA_DIR}/PICS ${FRONTEND_ROOT}/PICS
  # Levels 3 and 4 exist only in the scenarios' list; they are flown as level 1.
  COMMAND ${CMAKE_COMMAND} -E copy ${KLIV_DATA_DIR}/DAT/LEV_001.DAT ${FRONTEND_ROOT}/DAT/LEV_003.DAT
  COMMAND ${CMAKE_COMMAND} -E copy ${KLIV_DATA_DIR}/DAT/LEV_001.DAT ${FRONTEND_ROOT}/DAT/LEV_004.DAT
  COMMAND $<TARGET_FILE:kliv-level> --codes compile ${FRONTEND_SCRIPTS}/frontend_codes.txt
          -o ${FRONTEND_ROOT}/DAT/Lev_XXX.DAT
  DEPENDS ${FRONTEND_SCRIPTS}/frontend_codes.txt
  COMMENT "Preparing the data of the front-end scenarios")
add_dependencies(frontend_test_data kliv_data kliv-level)
if(TARGET kliv_recordings)
  add_dependencies(frontend_test_data kliv_recordings)
endif()

# frontend_case(NAME [STATUS n] [TONES])
#   runs scripts/frontend_NAME.txt; STATUS is the exit status it must end with (default 0);
#   TONES compares its tone log with scripts/frontend_NAME_tones.txt.
function(frontend_case name)
  cmake_parse_arguments(arg "TONES" "STATUS" "" ${ARGN})
  if(NOT DEFINED arg_STATUS)
    set(arg_STATUS 0)
  endif()
  set(tone_args)
  set(tone_options)
  if(arg_TONES)
    set(tone_args --tones ${FRONTEND_ROOT}/frontend_${name}.tones
                  --expect-tones ${FRONTEND_SCRIPTS}/frontend_${name}_tones.txt)
    set(tone_options --tones ${FRONTEND_ROOT}/frontend_${name}.tones)
  endif()
  add_test(NAME frontend_${name}
           COMMAND ${FRONTEND_CASE} --status ${arg_STATUS} --in ${FRONTEND_ROOT} ${tone_args} --
                   $<TARGET_FILE:kliv> --headless ${tone_options}
                   --script ${FRONTEND_SCRIPTS}/frontend_${name}.txt)
endfunction()

frontend_case(question TONES)
frontend_case(intro_skip)
frontend_case(menu)
frontend_case(scolding TONES)
frontend_case(cheat TONES)
frontend_case(code_entry TONES)
frontend_case(code_backspace TONES)
frontend_case(code_twenty TONES)
frontend_case(quit_escape TONES)
frontend_case(quit_item6 TONES)
frontend_case(instruction_pages)
frontend_case(replay)
frontend_case(joystick TONES)
frontend_case(joystick_escape)
frontend_case(letter_steering)
