# Build rules for a data root (DAT and PICS) compiled from readable sources with our own tools.
# Each function appends the files it will produce to the list named by out_var, for a target to
# depend on. Used for the shipped data (content/) and for the tests' own data roots.

# levels/LEV_nnn.lvl -> DAT/LEV_nnn.DAT for every source.
function(kliv_compile_levels out_var dat_dir what)
  set(outs ${${out_var}})
  foreach(src ${ARGN})
    get_filename_component(name ${src} NAME_WE)
    set(out ${dat_dir}/${name}.DAT)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dat_dir}
      COMMAND kliv-level compile ${src} -o ${out}
      DEPENDS ${src} kliv-level
      COMMENT "Compiling ${what} ${name}")
    list(APPEND outs ${out})
  endforeach()
  set(${out_var} ${outs} PARENT_SCOPE)
endfunction()

# codes.txt -> DAT/Lev_XXX.DAT.
function(kliv_compile_codes out_var dat_dir src what)
  set(out ${dat_dir}/Lev_XXX.DAT)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dat_dir}
    COMMAND kliv-level --codes compile ${src} -o ${out}
    DEPENDS ${src} kliv-level
    COMMENT "Compiling ${what}")
  set(${out_var} ${${out_var}} ${out} PARENT_SCOPE)
endfunction()

# Recordings are data as they stand: copied into DAT.
function(kliv_copy_recordings out_var dat_dir what)
  set(outs ${${out_var}})
  foreach(src ${ARGN})
    get_filename_component(name ${src} NAME)
    set(out ${dat_dir}/${name})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dat_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
      DEPENDS ${src}
      COMMENT "Copying ${what} ${name}")
    list(APPEND outs ${out})
  endforeach()
  set(${out_var} ${outs} PARENT_SCOPE)
endfunction()

# A test's own data root: its levels, code list and recordings compiled or copied into root/DAT,
# the shipped pictures beside them in root/PICS, all built by the target (part of ALL).
#   kliv_fixture_root(TARGET ROOT WHAT CODES codes.txt LEVELS a.lvl... [RECORDINGS a.LOG...])
function(kliv_fixture_root target root what)
  cmake_parse_arguments(arg "" "CODES" "LEVELS;RECORDINGS" ${ARGN})
  set(files)
  kliv_compile_levels(files ${root}/DAT "${what} level" ${arg_LEVELS})
  kliv_compile_codes(files ${root}/DAT ${arg_CODES} "${what}: the code list")
  if(arg_RECORDINGS)
    kliv_copy_recordings(files ${root}/DAT "${what} recording" ${arg_RECORDINGS})
  endif()
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${root}/PICS
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${KLIV_DATA_DIR}/PICS ${root}/PICS
    DEPENDS ${files}
    COMMENT "Preparing the data of ${what}")
  add_dependencies(${target} kliv_data)
endfunction()
