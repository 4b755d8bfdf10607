// Not a test: what the thread sanitizer leaves alone in the GPU tests of this
// binary. Mesa is not built for the sanitizer, so its own threads' use of its
// own locks and memory looks racy from outside; calls from it are not
// checked, everything of ours still is. (The sanitizer builds use clang.)

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }
#endif
#endif
