# The host tests must know whether makeHost could open a real window in this build.
if(KLIV_WINDOW)
  target_compile_definitions(kliv_tests PRIVATE KLIV_TEST_HAVE_WINDOW=1)
endif()
