/* Runtime callbacks of a C application that wants nothing of them: no
   clipboard, nothing done on a wakeup or a close request. */

#ifndef NIMBREL_TESTS_IDLE_RUNTIME_H
#define NIMBREL_TESTS_IDLE_RUNTIME_H

#include <nimbrel/nimbrel.h>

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
