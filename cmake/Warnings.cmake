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
  sh_warnings(${name})
endfunction()

# sh_gameplay_sources(SOURCES ... DEPS ...): a subsystem folder's sources join the gameplay library,
# with the engine modules and packages they stand on.
function(sh_gameplay_sources)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  target_sources(sh_gameplay PRIVATE ${ARG_SOURCES})
  target_link_libraries(sh_gameplay PUBLIC ${ARG_DEPS})
endfunction()

# sh_content_sources(SOURCES ... DEPS ...): the same for a content folder.
function(sh_content_sources)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  target_sources(sh_content PRIVATE ${ARG_SOURCES})
  target_link_libraries(sh_content PUBLIC ${ARG_DEPS})
endfunction()

# sh_test(name SOURCES ... DEPS ... [SHUFFLE_EXCLUDE test ...]): a GoogleTest executable registered
# with CTest. SHUFFLE_EXCLUDE names tests left out of the whole-suite shuffled run (they still run on
# their own); each use says which fault it waits for.
function(sh_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SHUFFLE_EXCLUDE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  sh_warnings(${name})
  set(env "SH_RESOURCES=${SH_RESOURCE_DIR};SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
  # Each test on its own (a failure names the test) ...
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${env}")
  # ... and the whole suite in one process in a random order, so that no test leans on another.
  if(SH_TEST_SHUFFLED)
    set(filter "")
    if(ARG_SHUFFLE_EXCLUDE)
      list(JOIN ARG_SHUFFLE_EXCLUDE ":" excluded)
      set(filter "--gtest_filter=-${excluded}")
    endif()
    add_test(NAME ${name}.Shuffled COMMAND ${name} --gtest_shuffle --gtest_brief=1 ${filter})
    set_tests_properties(${name}.Shuffled PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()

# sh_add_subfolders(a b ...): adds the named subfolders; each must have its CMakeLists.txt.
function(sh_add_subfolders)
  foreach(child ${ARGN})
    add_subdirectory(${child})
  endforeach()
endfunction()
