// The font configuration library keeps a cache that it never frees; the leak
// checker of the sanitizer build is told to ignore it. Nothing of ours is
// suppressed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
