# Shared settings of both configurations.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(QUORVEL_WINDOWS ON)
  set(QUORVEL_NATIVE OFF)
else()
  set(QUORVEL_WINDOWS OFF)
  set(QUORVEL_NATIVE ON)
endif()

if(QUORVEL_WINDOWS)
  # ANSI texts in code page 1252 (the programs' German captions), self-contained executables.
  add_compile_options(-finput-charset=UTF-8 $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=CP1252>
                      -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
                      $<$<COMPILE_LANGUAGE:CXX>:-Wno-cast-function-type>)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  # Optimised code with line tables only: a backtrace under winedbg still names functions,
  # files and lines, while full debug information doubled the compile time and made every
  # executable about 100 MB.
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
  add_link_options(-static -static-libgcc -static-libstdc++)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/wine-run.sh)

  find_package(ZLIB REQUIRED)
  set(QUORVEL_DEPS "$ENV{QUORVEL_DEPS}")
  if(NOT QUORVEL_DEPS)
    set(QUORVEL_DEPS /var/cache/quorvel-deps)
  endif()
  # libjpeg-turbo built by scripts/setup.sh for each of the two Windows targets.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    set(QUORVEL_JPEG_DIR ${QUORVEL_DEPS}/libjpeg-mingw-i686)
  else()
    set(QUORVEL_JPEG_DIR ${QUORVEL_DEPS}/libjpeg-mingw)
  endif()
  add_library(quorvel_jpeg STATIC IMPORTED GLOBAL)
  set_target_properties(quorvel_jpeg PROPERTIES
    IMPORTED_LOCATION ${QUORVEL_JPEG_DIR}/lib/libjpeg.a
    INTERFACE_INCLUDE_DIRECTORIES ${QUORVEL_JPEG_DIR}/include)

  # GoogleTest from Debian's sources, built with the same toolchain.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  option(QUORVEL_SANITIZE "Build the native tests with ASan and UBSan" ON)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  if(QUORVEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Coverage feedback for the fuzz targets from the whole library, not only their own file.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      add_compile_options(-fsanitize=fuzzer-no-link)
      add_link_options(-fsanitize=fuzzer-no-link)
    endif()
  endif()
  find_package(ZLIB REQUIRED)
  find_package(GTest REQUIRED)
endif()

include(GoogleTest)

# quorvel_precompile(target [WINDOWS] [GTEST]): the headers nearly every file of the target
# parses, precompiled once per target (the Windows headers alone take seconds per file).
# Portable code gets only the standard headers, so it never sees a Windows macro.
function(quorvel_precompile target)
  cmake_parse_arguments(P "WINDOWS;GTEST" "" "" ${ARGN})
  set(headers <algorithm> <cstdint> <cstring> <functional> <map> <memory> <string> <vector>)
  if(P_WINDOWS)
    list(PREPEND headers <windows.h> <commctrl.h>)
  endif()
  if(P_GTEST)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# quorvel_add_test(name SOURCES ... LIBS ... [SHARDS n] [SECONDS s] [PROPERTIES ...]): one gtest
# executable; SECONDS, about how long all its cases take in one process, lets CTest start the
# longest shards first.
# Natively each case is its own CTest test. Under Wine a process start costs far more than
# most cases, so the cases run in SHARDS processes (gtest's own sharding: case i runs in
# shard i mod n), each a CTest test of its own on a desktop of its own (test-env.sh); every
# shard's output names its cases, and tests/support/case-summary.sh counts them.
function(quorvel_add_test name)
  cmake_parse_arguments(T "" "SHARDS;SECONDS" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(QUORVEL_WINDOWS)
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gtest_main)
    target_link_options(${name} PRIVATE -mconsole)
    # Tests of the portable libraries alone see no Windows headers.
    set(portable ON)
    foreach(lib ${T_LIBS})
      if(NOT lib MATCHES "_core$")
        set(portable OFF)
      endif()
    endforeach()
    if(portable AND T_LIBS)
      quorvel_precompile(${name} GTEST)
    else()
      quorvel_precompile(${name} WINDOWS GTEST)
    endif()
    if(NOT T_SHARDS)
      set(T_SHARDS 1)
    endif()
    if(NOT T_SECONDS)
      set(T_SECONDS 10)
    endif()
    math(EXPR last "${T_SHARDS} - 1")
    math(EXPR cost "${T_SECONDS} / ${T_SHARDS}")
    foreach(i RANGE ${last})
      add_test(NAME ${name}.shard${i} COMMAND ${name})
      set_tests_properties(${name}.shard${i} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i};GTEST_COLOR=no"
        RESOURCE_GROUPS "desktops:1"
        COST ${cost}
        TIMEOUT 900 ${T_PROPERTIES})
    endforeach()
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES TIMEOUT 300 ${T_PROPERTIES})
  endif()
endfunction()

# quorvel_stored_layout(<out var> <source layout> DEPENDS files...): the layout as the
# programs store it, with its {@include '...'} binary data resolved (cmake/embed_layout.cmake),
# written to ${QUORVEL_LAYOUT_DIR}. Resource scripts name the generated file and find it
# through that folder as an include directory.
set(QUORVEL_LAYOUT_DIR ${CMAKE_BINARY_DIR}/layouts)
function(quorvel_stored_layout outvar in)
  cmake_parse_arguments(L "" "" "DEPENDS" ${ARGN})
  get_filename_component(name "${in}" NAME_WE)
  set(out ${QUORVEL_LAYOUT_DIR}/${name}_stored.layout)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/embed_layout.cmake
    DEPENDS ${in} ${L_DEPENDS} ${CMAKE_SOURCE_DIR}/cmake/embed_layout.cmake
    COMMENT "Stored layout ${name}" VERBATIM)
  set(${outvar} ${out} PARENT_SCOPE)
endfunction()
