# The window backend's parts that need no display (key translation, layout, tone synthesis). They
# exist only in builds with the window, so they have an executable of their own.
if(KLIV_WINDOW)
  file(GLOB WINDOW_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/window/*_test.cpp)
  add_executable(kliv_window_tests ${WINDOW_TEST_SOURCES})
  # SDL for the tests that hand the window's input its own events.
  find_package(SDL2 REQUIRED)
  target_link_libraries(kliv_window_tests PRIVATE kliv_host SDL2::SDL2 GTest::gtest GTest::gtest_main)
  gtest_discover_tests(kliv_window_tests DISCOVERY_TIMEOUT 60)
endif()
