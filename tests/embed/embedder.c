/* An application of the embedding interface, written in C against the
   header and linked to libnimbrel.so: it loads a configuration file, reads
   values back, makes the app with recording callbacks, checks what the app
   asks of it, runs a headless surface and frees both. Usage: embedder CONFIG-FILE. Exit status 0 when every
   check holds; each failed check is printed. */

#include <nimbrel/nimbrel.h>

#include <stdio.h>
#include <string.h>

static int failures;

#define CHECK(condition)                                                   \
  do {                                                                     \
    if (!(condition)) {                                                    \
      fprintf(stderr, "embedder.c:%d: failed: %s\n", __LINE__, #condition); \
      ++failures;                                                          \
    }                                                                      \
  } while (0)

/* What the runtime callbacks saw. */
static struct {
  int config_changes;
  int reloads;
  bool soft;
  nimbrel_config_t kept; /* the clone of the last config_change's */
} seen;

static void onWakeup(void* userdata) { (void)userdata; }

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

static bool onReadClipboard(void* userdata, int32_t clipboard, void* request) {
  (void)userdata, (void)clipboard, (void)request;
  return false;
}

static void onConfirmReadClipboard(void* userdata, const char* text, void* request, int32_t kind) {
  (void)userdata, (void)text, (void)request, (void)kind;
}

static void onWriteClipboard(void* userdata, int32_t clipboard, const nimbrel_clipboard_content_s* contents,
                             size_t count, bool confirm) {
  (void)userdata, (void)clipboard, (void)contents, (void)count, (void)confirm;
}

static void onCloseSurface(void* userdata, bool needs_confirm) { (void)userdata, (void)needs_confirm; }

static bool get(nimbrel_config_t config, void* out, const char* key) {
  return nimbrel_config_get(config, out, key, strlen(key));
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

  nimbrel_config_free(seen.kept);
  nimbrel_app_free(app);
  const nimbrel_info_s info = nimbrel_info();
  CHECK(info.version_len == 21);
  return failures == 0 ? 0 : 1;
}
