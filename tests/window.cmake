# The window backend's parts that need no display (key translation, layout, tone synthesis). They
# exist only in builds with the window, so they have an executable of their own. Below them, the
# real window under a private X server.
if(KLIV_WINDOW)
  file(GLOB WINDOW_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/window/*_test.cpp)
  add_executable(kliv_window_tests ${WINDOW_TEST_SOURCES})
  # SDL for the tests that hand the window's input its own events.
  find_package(SDL2 REQUIRED)
  target_link_libraries(kliv_window_tests PRIVATE kliv_host SDL2::SDL2 GTest::gtest GTest::gtest_main)
  gtest_discover_tests(kliv_window_tests DISCOVERY_TIMEOUT 60)
endif()

# A minute of steered play in the real window under Xvfb, real key events from xdotool: no frame
# it presents in flight may lack the bubble. Its level lives in a data root of its own.
if(KLIV_WINDOW)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  set(STEERED_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/window/steered_frames)
  set(STEERED_ROOT ${PROJECT_BINARY_DIR}/test-runs/steered-frames)
  include(${PROJECT_SOURCE_DIR}/cmake/data_rules.cmake)
  kliv_fixture_root(steered_frames_test_data ${STEERED_ROOT} "the steered-flight test"
                    CODES ${STEERED_SOURCE}/codes.txt LEVELS ${STEERED_SOURCE}/LEV_000.lvl)

  add_test(NAME window_steered_frames_whole
           COMMAND ${Python3_EXECUTABLE} ${STEERED_SOURCE}/run.py $<TARGET_FILE:kliv> ${STEERED_ROOT}
                   ${STEERED_SOURCE}/navigate.txt ${PROJECT_BINARY_DIR}/test-runs/steered-frames-run)
  set_tests_properties(window_steered_frames_whole PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240 COST 1000)
endif()

# Two games in two windows under Xvfb: F12 pressed in both at once, twenty times, must give as many
# distinct, whole screenshots as they report; both closed at once must leave one game's whole
# settings file.
if(KLIV_WINDOW)
  add_test(NAME window_two_games_at_once
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/window/two_games/run.py $<TARGET_FILE:kliv>
                   ${PROJECT_BINARY_DIR}/data ${PROJECT_BINARY_DIR}/test-runs/two-games 20)
  set_tests_properties(window_two_games_at_once PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

# The options screen worked by real key events in the window under Xvfb: the settings file holds
# what was changed, comments and all.
if(KLIV_WINDOW)
  add_test(NAME window_options_screen
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/window/options_screen/run.py $<TARGET_FILE:kliv>
                   ${PROJECT_BINARY_DIR}/data ${PROJECT_BINARY_DIR}/test-runs/window-options)
  set_tests_properties(window_options_screen PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 COST 500)
endif()
