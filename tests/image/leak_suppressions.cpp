// Fontconfig keeps its font cache for the life of the process (librsvg draws text through
// it); that memory is the library's, not a leak of ours. Read only by LeakSanitizer.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
