// The font and drawing libraries' own internals, as the canvas library
// explains beside its copy of this list (platform/gfx/src/TextLayout.cpp).
// That copy reaches a program only when the program links the canvas
// statically; a program that draws through the shared toolkit gets this one,
// compiled into the program itself, where the sanitizer runtimes look. It is
// weak so that a program that also links the canvas statically keeps one.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\nleak:libpango-1.0.so\n";
}
#endif
#if defined(__SANITIZE_THREAD__)
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() {
  return "called_from_lib:libfontconfig.so\n"
         "called_from_lib:libpangoft2-1.0.so\n"
         "called_from_lib:libpango-1.0.so\n"
         "called_from_lib:libglib-2.0.so\n"
         "race:libcairo.so\n"
         "race:FcInit\n"
         "deadlock:libgobject-2.0.so\n";
}
#endif
