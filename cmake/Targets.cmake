# ez_library(NAME FOLDER DEPS...): a static library of every source in FOLDER.
# ez_tests(NAME FOLDER DEPS...): one test program of every source in FOLDER, registered with ctest.
# ez_network_tests(NAME FOLDER DEPS...): the same for a program whose tests open sockets; its tests carry the ctest
#   label `network`.
# With SERIAL among the arguments, a program's tests run alone: for those that drive the real programs, which
#   draw on every core and lose their timing beside other tests.
# Our own code builds with warnings as errors; third-party headers come in as system headers.

# g++ 12 at -O3 reports overlaps inside the standard library's own string copies that cannot happen
# (-Wrestrict); that one check is off. At -O3 it also takes strings inside nested records for uninitialised
# where they are not; the optimised (Release) trees leave that check to the others, which keep it.
function(ez_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wimplicit-fallthrough -Werror
                                           $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
                                           $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-Wno-maybe-uninitialized>)
endfunction()

function(ez_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(folder STREQUAL "support")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  endif()
  target_link_libraries(${name} PUBLIC ${ARGN})
  ez_warnings(${name})
endfunction()

include(GoogleTest)
find_package(GTest REQUIRED)

# Network isolation. No test may send a datagram onto the machine's real network; loopback only.
# scripts/test runs every ctest invocation inside a private network namespace (scripts/lib/netns.sh:
# `unshare -n` as root, `unshare -rn` otherwise, with only `lo` brought up), so even a test that forgot its label
# reaches nothing but 127.0.0.1 and ::1. Where the system allows no namespace (or EZ_NO_NETNS=reason is set),
# scripts/test runs `ctest -LE network` and prints that the `network` tests were skipped, with the reason.
# So: a test program that opens any socket, even on loopback, is declared with ez_network_tests, never ez_tests.
# By hand: `unshare -rn sh -c 'ip link set lo up && ctest --test-dir build'`, or `ctest -LE network`.

function(ez_add_tests name folder labels)
  cmake_parse_arguments(PARSE_ARGV 3 opt "SERIAL" "" "")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${opt_UNPARSED_ARGUMENTS} test-support GTest::gmock GTest::gtest_main)
  ez_warnings(${name})
  set(properties)
  if(labels)
    list(APPEND properties LABELS "${labels}")
  endif()
  if(opt_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(properties)
    list(PREPEND properties PROPERTIES)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30 ${properties})
endfunction()

function(ez_tests name folder)
  ez_add_tests(${name} ${folder} "" ${ARGN})
endfunction()

function(ez_network_tests name folder)
  ez_add_tests(${name} ${folder} network ${ARGN})
endfunction()
