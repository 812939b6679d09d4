# The solution recordings: recordings/LEV_nnn.LOG, one steering byte per pass, are data as they
# stand and go into data/DAT beside the level files. Each was found by kliv-solve with the hints
# of its level source (tools/solve_levels.sh solves them all again):
#   kliv-solve -j 8 --hints content/levels/LEV_nnn.lvl N -o content/recordings/LEV_nnn.LOG
set(recording_files)
file(GLOB recording_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/recordings/*.LOG)
kliv_copy_recordings(recording_files ${KLIV_DATA_DIR}/DAT "recording" ${recording_sources})
add_custom_target(kliv_recordings ALL DEPENDS ${recording_files})
