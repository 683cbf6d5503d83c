// The font configuration library keeps a cache that it never frees, and
// glibc keeps a loaded locale and the search path LOCPATH gives for the life
// of the process; the leak checker of the sanitizer build is told to ignore
// them (argz_add_sep, which makes the path, is __argz_add_sep in older C
// libraries: the pattern matches both). Nothing of ours is suppressed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:argz_add_sep\nleak:_nl_find_locale\nleak:_nl_load_"
           "locale\n";
}
