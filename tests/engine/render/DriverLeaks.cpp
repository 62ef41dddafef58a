// The graphics driver keeps allocations of its own until the process ends; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libglapi\nleak:libGLX_mesa\n"
           "leak:libdrm\nleak:libX11\nleak:libxcb\n";
}
