# The solution recordings: recordings/LEV_nnn.LOG, one steering byte per pass, are data as they
# stand and go into data/DAT beside the level files. Each was flown by kliv-solve along the
# waypoints of its LEV_nnn.route:
#   kliv-solve N content/recordings/LEV_nnn.route -o content/recordings/LEV_nnn.LOG
set(recording_files)
file(GLOB recording_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/recordings/*.LOG)
foreach(src ${recording_sources})
  get_filename_component(name ${src} NAME)
  set(out ${KLIV_DATA_DIR}/DAT/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KLIV_DATA_DIR}/DAT
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
    DEPENDS ${src}
    COMMENT "Copying recording ${name}")
  list(APPEND recording_files ${out})
endforeach()
add_custom_target(kliv_recordings ALL DEPENDS ${recording_files})
