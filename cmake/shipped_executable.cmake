# The programs as they are shipped: the executable in bin/ carries no debug information; its
# debug information is kept beside the build in debug/<name>.debug, linked from the
# executable by name (gdb finds it there through the debug link or with "symbol-file").
set(QUORVEL_DEBUG_DIR ${CMAKE_BINARY_DIR}/debug)

function(quorvel_shipped_executable target)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy is needed to split the debug information off ${target}")
  endif()
  set(debug ${QUORVEL_DEBUG_DIR}/${target}.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_DEBUG_DIR}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug}
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --strip-unneeded --add-gnu-debuglink=${debug} $<TARGET_FILE:${target}>
    COMMENT "Keeping ${target}'s debug information in ${debug}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY QUORVEL_SHIPPED_EXECUTABLES ${target})
endfunction()

# A build check: the shipped executables carry no debug sections, and their debug files do.
function(quorvel_shipped_executables_check)
  get_property(targets GLOBAL PROPERTY QUORVEL_SHIPPED_EXECUTABLES)
  if(NOT targets OR NOT CMAKE_OBJDUMP)
    return()
  endif()
  set(files)
  foreach(t ${targets})
    list(APPEND files $<TARGET_FILE:${t}>)
  endforeach()
  add_test(NAME shipped_executables_carry_no_debug_sections
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} "-DFILES=${files}" -DDEBUG_DIR=${QUORVEL_DEBUG_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_shipped_executables.cmake)
endfunction()
