# Faster builds where the tools exist, and the sanitizer switch.
find_program(EZ_CCACHE ccache)
if(EZ_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${EZ_CCACHE})
endif()

find_program(EZ_MOLD mold)
if(EZ_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

if(EZ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzzing tree (scripts/fuzz): clang's coverage-guided fuzzer over the same sanitizers. The function-type
# check is left out: clang 14 cannot build it together with coverage into some coroutines.
option(EZ_FUZZ "Build the fuzz targets for clang's fuzzing engine (needs clang)" OFF)
if(EZ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "EZ_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
