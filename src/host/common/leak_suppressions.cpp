// Under LeakSanitizer: the system's D-Bus library, which SDL opens, keeps a
// buffer for the life of the process on purpose; COIN-OR CBC leaves the
// nodes of a branch and cut that a time limit stopped linked to each other
// (indirect leaks alone). Nothing of ours is suppressed. Linked into the
// program itself, where the sanitizer looks, and into the tests.
#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARO_LEAK_CHECKED 1
#endif
#endif

#ifdef TESSARO_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libCbc.so\n"
         "leak:libCbcSolver.so\n"
         "leak:libCgl.so\n"
         "leak:libClp.so\n"
         "leak:libOsiClp.so\n"
         "leak:libCoinUtils.so\n";
}
// The report of what was suppressed would be one more thing on standard error.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
