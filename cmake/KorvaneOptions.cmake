# Compiler settings shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

set(KORVANE_SANITIZE "" CACHE STRING "Sanitizers to build with: address;undefined or thread")
option(KORVANE_FUZZ "Build the libFuzzer targets (clang only)" OFF)
# The test command turns this off: CTest never runs the benchmarks.
option(KORVANE_BENCHMARKS "Build the Google Benchmark programs in bench/" ON)

# Price rounding and indicator values depend on exact IEEE arithmetic.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

if(KORVANE_SANITIZE)
  string(REPLACE ";" "," _san "${KORVANE_SANITIZE}")
  add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${_san})
endif()

# Sanitizers run the program several times slower: CTest's time-outs and the
# test tools' waits (base/TestTimeScale.h, given the figure by korvane_base)
# stretch by this much.
if(KORVANE_SANITIZE MATCHES "thread")
  set(_korvane_time_scale 5)
elseif(KORVANE_SANITIZE)
  set(_korvane_time_scale 3)
else()
  set(_korvane_time_scale 1)
endif()
set(KORVANE_TEST_TIME_SCALE ${_korvane_time_scale} CACHE STRING "How much longer tests may take (sanitizer builds)")

if(KORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KORVANE_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
