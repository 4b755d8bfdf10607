/*
 * The embedding interface of the terminal core: plain C records and
 * functions named nimbrel_*, valid C11 and C++.
 *
 * This part holds the runtime actions: the requests the core makes of the
 * application through its action callback. Each is a tag and a 24-byte
 * payload, aimed at the whole app or at one surface. A payload's strings and
 * the records themselves live only for the duration of the callback: the
 * application copies what it keeps.
 * The start-up calls come first: nimbrel_init, then nimbrel_cli_try_action.
 */

#ifndef NIMBREL_H
#define NIMBREL_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the core, once per process, before any other nimbrel_ call: the
   process's argument count and vector, as main has them (they must live as
   long as the process). 0 on success; 1 after logging why it failed. */
int nimbrel_init(uintptr_t argc, char** argv);

/* Runs the plus-prefixed action the arguments given to nimbrel_init name, and
   ends the process with its exit status; returns only when they name none.
   Call it right after nimbrel_init. */
void nimbrel_cli_try_action(void);

/* Handles: pointers to the core's objects, opaque to the application. */
typedef struct nimbrel_app_s* nimbrel_app_t;
typedef struct nimbrel_surface_s* nimbrel_surface_t;
typedef struct nimbrel_config_s* nimbrel_config_t;

/* Whom a runtime action is aimed at: the app, or one surface. */
typedef enum {
  NIMBREL_TARGET_APP = 0,
  NIMBREL_TARGET_SURFACE = 1,
} nimbrel_target_tag_e;

typedef struct {
  nimbrel_target_tag_e tag;
  nimbrel_surface_t surface; /* meaningless for the app */
} nimbrel_target_s;

typedef enum {
  NIMBREL_ACTION_QUIT = 0,
  NIMBREL_ACTION_NEW_WINDOW = 1,
  NIMBREL_ACTION_NEW_TAB = 2,
  NIMBREL_ACTION_CLOSE_TAB = 3,
  NIMBREL_ACTION_NEW_SPLIT = 4,
  NIMBREL_ACTION_CLOSE_ALL_WINDOWS = 5,
  NIMBREL_ACTION_TOGGLE_MAXIMIZE = 6,
  NIMBREL_ACTION_TOGGLE_FULLSCREEN = 7,
  NIMBREL_ACTION_TOGGLE_TAB_OVERVIEW = 8,
  NIMBREL_ACTION_TOGGLE_WINDOW_DECORATIONS = 9,
  NIMBREL_ACTION_TOGGLE_QUICK_TERMINAL = 10,
  NIMBREL_ACTION_TOGGLE_COMMAND_PALETTE = 11,
  NIMBREL_ACTION_TOGGLE_VISIBILITY = 12,
  NIMBREL_ACTION_TOGGLE_BACKGROUND_OPACITY = 13,
  NIMBREL_ACTION_MOVE_TAB = 14,
  NIMBREL_ACTION_GOTO_TAB = 15,
  NIMBREL_ACTION_GOTO_SPLIT = 16,
  NIMBREL_ACTION_GOTO_WINDOW = 17,
  NIMBREL_ACTION_RESIZE_SPLIT = 18,
  NIMBREL_ACTION_EQUALIZE_SPLITS = 19,
  NIMBREL_ACTION_TOGGLE_SPLIT_ZOOM = 20,
  NIMBREL_ACTION_PRESENT_TERMINAL = 21,
  NIMBREL_ACTION_RESERVED_22 = 22, /* a new surface's window size limits */
  NIMBREL_ACTION_RESET_WINDOW_SIZE = 23,
  NIMBREL_ACTION_INITIAL_SIZE = 24,
  NIMBREL_ACTION_CELL_SIZE = 25,
  NIMBREL_ACTION_SCROLLBAR = 26,
  NIMBREL_ACTION_REDRAW_SURFACE = 27,
  NIMBREL_ACTION_INSPECTOR = 28,
  NIMBREL_ACTION_SHOW_GTK_INSPECTOR = 29,
  NIMBREL_ACTION_REDRAW_INSPECTOR = 30,
  NIMBREL_ACTION_DESKTOP_NOTIFICATION = 31,
  NIMBREL_ACTION_SET_TITLE = 32,
  NIMBREL_ACTION_SET_TAB_TITLE = 33,
  NIMBREL_ACTION_PROMPT_TITLE = 34,
  NIMBREL_ACTION_PWD = 35,
  NIMBREL_ACTION_MOUSE_SHAPE = 36,
  NIMBREL_ACTION_MOUSE_VISIBILITY = 37,
  NIMBREL_ACTION_MOUSE_OVER_LINK = 38,
  NIMBREL_ACTION_RENDERER_HEALTH = 39,
  NIMBREL_ACTION_OPEN_CONFIG = 40,
  NIMBREL_ACTION_QUIT_TIMER = 41,
  NIMBREL_ACTION_FLOAT_WINDOW = 42,
  NIMBREL_ACTION_SECURE_INPUT = 43,
  NIMBREL_ACTION_KEY_SEQUENCE = 44,
  NIMBREL_ACTION_KEY_TABLE = 45,
  NIMBREL_ACTION_COLOR_CHANGE = 46,
  NIMBREL_ACTION_RELOAD_CONFIG = 47,
  NIMBREL_ACTION_CONFIG_CHANGE = 48,
  NIMBREL_ACTION_CLOSE_WINDOW = 49,
  NIMBREL_ACTION_RING_BELL = 50,
  NIMBREL_ACTION_UNDO = 51,
  NIMBREL_ACTION_REDO = 52,
  NIMBREL_ACTION_CHECK_FOR_UPDATES = 53,
  NIMBREL_ACTION_OPEN_URL = 54,
  NIMBREL_ACTION_SHOW_CHILD_EXITED = 55,
  NIMBREL_ACTION_PROGRESS_REPORT = 56,
  NIMBREL_ACTION_SHOW_ON_SCREEN_KEYBOARD = 57,
  NIMBREL_ACTION_COMMAND_FINISHED = 58,
  NIMBREL_ACTION_START_SEARCH = 59,
  NIMBREL_ACTION_END_SEARCH = 60,
  NIMBREL_ACTION_SEARCH_TOTAL = 61,
  NIMBREL_ACTION_SEARCH_SELECTED = 62,
  NIMBREL_ACTION_READONLY = 63,
  NIMBREL_ACTION_COPY_TITLE_TO_CLIPBOARD = 64,
} nimbrel_action_tag_e;

/* close_tab: which tabs close. */
typedef enum {
  NIMBREL_CLOSE_TAB_THIS = 0,
  NIMBREL_CLOSE_TAB_OTHER = 1,
  NIMBREL_CLOSE_TAB_RIGHT = 2,
} nimbrel_action_close_tab_mode_e;

/* new_split: where the new split goes. */
typedef enum {
  NIMBREL_SPLIT_RIGHT = 0,
  NIMBREL_SPLIT_DOWN = 1,
  NIMBREL_SPLIT_LEFT = 2,
  NIMBREL_SPLIT_UP = 3,
} nimbrel_action_split_direction_e;

/* toggle_fullscreen: the kind of full screen the configuration asks for. */
typedef enum {
  NIMBREL_FULLSCREEN_NATIVE = 0,
  NIMBREL_FULLSCREEN_NON_NATIVE = 1,
  NIMBREL_FULLSCREEN_NON_NATIVE_VISIBLE_MENU = 2,
  NIMBREL_FULLSCREEN_NON_NATIVE_PADDED_NOTCH = 3,
} nimbrel_fullscreen_e;

/* move_tab: places to move the tab by, wrapping around the ends. */
typedef struct {
  int64_t amount;
} nimbrel_action_move_tab_s;

/* goto_tab: one of these, or the index of the tab (0 or more). */
typedef enum {
  NIMBREL_GOTO_TAB_PREVIOUS = -1,
  NIMBREL_GOTO_TAB_NEXT = -2,
  NIMBREL_GOTO_TAB_LAST = -3,
} nimbrel_action_goto_tab_e;

/* goto_split: the split to focus. */
typedef enum {
  NIMBREL_GOTO_SPLIT_PREVIOUS = 0,
  NIMBREL_GOTO_SPLIT_NEXT = 1,
  NIMBREL_GOTO_SPLIT_UP = 2,
  NIMBREL_GOTO_SPLIT_LEFT = 3,
  NIMBREL_GOTO_SPLIT_DOWN = 4,
  NIMBREL_GOTO_SPLIT_RIGHT = 5,
} nimbrel_action_goto_split_e;

/* goto_window: the window to focus. */
typedef enum {
  NIMBREL_GOTO_WINDOW_PREVIOUS = 0,
  NIMBREL_GOTO_WINDOW_NEXT = 1,
} nimbrel_action_goto_window_e;

/* resize_split: which way the divider moves, and by how many pixels. */
typedef enum {
  NIMBREL_RESIZE_SPLIT_UP = 0,
  NIMBREL_RESIZE_SPLIT_DOWN = 1,
  NIMBREL_RESIZE_SPLIT_LEFT = 2,
  NIMBREL_RESIZE_SPLIT_RIGHT = 3,
} nimbrel_action_resize_split_direction_e;

typedef struct {
  uint16_t amount;
  nimbrel_action_resize_split_direction_e direction;
} nimbrel_action_resize_split_s;

/* Tag 22: sent once for a new surface, the window's size limits in pixels
   as four native-endian uint32_t: minimum width, minimum height, maximum
   width, maximum height (0: none). */
typedef struct {
  uint8_t bytes[16];
} nimbrel_action_reserved_22_s;

/* initial_size: the size of a new window, in points. */
typedef struct {
  uint32_t width;
  uint32_t height;
} nimbrel_action_initial_size_s;

/* cell_size: the size of one cell, in pixels. */
typedef struct {
  uint32_t width;
  uint32_t height;
} nimbrel_action_cell_size_s;

/* scrollbar: rows in all, the first row shown, and rows shown. */
typedef struct {
  uint64_t total;
  uint64_t offset;
  uint64_t len;
} nimbrel_action_scrollbar_s;

typedef enum {
  NIMBREL_INSPECTOR_TOGGLE = 0,
  NIMBREL_INSPECTOR_SHOW = 1,
  NIMBREL_INSPECTOR_HIDE = 2,
} nimbrel_action_inspector_e;

typedef struct {
  const char* title; /* NUL-terminated */
  const char* body;  /* NUL-terminated */
} nimbrel_action_desktop_notification_s;

typedef struct {
  const char* title; /* NUL-terminated */
} nimbrel_action_set_title_s;

typedef struct {
  const char* title; /* NUL-terminated */
} nimbrel_action_set_tab_title_s;

/* prompt_title: which title to ask the user for. */
typedef enum {
  NIMBREL_PROMPT_TITLE_SURFACE = 0,
  NIMBREL_PROMPT_TITLE_TAB = 1,
} nimbrel_action_prompt_title_e;

typedef struct {
  const char* pwd; /* NUL-terminated */
} nimbrel_action_pwd_s;

typedef enum {
  NIMBREL_MOUSE_SHAPE_DEFAULT = 0,
  NIMBREL_MOUSE_SHAPE_CONTEXT_MENU = 1,
  NIMBREL_MOUSE_SHAPE_HELP = 2,
  NIMBREL_MOUSE_SHAPE_POINTER = 3,
  NIMBREL_MOUSE_SHAPE_PROGRESS = 4,
  NIMBREL_MOUSE_SHAPE_WAIT = 5,
  NIMBREL_MOUSE_SHAPE_CELL = 6,
  NIMBREL_MOUSE_SHAPE_CROSSHAIR = 7,
  NIMBREL_MOUSE_SHAPE_TEXT = 8,
  NIMBREL_MOUSE_SHAPE_VERTICAL_TEXT = 9,
  NIMBREL_MOUSE_SHAPE_ALIAS = 10,
  NIMBREL_MOUSE_SHAPE_COPY = 11,
  NIMBREL_MOUSE_SHAPE_MOVE = 12,
  NIMBREL_MOUSE_SHAPE_NO_DROP = 13,
  NIMBREL_MOUSE_SHAPE_NOT_ALLOWED = 14,
  NIMBREL_MOUSE_SHAPE_GRAB = 15,
  NIMBREL_MOUSE_SHAPE_GRABBING = 16,
  NIMBREL_MOUSE_SHAPE_ALL_SCROLL = 17,
  NIMBREL_MOUSE_SHAPE_COL_RESIZE = 18,
  NIMBREL_MOUSE_SHAPE_ROW_RESIZE = 19,
  NIMBREL_MOUSE_SHAPE_N_RESIZE = 20,
  NIMBREL_MOUSE_SHAPE_E_RESIZE = 21,
  NIMBREL_MOUSE_SHAPE_S_RESIZE = 22,
  NIMBREL_MOUSE_SHAPE_W_RESIZE = 23,
  NIMBREL_MOUSE_SHAPE_NE_RESIZE = 24,
  NIMBREL_MOUSE_SHAPE_NW_RESIZE = 25,
  NIMBREL_MOUSE_SHAPE_SE_RESIZE = 26,
  NIMBREL_MOUSE_SHAPE_SW_RESIZE = 27,
  NIMBREL_MOUSE_SHAPE_EW_RESIZE = 28,
  NIMBREL_MOUSE_SHAPE_NS_RESIZE = 29,
  NIMBREL_MOUSE_SHAPE_NESW_RESIZE = 30,
  NIMBREL_MOUSE_SHAPE_NWSE_RESIZE = 31,
  NIMBREL_MOUSE_SHAPE_ZOOM_IN = 32,
  NIMBREL_MOUSE_SHAPE_ZOOM_OUT = 33,
} nimbrel_action_mouse_shape_e;

typedef enum {
  NIMBREL_MOUSE_VISIBLE = 0,
  NIMBREL_MOUSE_HIDDEN = 1,
} nimbrel_action_mouse_visibility_e;

/* mouse_over_link: the link under the pointer; len 0 when it left the link. */
typedef struct {
  const char* url; /* len bytes, not NUL-terminated */
  size_t len;
} nimbrel_action_mouse_over_link_s;

typedef enum {
  NIMBREL_RENDERER_HEALTHY = 0,
  NIMBREL_RENDERER_UNHEALTHY = 1,
} nimbrel_action_renderer_health_e;

/* quit_timer: the core starts it when the app's last surface is gone; the
   application decides whether and when to quit. */
typedef enum {
  NIMBREL_QUIT_TIMER_START = 0,
  NIMBREL_QUIT_TIMER_STOP = 1,
} nimbrel_action_quit_timer_e;

typedef enum {
  NIMBREL_FLOAT_WINDOW_ON = 0,
  NIMBREL_FLOAT_WINDOW_OFF = 1,
  NIMBREL_FLOAT_WINDOW_TOGGLE = 2,
} nimbrel_action_float_window_e;

/* secure_input: on while a program reads a password (the terminal does not
   echo), off when it stops, toggle from the binding. This platform has no
   secure keyboard entry: other programs may still read the keys. The value is
   a hint for the application's display (an indicator), not a protection. */
typedef enum {
  NIMBREL_SECURE_INPUT_ON = 0,
  NIMBREL_SECURE_INPUT_OFF = 1,
  NIMBREL_SECURE_INPUT_TOGGLE = 2,
} nimbrel_action_secure_input_e;

/* A binding's trigger: a physical key, a Unicode code point or any key. */
typedef enum {
  NIMBREL_TRIGGER_PHYSICAL = 0,
  NIMBREL_TRIGGER_UNICODE = 1,
  NIMBREL_TRIGGER_CATCH_ALL = 2,
} nimbrel_input_trigger_tag_e;

typedef union {
  uint32_t physical; /* the core's physical key number */
  uint32_t unicode;  /* a code point, 21 bits */
} nimbrel_input_trigger_key_u;

typedef struct {
  nimbrel_input_trigger_tag_e tag;
  nimbrel_input_trigger_key_u key;
  uint16_t mods; /* shift 1, ctrl 2, alt 4, super 8, and the lock and side bits */
  uint16_t reserved; /* zero */
} nimbrel_input_trigger_s;

/* key_sequence: active with the key just pressed while a sequence goes on;
   all zero when it ended. */
typedef struct {
  bool active;
  nimbrel_input_trigger_s trigger;
} nimbrel_action_key_sequence_s;

typedef enum {
  NIMBREL_KEY_TABLE_ACTIVATE = 0,
  NIMBREL_KEY_TABLE_DEACTIVATE = 1, /* the innermost table */
  NIMBREL_KEY_TABLE_DEACTIVATE_ALL = 2,
} nimbrel_action_key_table_kind_e;

/* key_table: the name is meaningful only for activate. */
typedef struct {
  nimbrel_action_key_table_kind_e kind;
  const char* name; /* len bytes, not NUL-terminated */
  size_t len;
} nimbrel_action_key_table_s;

/* color_change: kind is a palette index (0 to 255) or one of these. */
typedef enum {
  NIMBREL_COLOR_KIND_FOREGROUND = -1,
  NIMBREL_COLOR_KIND_BACKGROUND = -2,
  NIMBREL_COLOR_KIND_CURSOR = -3,
} nimbrel_action_color_kind_e;

typedef struct {
  int32_t kind;
  uint8_t r;
  uint8_t g;
  uint8_t b;
} nimbrel_action_color_change_s;

typedef struct {
  bool soft;
} nimbrel_action_reload_config_s;

/* config_change: the new configuration, valid only during the callback. */
typedef struct {
  nimbrel_config_t config;
} nimbrel_action_config_change_s;

typedef enum {
  NIMBREL_OPEN_URL_KIND_UNKNOWN = 0,
  NIMBREL_OPEN_URL_KIND_TEXT = 1,
  NIMBREL_OPEN_URL_KIND_HTML = 2,
} nimbrel_action_open_url_kind_e;

typedef struct {
  nimbrel_action_open_url_kind_e kind;
  const char* url; /* len bytes, not NUL-terminated */
  size_t len;
} nimbrel_action_open_url_s;

typedef struct {
  uint32_t exit_code;
  uint64_t runtime_ms;
} nimbrel_action_show_child_exited_s;

typedef enum {
  NIMBREL_PROGRESS_STATE_REMOVE = 0,
  NIMBREL_PROGRESS_STATE_SET = 1,
  NIMBREL_PROGRESS_STATE_ERROR = 2,
  NIMBREL_PROGRESS_STATE_INDETERMINATE = 3,
  NIMBREL_PROGRESS_STATE_PAUSE = 4,
} nimbrel_action_progress_report_state_e;

typedef struct {
  nimbrel_action_progress_report_state_e state;
  int8_t progress; /* a percentage, 0 to 100; -1 for none */
} nimbrel_action_progress_report_s;

typedef struct {
  int16_t exit_code; /* -1 when unknown */
  uint64_t duration; /* nanoseconds */
} nimbrel_action_command_finished_s;

typedef struct {
  const char* needle; /* NUL-terminated */
} nimbrel_action_start_search_s;

typedef struct {
  int64_t total; /* -1 when unknown */
} nimbrel_action_search_total_s;

typedef struct {
  int64_t selected; /* -1 for none */
} nimbrel_action_search_selected_s;

typedef enum {
  NIMBREL_READONLY_OFF = 0,
  NIMBREL_READONLY_ON = 1,
} nimbrel_action_readonly_e;

/* The payload, named after its action. Actions without one leave all 24
   bytes zero. */
typedef union {
  nimbrel_action_close_tab_mode_e close_tab;
  nimbrel_action_split_direction_e new_split;
  nimbrel_fullscreen_e toggle_fullscreen;
  nimbrel_action_move_tab_s move_tab;
  int32_t goto_tab; /* nimbrel_action_goto_tab_e, or a tab index */
  nimbrel_action_goto_split_e goto_split;
  nimbrel_action_goto_window_e goto_window;
  nimbrel_action_resize_split_s resize_split;
  nimbrel_action_reserved_22_s reserved_22;
  nimbrel_action_initial_size_s initial_size;
  nimbrel_action_cell_size_s cell_size;
  nimbrel_action_scrollbar_s scrollbar;
  nimbrel_action_inspector_e inspector;
  nimbrel_action_desktop_notification_s desktop_notification;
  nimbrel_action_set_title_s set_title;
  nimbrel_action_set_tab_title_s set_tab_title;
  nimbrel_action_prompt_title_e prompt_title;
  nimbrel_action_pwd_s pwd;
  nimbrel_action_mouse_shape_e mouse_shape;
  nimbrel_action_mouse_visibility_e mouse_visibility;
  nimbrel_action_mouse_over_link_s mouse_over_link;
  nimbrel_action_renderer_health_e renderer_health;
  nimbrel_action_quit_timer_e quit_timer;
  nimbrel_action_float_window_e float_window;
  nimbrel_action_secure_input_e secure_input;
  nimbrel_action_key_sequence_s key_sequence;
  nimbrel_action_key_table_s key_table;
  nimbrel_action_color_change_s color_change;
  nimbrel_action_reload_config_s reload_config;
  nimbrel_action_config_change_s config_change;
  nimbrel_action_open_url_s open_url;
  nimbrel_action_show_child_exited_s show_child_exited;
  nimbrel_action_progress_report_s progress_report;
  nimbrel_action_command_finished_s command_finished;
  nimbrel_action_start_search_s start_search;
  nimbrel_action_search_total_s search_total;
  nimbrel_action_search_selected_s search_selected;
  nimbrel_action_readonly_e readonly;
  uint64_t bytes_[3]; /* keeps the union 24 bytes */
} nimbrel_action_u;

typedef struct {
  nimbrel_action_tag_e tag;
  nimbrel_action_u action;
} nimbrel_action_s;

/*
 * The keyboard layout (Linux). The app reads the layout the embedder names,
 * an XKB layout ("us") and variant ("intl"; NULL or "" for the layout's
 * own); without one, XKB_DEFAULT_LAYOUT and XKB_DEFAULT_VARIANT, else "us".
 * Main thread only.
 */

/* Names the layout that nimbrel_app_keyboard_changed reads; a NULL or empty
   layout returns to the environment's. False, keeping the names given
   before, when a name is longer than 63 bytes. */
bool nimbrel_app_set_keyboard_layout(nimbrel_app_t app, const char* layout, const char* variant);

/* Reads the keyboard layout again after it changed. The new layout replaces
   the old one only once it loaded; when it cannot be loaded the error is
   logged and the old one stays. */
void nimbrel_app_keyboard_changed(nimbrel_app_t app);

/* Handles what the core's threads queued for the main thread; call it on the
   main thread after the wakeup callback. */
void nimbrel_app_tick(nimbrel_app_t app);

/* A key as the application delivers it. */
typedef enum {
  NIMBREL_KEY_RELEASE = 0,
  NIMBREL_KEY_PRESS = 1,
  NIMBREL_KEY_REPEAT = 2,
} nimbrel_input_action_e;

typedef struct {
  nimbrel_input_action_e action;
  uint32_t mods;          /* low 16 bits: as nimbrel_input_trigger_s's, with the side bits */
  uint32_t consumed_mods; /* those the platform used up to make the text */
  uint32_t keycode;       /* the XKB keycode (evdev code + 8) */
  const char* text;       /* NUL-terminated UTF-8 the key typed, or NULL */
  uint32_t unshifted_codepoint; /* the key's code point without modifiers; 0 for none */
  bool composing;         /* the text is an input method's pre-edit */
} nimbrel_input_key_s;

/* Offers a key to the app's own bindings before any surface: true when a
   binding used it (a global one even while the app is not focused). Errors
   are logged and the key reported unused. Main thread only. */
bool nimbrel_app_key(nimbrel_app_t app, nimbrel_input_key_s key);

/* Whether a press or repeat would match any of the app's bindings. */
bool nimbrel_app_key_is_binding(nimbrel_app_t app, nimbrel_input_key_s key);

#ifdef __cplusplus
}
#endif

#endif /* NIMBREL_H */
