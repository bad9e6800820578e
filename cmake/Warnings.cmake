# Our own targets build with warnings as errors; third-party headers come in as SYSTEM includes.
function(sh_warnings target)
  # GCC 12 reports maybe-uninitialized, stringop-overflow and restrict through inlined Box2D and standard
  # library code at -O2 and -O3 (false positives in headers we do not own); those stay off.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-restrict>)
endfunction()

# sh_library(name SOURCES ... DEPS ...): a static library of ours with its folder on the include path
# as seen from the repository root (#include "engine/core/Object.h").
function(sh_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  # The game's subsystems reach each other both ways (through their class-wide instances); the
  # static libraries of such a cycle are repeated on the link line often enough to resolve.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
  sh_warnings(${name})
endfunction()

# sh_test(name SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(sh_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  sh_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SH_RESOURCES=${SH_RESOURCE_DIR};SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, in name order (folders not
# written yet are skipped).
function(sh_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
