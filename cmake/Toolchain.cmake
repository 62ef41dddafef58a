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
