// Sanitizer builds only. Fontconfig and pango keep process-wide caches for the
// life of the process (LeakSanitizer counts them as leaks at exit), and pango
// initialises fontconfig on its own thread, handing the result over with
// glib's futex-based locks, which ThreadSanitizer cannot see; it also loses
// track of gobject's type-registration lock and then reports our leaf text lock
// in a cycle with it (or the lock as taken twice), though gobject never calls
// back into us. Cairo recycles
// freed patterns through lock-free pools built on its own atomics, so a pattern
// made on one thread and reused on another looks like a race. The reports are
// about those uninstrumented libraries, never about our calls into them.
// SDL's video start-up connects to D-Bus (screensaver, input method), whose
// connection lives as long as the process.
//
// The sanitizer runtimes look these lists up in the executable only, so this
// file is compiled into every program that draws (an interface source of the
// canvas library); it is weak in case a program gets it by two roads. Clang
// names the sanitizers through __has_feature, gcc through the macros.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_LSAN_LIST 1
#endif
#if __has_feature(thread_sanitizer)
#define KORVANE_TSAN_LIST 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_LSAN_LIST 1
#endif
#if defined(__SANITIZE_THREAD__)
#define KORVANE_TSAN_LIST 1
#endif

#if defined(KORVANE_LSAN_LIST)
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\nleak:libpango-1.0.so\nleak:libdbus-1.so\n";
}
#endif
#if defined(KORVANE_TSAN_LIST)
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() {
  return "called_from_lib:libfontconfig.so\n"
         "called_from_lib:libpangoft2-1.0.so\n"
         "called_from_lib:libpango-1.0.so\n"
         "called_from_lib:libglib-2.0.so\n"
         "race:libcairo.so\n"
         "race:FcInit\n"
         "deadlock:libgobject-2.0.so\n"
         "mutex:libgobject-2.0.so\n";
}
#endif
