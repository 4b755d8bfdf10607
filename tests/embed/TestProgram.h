/* What the C applications of the embedding tests share: checks that count
   and print their failures, and runtime callbacks that want nothing (no
   clipboard, nothing done on a wakeup or a close request). */

#ifndef NIMBREL_TESTS_TEST_PROGRAM_H
#define NIMBREL_TESTS_TEST_PROGRAM_H

#include <nimbrel/nimbrel.h>

#include <stdio.h>

static int failures;

#define CHECK(condition)                                                      \
  do {                                                                        \
    if (!(condition)) {                                                       \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                             \
    }                                                                         \
  } while (0)

static inline void onWakeup(void* userdata) { (void)userdata; }

static inline bool onReadClipboard(void* userdata, int32_t clipboard, void* request) {
  (void)userdata, (void)clipboard, (void)request;
  return false;
}

static inline void onConfirmReadClipboard(void* userdata, const char* text, void* request, int32_t kind) {
  (void)userdata, (void)text, (void)request, (void)kind;
}

static inline void onWriteClipboard(void* userdata, int32_t clipboard, const nimbrel_clipboard_content_s* contents,
                                    size_t count, bool confirm) {
  (void)userdata, (void)clipboard, (void)contents, (void)count, (void)confirm;
}

static inline void onCloseSurface(void* userdata, bool needs_confirm) { (void)userdata, (void)needs_confirm; }

#endif
