/* An application of the embedding interface, written in C against the
   header and linked to libnimbrel.so: it loads a configuration file, reads
   values back, makes the app with recording callbacks, checks what the app
   asks of it, runs headless surfaces (a shell it types into, taps and reads
   back, a second one its snapshot rebuilds, a shell it types into with
   keys, and a child that reports what it was told of its terminal) and
   frees them all. Usage:
   embedder CONFIG-FILE. Exit status 0 when every check holds; each failed
   check is printed. */

#define _POSIX_C_SOURCE 200809L

#include <nimbrel/nimbrel.h>

#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "TestProgram.h"

/* What the runtime callbacks saw. */
static struct {
  int config_changes;
  int reloads;
  bool soft;
  nimbrel_config_t kept; /* the clone of the last config_change's */
} seen;

static bool onAction(nimbrel_app_t app, nimbrel_target_s target, nimbrel_action_s action) {
  (void)app;
  CHECK(target.tag == NIMBREL_TARGET_APP || (target.tag == NIMBREL_TARGET_SURFACE && target.surface != NULL));
  if (action.tag == NIMBREL_ACTION_CONFIG_CHANGE) {
    ++seen.config_changes;
    /* Valid only during the call: an application keeps a clone. */
    if (seen.kept != NULL) nimbrel_config_free(seen.kept);
    seen.kept = nimbrel_config_clone(action.action.config_change.config);
  } else if (action.tag == NIMBREL_ACTION_RELOAD_CONFIG) {
    ++seen.reloads;
    seen.soft = action.action.reload_config.soft;
  }
  return true;
}

static bool get(nimbrel_config_t config, void* out, const char* key) {
  return nimbrel_config_get(config, out, key, strlen(key));
}

/* Ticks the app, as an application does on its wakeups, and waits 10 ms. */
static void waitALittle(nimbrel_app_t app) {
  nimbrel_app_tick(app);
  const struct timespec pause = {0, 10 * 1000 * 1000};
  nanosleep(&pause, NULL);
}

/* The viewport as VT text, or NULL; the caller frees it. `info` gets the
   grid and the cursor. */
static char* screenText(nimbrel_surface_t surface, nimbrel_screen_info_s* info) {
  nimbrel_text_s text;
  if (!nimbrel_surface_read_screen_vt(surface, false, &text, info)) return NULL;
  char* copy = malloc(text.text_len + 1);
  if (copy != NULL) memcpy(copy, text.text, text.text_len + 1);
  nimbrel_surface_free_text(surface, &text);
  return copy;
}

/* The row of VT text whose characters, escapes left out, are `wanted`, or
   the first row with any when `wanted` is NULL; -1 for none. Rows end in
   CR LF. */
static int rowReading(const char* vt, const char* wanted) {
  char shown[512];
  size_t length = 0;
  int row = 0;
  for (const char* at = vt;; ++at) {
    if (*at == '\0' || *at == '\r') {
      shown[length] = '\0';
      if (wanted == NULL ? length > 0 : strcmp(shown, wanted) == 0) return row;
      if (*at == '\0') return -1;
      length = 0;
      ++row;
      if (at[1] == '\n') ++at;
    } else if (*at == 0x1b && at[1] == '[') {
      at += 2;
      while (*at != '\0' && (*at < 0x40 || *at > 0x7e)) ++at;
      if (*at == '\0') return -1;
    } else if (*at == 0x1b && at[1] == ']') {
      while (at[1] != '\0' && at[1] != '\a' && !(at[0] == 0x1b && at[1] == '\\')) ++at;
      if (at[1] == '\0') return -1;
      ++at;
    } else if (length + 1 < sizeof shown) {
      shown[length++] = *at;
    }
  }
}

/* The viewport row that reads `wanted` (NULL: anything), within five
   seconds; -1 for none.
   `info` gets the grid and the cursor. */
static int waitForRow(nimbrel_app_t app, nimbrel_surface_t surface, const char* wanted, nimbrel_screen_info_s* info) {
  for (int tries = 0; tries < 500; ++tries) {
    char* text = screenText(surface, info);
    const int row = text == NULL ? -1 : rowReading(text, wanted);
    free(text);
    if (row >= 0) return row;
    waitALittle(app);
  }
  return -1;
}

/* Whether both viewports read alike as VT text within five seconds. */
static bool sameScreens(nimbrel_app_t app, nimbrel_surface_t a, nimbrel_surface_t b) {
  for (int tries = 0; tries < 500; ++tries) {
    nimbrel_screen_info_s info;
    char* first = screenText(a, &info);
    char* second = screenText(b, &info);
    const bool same = first != NULL && second != NULL && strcmp(first, second) == 0;
    free(first);
    free(second);
    if (same) return true;
    waitALittle(app);
  }
  return false;
}

/* What the output tap counted, on the threads it runs on. */
struct Tapped {
  atomic_size_t bytes;
  atomic_bool removed;
  atomic_bool called_after_removal;
};

static void onOutput(void* context, const uint8_t* bytes, size_t len) {
  struct Tapped* tapped = context;
  (void)bytes;
  if (atomic_load(&tapped->removed)) atomic_store(&tapped->called_after_removal, true);
  atomic_fetch_add(&tapped->bytes, len);
}

/* The tap counted at least `least` bytes within five seconds. */
static bool tappedAtLeast(nimbrel_app_t app, struct Tapped* tapped, size_t least) {
  for (int tries = 0; tries < 500 && atomic_load(&tapped->bytes) < least; ++tries) waitALittle(app);
  return atomic_load(&tapped->bytes) >= least;
}

/* The shell's output and a fed erase reach the tap; once the tap is
   removed, nothing more does. */
static void tapAndRemove(nimbrel_app_t app, nimbrel_surface_t shell, struct Tapped* tapped) {
  CHECK(atomic_load(&tapped->bytes) > 0);
  const size_t before = atomic_load(&tapped->bytes);
  static const char erase[] = "\x1b[2J";
  CHECK(nimbrel_surface_feed_output(shell, erase, sizeof erase - 1));
  CHECK(tappedAtLeast(app, tapped, before + 4));

  nimbrel_surface_set_output_tap(shell, NULL, NULL);
  atomic_store(&tapped->removed, true);
  const size_t removed_at = atomic_load(&tapped->bytes);
  static const char command[] = "echo after-$((1 + 1))\n";
  CHECK(nimbrel_surface_write_raw(shell, command, sizeof command - 1));
  nimbrel_screen_info_s info;
  CHECK(waitForRow(app, shell, "after-2", &info) >= 0);
  CHECK(atomic_load(&tapped->bytes) == removed_at);
  CHECK(!atomic_load(&tapped->called_after_removal));
}

/* A shell types a command; its output is found in the screen's VT text,
   read back as a range, and rebuilt on a second surface from a snapshot;
   a tap counts its output until removed. */
static void typeReadAndRebuild(nimbrel_app_t app) {
  static struct Tapped tapped;
  nimbrel_surface_config_s options = nimbrel_surface_config_new();
  options.platform_tag = NIMBREL_PLATFORM_HEADLESS;
  options.command = "/bin/sh";
  nimbrel_surface_t shell = nimbrel_surface_new(app, &options);
  options.command = "direct:/bin/cat";
  nimbrel_surface_t copy = nimbrel_surface_new(app, &options);
  CHECK(shell != NULL && copy != NULL);
  if (shell != NULL) nimbrel_surface_set_output_tap(shell, &tapped, onOutput);
  if (shell != NULL && copy != NULL) {
    /* Typed once the shell prompts: what a starting shell finds typed ahead
       may be flushed. The output differs from the echoed command line. */
    nimbrel_screen_info_s info;
    CHECK(waitForRow(app, shell, NULL, &info) >= 0);
    static const char command[] = "echo hi-$((40 + 2))\n";
    CHECK(nimbrel_surface_write_raw(shell, command, sizeof command - 1));
    const int row = waitForRow(app, shell, "hi-42", &info);
    CHECK(row >= 0);

    const nimbrel_selection_s line = {
        .start = {.tag = NIMBREL_POINT_VIEWPORT, .coord = NIMBREL_POINT_COORD_EXACT, .x = 0, .y = (uint32_t)row},
        .end = {.tag = NIMBREL_POINT_VIEWPORT, .coord = NIMBREL_POINT_COORD_EXACT, .x = 1000, .y = (uint32_t)row},
        .rectangle = false,
    };
    nimbrel_text_s text;
    CHECK(row >= 0 && nimbrel_surface_read_text(shell, line, &text));
    if (row >= 0) {
      CHECK(strcmp(text.text, "hi-42") == 0);
      CHECK(text.cell_offset == (uint32_t)row * info.cols);
      CHECK(text.cell_span == info.cols - 1u); /* the whole row */
      nimbrel_surface_free_text(shell, &text);
    }

    const char* snapshot = NULL;
    uint64_t length = 0;
    CHECK(nimbrel_surface_vt_snapshot(shell, &snapshot, &length));
    CHECK(snapshot != NULL && length > 0);
    CHECK(nimbrel_surface_feed_output(copy, snapshot, length));
    nimbrel_surface_free_vt_snapshot(snapshot, length);
    CHECK(sameScreens(app, shell, copy));
    tapAndRemove(app, shell, &tapped);
  }
  if (shell != NULL) nimbrel_surface_free(shell);
  if (copy != NULL) nimbrel_surface_free(copy);
}

/* Key presses and releases of `echo hi` and Enter, each with its XKB
   keycode (evdev + 8) and its text, reach a shell, which prints hi. */
static void typeWithKeys(nimbrel_app_t app) {
  static const struct {
    char text;
    uint32_t evdev;
  } keys[] = {{'e', 18}, {'c', 46}, {'h', 35}, {'o', 24}, {' ', 57}, {'h', 35}, {'i', 23}, {'\r', 28}};
  nimbrel_surface_config_s options = nimbrel_surface_config_new();
  options.platform_tag = NIMBREL_PLATFORM_HEADLESS;
  options.command = "/bin/sh";
  nimbrel_surface_t shell = nimbrel_surface_new(app, &options);
  CHECK(shell != NULL);
  if (shell == NULL) return;
  nimbrel_screen_info_s info;
  CHECK(waitForRow(app, shell, NULL, &info) >= 0);
  for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
    const char text[2] = {keys[i].text, '\0'};
    nimbrel_input_key_s key = {
        .action = NIMBREL_KEY_PRESS,
        .mods = nimbrel_surface_key_translation_mods(shell, NIMBREL_MODS_NONE),
        .keycode = keys[i].evdev + 8,
        .text = text,
        .unshifted_codepoint = keys[i].text == '\r' ? 0 : (uint32_t)keys[i].text,
    };
    CHECK(nimbrel_surface_key(shell, &key));
    key.action = NIMBREL_KEY_RELEASE;
    key.text = NULL;
    CHECK(!nimbrel_surface_key(shell, &key)); /* the legacy encoding sends no releases */
  }
  CHECK(waitForRow(app, shell, "hi", &info) >= 0);
  nimbrel_surface_free(shell);
}

/* A surface's child is told of its terminal: the type, whose entry the
   terminfo folder beside the resources folder the start-up found holds;
   the name; the core's version; the configured integration features. */
static void childKnowsItsTerminal(nimbrel_app_t app) {
  nimbrel_surface_config_s options = nimbrel_surface_config_new();
  options.platform_tag = NIMBREL_PLATFORM_HEADLESS;
  options.command =
      "sh -c 'test \"$TERMINFO\" = \"${NIMBREL_RESOURCES_DIR%/*}/terminfo\" && infocmp -1 | sed -n 2p;"
      " echo \"[$TERM] [$TERM_PROGRAM] [$TERM_PROGRAM_VERSION] [$NIMBREL_SHELL_FEATURES]\"; exec cat'";
  nimbrel_surface_t surface = nimbrel_surface_new(app, &options);
  CHECK(surface != NULL);
  if (surface == NULL) return;
  const nimbrel_info_s info = nimbrel_info();
  char told[128];
  snprintf(told, sizeof told, "[xterm-nimbrel] [nimbrel] [%.*s] [cursor:blink,path,ssh-env,title]",
           (int)info.version_len, info.version);
  nimbrel_screen_info_s screen;
  CHECK(waitForRow(app, surface, told, &screen) >= 0);
  CHECK(waitForRow(app, surface, "xterm-nimbrel|nimbrel terminal,", &screen) >= 0);
  nimbrel_surface_free(surface);
}

/* Two global bindings count, and one inside a key sequence does not: a
   configuration file written for it replaces the app's. */
static void globalTriggers(nimbrel_app_t app) {
  char path[] = "/tmp/nimbrel-embedder-XXXXXX";
  const int fd = mkstemp(path);
  CHECK(fd >= 0);
  if (fd < 0) return;
  FILE* file = fdopen(fd, "w");
  CHECK(file != NULL);
  if (file == NULL) return;
  fputs("keybind = global:ctrl+alt+shift+n=new_window\n"
        "keybind = global:ctrl+alt+shift+m>x=new_tab\n"
        "keybind = global:super+f1=toggle_quick_terminal\n",
        file);
  fclose(file);
  nimbrel_config_t config = nimbrel_config_new();
  nimbrel_config_load_file(config, path);
  nimbrel_config_finalize(config);
  remove(path);
  nimbrel_app_update_config(app, config);
  nimbrel_config_free(config);

  CHECK(nimbrel_app_has_global_keybinds(app));
  nimbrel_input_trigger_s triggers[4];
  memset(triggers, 0, sizeof triggers);
  CHECK(nimbrel_app_global_triggers(app, triggers, 4) == 2);
  CHECK(triggers[0].tag == NIMBREL_TRIGGER_UNICODE && triggers[0].key == 'n');
  CHECK(triggers[0].mods == (NIMBREL_MODS_CTRL | NIMBREL_MODS_ALT | NIMBREL_MODS_SHIFT));
  CHECK(triggers[1].tag == NIMBREL_TRIGGER_PHYSICAL && triggers[1].key == NIMBREL_KEY_F1);
  CHECK(triggers[1].mods == NIMBREL_MODS_SUPER);
  CHECK(triggers[2].tag == 0);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: embedder CONFIG-FILE\n");
    return 2;
  }
  CHECK(nimbrel_init((uintptr_t)argc, argv) == 0);

  nimbrel_config_t config = nimbrel_config_new();
  CHECK(config != NULL);
  nimbrel_config_load_file(config, argv[1]);
  nimbrel_config_finalize(config);

  CHECK(nimbrel_config_diagnostics_count(config) == 1);
  CHECK(strstr(nimbrel_config_get_diagnostic(config, 0).message, "not-a-key") != NULL);
  CHECK(strcmp(nimbrel_config_get_diagnostic(config, 1).message, "") == 0);

  bool maximize = false;
  CHECK(get(config, &maximize, "maximize") && maximize);
  float font_size = 0;
  CHECK(get(config, &font_size, "font-size") && font_size == 14.5f);
  nimbrel_config_color_s background = {0, 0, 0};
  CHECK(get(config, &background, "background"));
  CHECK(background.r == 0x10 && background.g == 0x20 && background.b == 0x30);
  nimbrel_config_palette_s palette;
  CHECK(get(config, &palette, "palette"));
  CHECK(palette.colors[7].r == 0xaa && palette.colors[7].g == 0xbb && palette.colors[7].b == 0xcc);
  const char* title = NULL;
  CHECK(get(config, &title, "title") && title != NULL && strcmp(title, "embedded") == 0);
  uint64_t undo_ms = 0;
  CHECK(get(config, &undo_ms, "undo-timeout") && undo_ms == 3000);

  const nimbrel_input_trigger_s trigger = nimbrel_config_trigger(config, "new_tab", 7);
  CHECK(trigger.tag == NIMBREL_TRIGGER_UNICODE && trigger.key == 't');
  CHECK(trigger.mods == (NIMBREL_MODS_CTRL | NIMBREL_MODS_SHIFT));

  const nimbrel_runtime_config_s runtime = {
      .userdata = &seen,
      .supports_selection_clipboard = true,
      .wakeup_cb = onWakeup,
      .action_cb = onAction,
      .read_clipboard_cb = onReadClipboard,
      .confirm_read_clipboard_cb = onConfirmReadClipboard,
      .write_clipboard_cb = onWriteClipboard,
      .close_surface_cb = onCloseSurface,
  };
  nimbrel_app_t app = nimbrel_app_new(&runtime, config);
  CHECK(app != NULL);
  if (app == NULL) return 1;
  CHECK(nimbrel_app_userdata(app) == &seen);
  nimbrel_app_set_focus(app, true);
  CHECK(!nimbrel_app_needs_confirm_quit(app));
  CHECK(!nimbrel_app_has_global_keybinds(app));

  nimbrel_app_update_config(app, config);
  CHECK(seen.config_changes == 1);
  nimbrel_config_free(config); /* the clone the callback kept stands alone */
  CHECK(seen.kept != NULL);
  font_size = 0;
  CHECK(get(seen.kept, &font_size, "font-size") && font_size == 14.5f);

  nimbrel_app_set_color_scheme(app, NIMBREL_COLOR_SCHEME_DARK);
  nimbrel_app_set_color_scheme(app, NIMBREL_COLOR_SCHEME_DARK);
  CHECK(seen.reloads == 1 && seen.soft);

  nimbrel_surface_config_s options = nimbrel_surface_config_new();
  CHECK(options.scale_factor == 1.0);
  options.platform_tag = NIMBREL_PLATFORM_HEADLESS;
  options.command = "direct:/bin/cat";
  options.userdata = &options;
  nimbrel_surface_t surface = nimbrel_surface_new(app, &options);
  CHECK(surface != NULL);
  if (surface != NULL) {
    CHECK(nimbrel_surface_userdata(surface) == &options);
    CHECK(nimbrel_surface_app(surface) == app);
    static const char line[] = "echo\n";
    CHECK(nimbrel_surface_write_raw(surface, line, sizeof line - 1));
    CHECK(nimbrel_surface_feed_output(surface, line, sizeof line - 1));
    CHECK(!nimbrel_surface_has_selection(surface));
    nimbrel_app_tick(app);
    nimbrel_surface_free(surface);
  }
  typeReadAndRebuild(app);
  typeWithKeys(app);
  childKnowsItsTerminal(app);

  globalTriggers(app);

  nimbrel_config_free(seen.kept);
  nimbrel_app_free(app);
  const nimbrel_info_s info = nimbrel_info();
  CHECK(info.version_len == 21);
  return failures == 0 ? 0 : 1;
}
