# Helpers for tests, benchmarks and fuzz targets, so each subsystem's folder
# only lists its sources.

include(GoogleTest)

# korvane_add_subfolders()
# Every sub-folder of the calling folder with a CMakeLists.txt is one
# subsystem's share of that tree; they are added in name order.
macro(korvane_add_subfolders)
  file(GLOB _korvane_subdirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _korvane_subdirs)
  foreach(_korvane_sub ${_korvane_subdirs})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_korvane_sub}/CMakeLists.txt)
      add_subdirectory(${_korvane_sub})
    endif()
  endforeach()
endmacro()

# korvane_test_timeout(<var> <seconds>)
# A test's CTest time-out, stretched for slower (sanitizer) builds.
function(korvane_test_timeout var seconds)
  math(EXPR _scaled "${seconds} * ${KORVANE_TEST_TIME_SCALE}")
  set(${var} ${_scaled} PARENT_SCOPE)
endfunction()

# korvane_test(<name> LABEL <label> SOURCES <src...> [LIBS <lib...>] [TIMEOUT <s>])
# A GoogleTest program whose tests are registered with CTest under <label>.
function(korvane_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  korvane_test_timeout(T_TIMEOUT ${T_TIMEOUT})
  find_package(GTest REQUIRED)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  # Helpers every suite may use (waiting on conditions).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "KORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# korvane_bench(<name> SOURCES <src...> [LIBS <lib...>])
# A Google Benchmark program; it is built but never run by CTest.
function(korvane_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# korvane_fuzzer(<name> LABEL <label> SOURCES <src...> [LIBS <lib...>] [CORPUS <dir>])
# The sources define LLVMFuzzerTestOneInput. With KORVANE_FUZZ the target is a
# real libFuzzer binary; otherwise it links a replay driver and CTest replays the
# corpus through it, so every ordinary build checks the saved inputs.
function(korvane_fuzzer name)
  cmake_parse_arguments(F "" "LABEL;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_CORPUS)
    set(F_CORPUS ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS} Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  if(KORVANE_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY KORVANE_FUZZERS ${name})
    set_property(GLOBAL APPEND PROPERTY KORVANE_FUZZ_CORPORA ${F_CORPUS})
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME fuzz.${name}.replay COMMAND ${name} ${F_CORPUS})
    korvane_test_timeout(_replay_timeout 300)
    set_tests_properties(fuzz.${name}.replay PROPERTIES LABELS "${F_LABEL};fuzz" TIMEOUT ${_replay_timeout})
  endif()
endfunction()
