# ez_library(NAME FOLDER DEPS...): a static library of every source in FOLDER.
# ez_tests(NAME FOLDER DEPS...): one test program of every source in FOLDER, registered with ctest.
# Our own code builds with warnings as errors; third-party headers come in as system headers.

function(ez_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wimplicit-fallthrough -Werror)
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

function(ez_tests name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} test-support GTest::gmock GTest::gtest_main)
  ez_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()
