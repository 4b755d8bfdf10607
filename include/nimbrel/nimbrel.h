/*
 * The embedding interface of the terminal core: plain C records and
 * functions named nimbrel_*, valid C11 and C++.
 *
 * Records are laid out as the C ABI lays their fields out in the order
 * given; enumerations cross as int32_t fields beside their constants.
 * Text passed in is NUL-terminated UTF-8 unless a length comes with it, and
 * the core copies what it keeps. Text handed out is static, borrowed from a
 * handle until it changes or goes, or the caller's, freed through the
 * function its returning call names.
 *
 * The runtime actions are the requests the core makes of the application
 * through its action callback. Each is a tag and a 24-byte payload, aimed at
 * the whole app or at one surface. A payload's strings and the records
 * themselves live only for the duration of the callback: the application
 * copies what it keeps.
 * The start-up calls come first: nimbrel_init, then nimbrel_cli_try_action.
 */

#ifndef NIMBREL_H
#define NIMBREL_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

/* The library exports these functions alone; to C++ they never throw. */
#if defined(__GNUC__)
#define NIMBREL_API __attribute__((visibility("default")))
#else
#define NIMBREL_API
#endif
#ifdef __cplusplus
#define NIMBREL_NOEXCEPT noexcept
#else
#define NIMBREL_NOEXCEPT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the core, once per process, before any other nimbrel_ call: the
   process's argument count and vector, as main has them (they must live as
   long as the process). 0 on success; 1 after logging why it failed. */
NIMBREL_API int nimbrel_init(uintptr_t argc, char** argv) NIMBREL_NOEXCEPT;

/* Runs the plus-prefixed action the arguments given to nimbrel_init name, and
   ends the process with its exit status; returns only when they name none.
   Call it right after nimbrel_init. */
NIMBREL_API void nimbrel_cli_try_action(void) NIMBREL_NOEXCEPT;

/* Loads the GPU driver of the device surfaces without a host's share group
   draw on, on a thread of its own, and returns at once; later calls do
   nothing. An application that knows early it will draw so calls it before
   its own start-up, and its first surface need not wait for the driver. */
NIMBREL_API void nimbrel_renderer_prepare(void) NIMBREL_NOEXCEPT;

/* Handles: pointers to the core's objects, opaque to the application. */
typedef struct nimbrel_app_s* nimbrel_app_t;
typedef struct nimbrel_surface_s* nimbrel_surface_t;
typedef struct nimbrel_config_s* nimbrel_config_t;
typedef struct nimbrel_inspector_s* nimbrel_inspector_t;

/* Whom a runtime action is aimed at: the app, or one surface. */
typedef enum {
  NIMBREL_TARGET_APP = 0,
  NIMBREL_TARGET_SURFACE = 1,
} nimbrel_target_tag_e;

typedef struct {
  int32_t tag; /* nimbrel_target_tag_e */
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
  int32_t direction; /* nimbrel_action_resize_split_direction_e */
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

/* All zero for no trigger. */
typedef struct {
  int32_t tag;  /* nimbrel_input_trigger_tag_e */
  uint32_t key; /* a nimbrel_input_key_e, or a code point (21 bits) */
  int32_t mods; /* nimbrel_input_mods_e bits, the low 16 used */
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
  int32_t kind; /* nimbrel_action_key_table_kind_e */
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
  int32_t kind; /* nimbrel_action_open_url_kind_e */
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
  int32_t state; /* nimbrel_action_progress_report_state_e */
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
  int32_t close_tab; /* nimbrel_action_close_tab_mode_e */
  int32_t new_split; /* nimbrel_action_split_direction_e */
  int32_t toggle_fullscreen; /* nimbrel_fullscreen_e */
  nimbrel_action_move_tab_s move_tab;
  int32_t goto_tab; /* nimbrel_action_goto_tab_e, or a tab index */
  int32_t goto_split; /* nimbrel_action_goto_split_e */
  int32_t goto_window; /* nimbrel_action_goto_window_e */
  nimbrel_action_resize_split_s resize_split;
  nimbrel_action_reserved_22_s reserved_22;
  nimbrel_action_initial_size_s initial_size;
  nimbrel_action_cell_size_s cell_size;
  nimbrel_action_scrollbar_s scrollbar;
  int32_t inspector; /* nimbrel_action_inspector_e */
  nimbrel_action_desktop_notification_s desktop_notification;
  nimbrel_action_set_title_s set_title;
  nimbrel_action_set_tab_title_s set_tab_title;
  int32_t prompt_title; /* nimbrel_action_prompt_title_e */
  nimbrel_action_pwd_s pwd;
  int32_t mouse_shape; /* nimbrel_action_mouse_shape_e */
  int32_t mouse_visibility; /* nimbrel_action_mouse_visibility_e */
  nimbrel_action_mouse_over_link_s mouse_over_link;
  int32_t renderer_health; /* nimbrel_action_renderer_health_e */
  int32_t quit_timer; /* nimbrel_action_quit_timer_e */
  int32_t float_window; /* nimbrel_action_float_window_e */
  int32_t secure_input; /* nimbrel_action_secure_input_e */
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
  int32_t readonly; /* nimbrel_action_readonly_e */
  uint64_t bytes_[3]; /* keeps the union 24 bytes */
} nimbrel_action_u;

typedef struct {
  int32_t tag; /* nimbrel_action_tag_e */
  nimbrel_action_u action;
} nimbrel_action_s;

/* -- Strings and build information -- */

/* A string the core allocated for the caller, who frees it with
   nimbrel_string_free. With sentinel a NUL follows the len bytes inside the
   same allocation. */
typedef struct {
  const char* ptr; /* NULL: no string */
  size_t len;
  bool sentinel;
} nimbrel_string_s;

typedef enum {
  NIMBREL_BUILD_MODE_DEBUG = 0,
  NIMBREL_BUILD_MODE_RELEASE_SAFE = 1,
  NIMBREL_BUILD_MODE_RELEASE_FAST = 2,
  NIMBREL_BUILD_MODE_RELEASE_SMALL = 3,
} nimbrel_build_mode_e;

typedef struct {
  int32_t build_mode;  /* nimbrel_build_mode_e */
  const char* version; /* static, version_len bytes, not NUL-terminated */
  size_t version_len;
} nimbrel_info_s;

/* -- Clipboards -- */

typedef enum {
  NIMBREL_CLIPBOARD_STANDARD = 0,
  NIMBREL_CLIPBOARD_SELECTION = 1,
  NIMBREL_CLIPBOARD_PRIMARY = 2,
} nimbrel_clipboard_e;

typedef struct {
  const char* mime; /* NUL-terminated: "text/plain", "text/html" */
  const char* data; /* NUL-terminated */
} nimbrel_clipboard_content_s;

/* The kind of a pending clipboard request, the first byte of its state. */
typedef enum {
  NIMBREL_CLIPBOARD_REQUEST_PASTE = 0,
  NIMBREL_CLIPBOARD_REQUEST_OSC_52_READ = 1,
  NIMBREL_CLIPBOARD_REQUEST_OSC_52_WRITE = 2,
} nimbrel_clipboard_request_e;

/* -- The runtime: the application's six callbacks -- */

/* After every attempt to queue work for the main thread, from any thread:
   the application arranges a call of nimbrel_app_tick on its main thread. */
typedef void (*nimbrel_runtime_wakeup_cb)(void* userdata);
/* A runtime action; true when the application handled it. The records live
   only for the call. */
typedef bool (*nimbrel_runtime_action_cb)(nimbrel_app_t app, nimbrel_target_s target, nimbrel_action_s action);
/* Starts reading a clipboard (nimbrel_clipboard_e) for the surface whose
   userdata is given; true when the application will answer with the
   request state. */
typedef bool (*nimbrel_runtime_read_clipboard_cb)(void* userdata, int32_t clipboard, void* request);
/* Asks the user whether the clipboard access with this text may go ahead;
   kind is a nimbrel_clipboard_request_e. */
typedef void (*nimbrel_runtime_confirm_read_clipboard_cb)(void* userdata, const char* text, void* request,
                                                          int32_t kind);
/* Puts count contents on a clipboard; they live only for the call. */
typedef void (*nimbrel_runtime_write_clipboard_cb)(void* userdata, int32_t clipboard,
                                                   const nimbrel_clipboard_content_s* contents, size_t count,
                                                   bool confirm);
/* Asks the application to close the surface, asking the user first when
   needs_confirm is set. */
typedef void (*nimbrel_runtime_close_surface_cb)(void* userdata, bool needs_confirm);

/* Given to nimbrel_app_new, which copies it. */
typedef struct {
  void* userdata;
  bool supports_selection_clipboard;
  nimbrel_runtime_wakeup_cb wakeup_cb;
  nimbrel_runtime_action_cb action_cb;
  nimbrel_runtime_read_clipboard_cb read_clipboard_cb;
  nimbrel_runtime_confirm_read_clipboard_cb confirm_read_clipboard_cb;
  nimbrel_runtime_write_clipboard_cb write_clipboard_cb;
  nimbrel_runtime_close_surface_cb close_surface_cb; /* may be NULL */
} nimbrel_runtime_config_s;

/* -- Surfaces: what they draw into and how they start -- */

/* 1 and 2 are other platforms' views and are refused here. A Linux surface
   draws into textures it shares with its host's OpenGL contexts; a headless
   one reads each frame back and shows it through its host, if it has one. */
typedef enum {
  NIMBREL_PLATFORM_INVALID = 0,
  NIMBREL_PLATFORM_MACOS = 1,
  NIMBREL_PLATFORM_IOS = 2,
  NIMBREL_PLATFORM_LINUX = 3,
  NIMBREL_PLATFORM_HEADLESS = 4,
} nimbrel_platform_e;

/* A frame the core drew for a Linux host, valid for the present call. */
typedef struct {
  uint32_t texture;    /* GL texture name of the host's share group: RGBA8,
                          premultiplied alpha, row 0 at the top */
  uint32_t width;      /* pixels */
  uint32_t height;     /* pixels */
  double scale;        /* content scale it was drawn at */
  uint64_t generation; /* rises with every frame of the surface */
  bool srgb;           /* the bytes are sRGB-encoded: sample without decoding */
  void* acquire_fence; /* GLsync to glWaitSync on before sampling, or NULL */
  /* Main thread, once per frame: `fence` is a GLsync the host made after its
     last use of the texture, or NULL when it never drew it. The core owns
     and deletes the fence. Until then the core never draws into the
     texture. Freeing the surface takes back the frames the host holds:
     their release may still come after it, its fence then deleted in the
     context current on the calling thread. */
  void (*release)(void* token, void* fence);
  void* token;
} nimbrel_frame_s;

/* The host of a Linux surface, copied at nimbrel_surface_new; each function
   is called with its userdata. The core makes its own context on the host's
   display, sharing share_context's objects, and never terminates the
   display. present shows a frame; post runs job(data) on the host's main
   thread (at once when called there is allowed) and must accept every job.
   A surface whose host, display or context is missing is refused
   (LinuxHostMustBeSet). */
typedef struct {
  void* userdata;
  void* egl_display;   /* the host's EGLDisplay */
  void* share_context; /* an EGLContext of the host's share group */
  void (*present)(void* userdata, const nimbrel_frame_s* frame); /* main thread */
  void (*post)(void* userdata, void (*job)(void* data), void* data); /* any thread */
} nimbrel_platform_linux_s;

/* A read-back frame, valid for the present_pixels call. */
typedef struct {
  const uint8_t* rgba; /* top row first, 4 bytes a pixel, width * 4 a row */
  uint32_t width;
  uint32_t height;
  double scale;
  uint64_t generation;
} nimbrel_pixels_s;

/* The host of a headless surface, copied at nimbrel_surface_new: each frame
   is read back and handed to present_pixels on the main thread, through
   post (as a Linux host's post); a frame drawn over before its turn came is
   dropped. */
typedef struct {
  void* userdata;
  void (*present_pixels)(void* userdata, const nimbrel_pixels_s* pixels); /* main thread */
  void (*post)(void* userdata, void (*job)(void* data), void* data);      /* any thread */
} nimbrel_platform_headless_s;

typedef struct {
  void* nsview;
} nimbrel_platform_macos_s;

typedef struct {
  void* uiview;
} nimbrel_platform_ios_s;

typedef union {
  nimbrel_platform_macos_s macos;
  nimbrel_platform_ios_s ios;
  const nimbrel_platform_linux_s* linux_host;       /* must not be NULL */
  const nimbrel_platform_headless_s* headless_host; /* NULL: draws and shows nothing */
} nimbrel_platform_u;

typedef enum {
  NIMBREL_SURFACE_CONTEXT_WINDOW = 0,
  NIMBREL_SURFACE_CONTEXT_TAB = 1,
  NIMBREL_SURFACE_CONTEXT_SPLIT = 2,
} nimbrel_surface_context_e;

typedef struct {
  const char* key;   /* NUL-terminated */
  const char* value; /* NUL-terminated */
} nimbrel_env_var_s;

typedef struct {
  int32_t platform_tag; /* nimbrel_platform_e */
  nimbrel_platform_u platform;
  void* userdata;
  double scale_factor;
  float font_size; /* points; 0 keeps the configuration's */
  const char* working_directory;
  const char* command;
  nimbrel_env_var_s* env_vars;
  size_t env_var_count;
  const char* initial_input;
  bool wait_after_command;
  int32_t context; /* nimbrel_surface_context_e */
} nimbrel_surface_config_s;

typedef enum {
  NIMBREL_COLOR_SCHEME_LIGHT = 0,
  NIMBREL_COLOR_SCHEME_DARK = 1,
} nimbrel_color_scheme_e;

/* -- Configuration values -- */

typedef struct {
  const char* message; /* NUL-terminated, owned by the configuration */
} nimbrel_diagnostic_s;

typedef struct {
  uint8_t r;
  uint8_t g;
  uint8_t b;
} nimbrel_config_color_s;

typedef struct {
  nimbrel_config_color_s colors[256];
} nimbrel_config_palette_s;

typedef struct {
  const char* path; /* NUL-terminated, owned by the configuration */
  bool optional;
} nimbrel_config_path_s;

typedef enum {
  NIMBREL_QUICK_TERMINAL_SIZE_NONE = 0,
  NIMBREL_QUICK_TERMINAL_SIZE_PERCENTAGE = 1,
  NIMBREL_QUICK_TERMINAL_SIZE_PIXELS = 2,
} nimbrel_quick_terminal_size_tag_e;

typedef union {
  float percentage;
  uint32_t pixels;
} nimbrel_quick_terminal_size_value_u;

typedef struct {
  int32_t tag; /* nimbrel_quick_terminal_size_tag_e */
  nimbrel_quick_terminal_size_value_u value;
} nimbrel_quick_terminal_size_s;

typedef struct {
  nimbrel_quick_terminal_size_s primary;
  nimbrel_quick_terminal_size_s secondary;
} nimbrel_config_quick_terminal_size_s;

/* Four NUL-terminated texts owned by the configuration. */
typedef struct {
  const char* action_key;
  const char* action;
  const char* title;
  const char* description;
} nimbrel_command_s;

typedef struct {
  const nimbrel_command_s* commands;
  size_t len;
} nimbrel_config_command_list_s;

typedef struct {
  const nimbrel_config_color_s* colors; /* packed, three bytes each */
  size_t len;
} nimbrel_config_color_list_s;

/* -- Keys and modifiers -- */

/* Bits of a modifier set. A side bit counts only with its modifier's bit;
   without it the key is the left one, or of unknown side. */
typedef enum {
  NIMBREL_MODS_NONE = 0,
  NIMBREL_MODS_SHIFT = 1 << 0,
  NIMBREL_MODS_CTRL = 1 << 1,
  NIMBREL_MODS_ALT = 1 << 2,
  NIMBREL_MODS_SUPER = 1 << 3,
  NIMBREL_MODS_CAPS = 1 << 4,
  NIMBREL_MODS_SHIFT_RIGHT = 1 << 6,
  NIMBREL_MODS_CTRL_RIGHT = 1 << 7,
  NIMBREL_MODS_ALT_RIGHT = 1 << 8,
  NIMBREL_MODS_SUPER_RIGHT = 1 << 9,
} nimbrel_input_mods_e;

/* The physical keys, numbered as the core numbers them. */
typedef enum {
  NIMBREL_KEY_UNIDENTIFIED = 0,
  NIMBREL_KEY_BACKQUOTE = 1,
  NIMBREL_KEY_BACKSLASH = 2,
  NIMBREL_KEY_BRACKET_LEFT = 3,
  NIMBREL_KEY_BRACKET_RIGHT = 4,
  NIMBREL_KEY_COMMA = 5,
  NIMBREL_KEY_DIGIT_0 = 6,
  NIMBREL_KEY_DIGIT_1 = 7,
  NIMBREL_KEY_DIGIT_2 = 8,
  NIMBREL_KEY_DIGIT_3 = 9,
  NIMBREL_KEY_DIGIT_4 = 10,
  NIMBREL_KEY_DIGIT_5 = 11,
  NIMBREL_KEY_DIGIT_6 = 12,
  NIMBREL_KEY_DIGIT_7 = 13,
  NIMBREL_KEY_DIGIT_8 = 14,
  NIMBREL_KEY_DIGIT_9 = 15,
  NIMBREL_KEY_EQUAL = 16,
  NIMBREL_KEY_INTL_BACKSLASH = 17,
  NIMBREL_KEY_INTL_RO = 18,
  NIMBREL_KEY_INTL_YEN = 19,
  NIMBREL_KEY_A = 20,
  NIMBREL_KEY_B = 21,
  NIMBREL_KEY_C = 22,
  NIMBREL_KEY_D = 23,
  NIMBREL_KEY_E = 24,
  NIMBREL_KEY_F = 25,
  NIMBREL_KEY_G = 26,
  NIMBREL_KEY_H = 27,
  NIMBREL_KEY_I = 28,
  NIMBREL_KEY_J = 29,
  NIMBREL_KEY_K = 30,
  NIMBREL_KEY_L = 31,
  NIMBREL_KEY_M = 32,
  NIMBREL_KEY_N = 33,
  NIMBREL_KEY_O = 34,
  NIMBREL_KEY_P = 35,
  NIMBREL_KEY_Q = 36,
  NIMBREL_KEY_R = 37,
  NIMBREL_KEY_S = 38,
  NIMBREL_KEY_T = 39,
  NIMBREL_KEY_U = 40,
  NIMBREL_KEY_V = 41,
  NIMBREL_KEY_W = 42,
  NIMBREL_KEY_X = 43,
  NIMBREL_KEY_Y = 44,
  NIMBREL_KEY_Z = 45,
  NIMBREL_KEY_MINUS = 46,
  NIMBREL_KEY_PERIOD = 47,
  NIMBREL_KEY_QUOTE = 48,
  NIMBREL_KEY_SEMICOLON = 49,
  NIMBREL_KEY_SLASH = 50,
  NIMBREL_KEY_ALT_LEFT = 51,
  NIMBREL_KEY_ALT_RIGHT = 52,
  NIMBREL_KEY_BACKSPACE = 53,
  NIMBREL_KEY_CAPS_LOCK = 54,
  NIMBREL_KEY_CONTEXT_MENU = 55,
  NIMBREL_KEY_CONTROL_LEFT = 56,
  NIMBREL_KEY_CONTROL_RIGHT = 57,
  NIMBREL_KEY_ENTER = 58,
  NIMBREL_KEY_META_LEFT = 59,
  NIMBREL_KEY_META_RIGHT = 60,
  NIMBREL_KEY_SHIFT_LEFT = 61,
  NIMBREL_KEY_SHIFT_RIGHT = 62,
  NIMBREL_KEY_SPACE = 63,
  NIMBREL_KEY_TAB = 64,
  NIMBREL_KEY_CONVERT = 65,
  NIMBREL_KEY_KANA_MODE = 66,
  NIMBREL_KEY_NON_CONVERT = 67,
  NIMBREL_KEY_DELETE_ = 68,
  NIMBREL_KEY_END = 69,
  NIMBREL_KEY_HELP = 70,
  NIMBREL_KEY_HOME = 71,
  NIMBREL_KEY_INSERT = 72,
  NIMBREL_KEY_PAGE_DOWN = 73,
  NIMBREL_KEY_PAGE_UP = 74,
  NIMBREL_KEY_ARROW_DOWN = 75,
  NIMBREL_KEY_ARROW_LEFT = 76,
  NIMBREL_KEY_ARROW_RIGHT = 77,
  NIMBREL_KEY_ARROW_UP = 78,
  NIMBREL_KEY_NUM_LOCK = 79,
  NIMBREL_KEY_NUMPAD_0 = 80,
  NIMBREL_KEY_NUMPAD_1 = 81,
  NIMBREL_KEY_NUMPAD_2 = 82,
  NIMBREL_KEY_NUMPAD_3 = 83,
  NIMBREL_KEY_NUMPAD_4 = 84,
  NIMBREL_KEY_NUMPAD_5 = 85,
  NIMBREL_KEY_NUMPAD_6 = 86,
  NIMBREL_KEY_NUMPAD_7 = 87,
  NIMBREL_KEY_NUMPAD_8 = 88,
  NIMBREL_KEY_NUMPAD_9 = 89,
  NIMBREL_KEY_NUMPAD_ADD = 90,
  NIMBREL_KEY_NUMPAD_BACKSPACE = 91,
  NIMBREL_KEY_NUMPAD_CLEAR = 92,
  NIMBREL_KEY_NUMPAD_CLEAR_ENTRY = 93,
  NIMBREL_KEY_NUMPAD_COMMA = 94,
  NIMBREL_KEY_NUMPAD_DECIMAL = 95,
  NIMBREL_KEY_NUMPAD_DIVIDE = 96,
  NIMBREL_KEY_NUMPAD_ENTER = 97,
  NIMBREL_KEY_NUMPAD_EQUAL = 98,
  NIMBREL_KEY_NUMPAD_MEMORY_ADD = 99,
  NIMBREL_KEY_NUMPAD_MEMORY_CLEAR = 100,
  NIMBREL_KEY_NUMPAD_MEMORY_RECALL = 101,
  NIMBREL_KEY_NUMPAD_MEMORY_STORE = 102,
  NIMBREL_KEY_NUMPAD_MEMORY_SUBTRACT = 103,
  NIMBREL_KEY_NUMPAD_MULTIPLY = 104,
  NIMBREL_KEY_NUMPAD_PAREN_LEFT = 105,
  NIMBREL_KEY_NUMPAD_PAREN_RIGHT = 106,
  NIMBREL_KEY_NUMPAD_SUBTRACT = 107,
  NIMBREL_KEY_NUMPAD_SEPARATOR = 108,
  NIMBREL_KEY_NUMPAD_UP = 109,
  NIMBREL_KEY_NUMPAD_DOWN = 110,
  NIMBREL_KEY_NUMPAD_RIGHT = 111,
  NIMBREL_KEY_NUMPAD_LEFT = 112,
  NIMBREL_KEY_NUMPAD_BEGIN = 113,
  NIMBREL_KEY_NUMPAD_HOME = 114,
  NIMBREL_KEY_NUMPAD_END = 115,
  NIMBREL_KEY_NUMPAD_INSERT = 116,
  NIMBREL_KEY_NUMPAD_DELETE = 117,
  NIMBREL_KEY_NUMPAD_PAGE_UP = 118,
  NIMBREL_KEY_NUMPAD_PAGE_DOWN = 119,
  NIMBREL_KEY_ESCAPE = 120,
  NIMBREL_KEY_F1 = 121,
  NIMBREL_KEY_F2 = 122,
  NIMBREL_KEY_F3 = 123,
  NIMBREL_KEY_F4 = 124,
  NIMBREL_KEY_F5 = 125,
  NIMBREL_KEY_F6 = 126,
  NIMBREL_KEY_F7 = 127,
  NIMBREL_KEY_F8 = 128,
  NIMBREL_KEY_F9 = 129,
  NIMBREL_KEY_F10 = 130,
  NIMBREL_KEY_F11 = 131,
  NIMBREL_KEY_F12 = 132,
  NIMBREL_KEY_F13 = 133,
  NIMBREL_KEY_F14 = 134,
  NIMBREL_KEY_F15 = 135,
  NIMBREL_KEY_F16 = 136,
  NIMBREL_KEY_F17 = 137,
  NIMBREL_KEY_F18 = 138,
  NIMBREL_KEY_F19 = 139,
  NIMBREL_KEY_F20 = 140,
  NIMBREL_KEY_F21 = 141,
  NIMBREL_KEY_F22 = 142,
  NIMBREL_KEY_F23 = 143,
  NIMBREL_KEY_F24 = 144,
  NIMBREL_KEY_F25 = 145,
  NIMBREL_KEY_FN = 146,
  NIMBREL_KEY_FN_LOCK = 147,
  NIMBREL_KEY_PRINT_SCREEN = 148,
  NIMBREL_KEY_SCROLL_LOCK = 149,
  NIMBREL_KEY_PAUSE = 150,
  NIMBREL_KEY_BROWSER_BACK = 151,
  NIMBREL_KEY_BROWSER_FAVORITES = 152,
  NIMBREL_KEY_BROWSER_FORWARD = 153,
  NIMBREL_KEY_BROWSER_HOME = 154,
  NIMBREL_KEY_BROWSER_REFRESH = 155,
  NIMBREL_KEY_BROWSER_SEARCH = 156,
  NIMBREL_KEY_BROWSER_STOP = 157,
  NIMBREL_KEY_EJECT = 158,
  NIMBREL_KEY_LAUNCH_APP_1 = 159,
  NIMBREL_KEY_LAUNCH_APP_2 = 160,
  NIMBREL_KEY_LAUNCH_MAIL = 161,
  NIMBREL_KEY_MEDIA_PLAY_PAUSE = 162,
  NIMBREL_KEY_MEDIA_SELECT = 163,
  NIMBREL_KEY_MEDIA_STOP = 164,
  NIMBREL_KEY_MEDIA_TRACK_NEXT = 165,
  NIMBREL_KEY_MEDIA_TRACK_PREVIOUS = 166,
  NIMBREL_KEY_POWER = 167,
  NIMBREL_KEY_SLEEP = 168,
  NIMBREL_KEY_AUDIO_VOLUME_DOWN = 169,
  NIMBREL_KEY_AUDIO_VOLUME_MUTE = 170,
  NIMBREL_KEY_AUDIO_VOLUME_UP = 171,
  NIMBREL_KEY_WAKE_UP = 172,
  NIMBREL_KEY_COPY = 173,
  NIMBREL_KEY_CUT = 174,
  NIMBREL_KEY_PASTE = 175,
} nimbrel_input_key_e;

typedef enum {
  NIMBREL_KEY_RELEASE = 0,
  NIMBREL_KEY_PRESS = 1,
  NIMBREL_KEY_REPEAT = 2,
} nimbrel_input_action_e;

/* A key as the application delivers it. */
typedef struct {
  int32_t action;         /* nimbrel_input_action_e */
  int32_t mods;           /* nimbrel_input_mods_e bits; the low 16 are read */
  int32_t consumed_mods;  /* those the platform used up to make the text */
  uint32_t keycode;       /* the XKB keycode (evdev code + 8) */
  const char* text;       /* NUL-terminated UTF-8 the key typed, or NULL */
  uint32_t unshifted_codepoint; /* the key's code point without modifiers; 0 for none */
  bool composing;         /* the text is an input method's pre-edit */
} nimbrel_input_key_s;

/* A key binding's flags, from its prefixes. */
typedef enum {
  NIMBREL_BINDING_FLAGS_CONSUMED = 1 << 0,
  NIMBREL_BINDING_FLAGS_ALL = 1 << 1,
  NIMBREL_BINDING_FLAGS_GLOBAL = 1 << 2,
  NIMBREL_BINDING_FLAGS_PERFORMABLE = 1 << 3,
} nimbrel_binding_flags_e;

/* -- Reading text -- */

/* Text the core allocated (text_len + 1 bytes, NUL-terminated), with where
   a placed range lies on the surface. */
typedef struct {
  double top_left_x;
  double top_left_y;
  uint32_t cell_offset;
  uint32_t cell_span;
  const char* text;
  size_t text_len;
} nimbrel_text_s;

typedef enum {
  NIMBREL_POINT_ACTIVE = 0,
  NIMBREL_POINT_VIEWPORT = 1,
  NIMBREL_POINT_SCREEN = 2,
  NIMBREL_POINT_HISTORY = 3, /* the rows above the active ones */
} nimbrel_point_tag_e;

typedef enum {
  NIMBREL_POINT_COORD_EXACT = 0,
  NIMBREL_POINT_COORD_TOP_LEFT = 1,
  NIMBREL_POINT_COORD_BOTTOM_RIGHT = 2,
} nimbrel_point_coord_e;

typedef struct {
  int32_t tag;   /* nimbrel_point_tag_e */
  int32_t coord; /* nimbrel_point_coord_e */
  uint32_t x;
  uint32_t y;
} nimbrel_point_s;

typedef struct {
  nimbrel_point_s start;
  nimbrel_point_s end;
  bool rectangle;
} nimbrel_selection_s;

typedef struct {
  uint16_t cols;
  uint16_t rows;
  uint32_t lines;
  uint32_t cursor_x;
  uint32_t cursor_y;
  bool cursor_visible;
} nimbrel_screen_info_s;

/* -- A surface's size and output -- */

typedef struct {
  uint16_t columns;
  uint16_t rows;
  uint32_t width_px;
  uint32_t height_px;
  uint32_t cell_width_px;
  uint32_t cell_height_px;
} nimbrel_surface_size_s;

/* A copy of the child's output, valid only during the call. */
typedef void (*nimbrel_output_tap_cb)(void* context, const uint8_t* bytes, size_t len);

/* -- The mouse -- */

typedef enum {
  NIMBREL_MOUSE_RELEASE = 0,
  NIMBREL_MOUSE_PRESS = 1,
} nimbrel_input_mouse_state_e;

typedef enum {
  NIMBREL_MOUSE_UNKNOWN = 0,
  NIMBREL_MOUSE_LEFT = 1,
  NIMBREL_MOUSE_RIGHT = 2,
  NIMBREL_MOUSE_MIDDLE = 3,
  NIMBREL_MOUSE_FOUR = 4,
  NIMBREL_MOUSE_FIVE = 5,
  NIMBREL_MOUSE_SIX = 6,
  NIMBREL_MOUSE_SEVEN = 7,
  NIMBREL_MOUSE_EIGHT = 8,
  NIMBREL_MOUSE_NINE = 9,
  NIMBREL_MOUSE_TEN = 10,
  NIMBREL_MOUSE_ELEVEN = 11,
} nimbrel_input_mouse_button_e;

typedef enum {
  NIMBREL_MOUSE_MOMENTUM_NONE = 0,
  NIMBREL_MOUSE_MOMENTUM_BEGAN = 1,
  NIMBREL_MOUSE_MOMENTUM_STATIONARY = 2,
  NIMBREL_MOUSE_MOMENTUM_CHANGED = 3,
  NIMBREL_MOUSE_MOMENTUM_ENDED = 4,
  NIMBREL_MOUSE_MOMENTUM_CANCELLED = 5,
  NIMBREL_MOUSE_MOMENTUM_MAY_BEGIN = 6,
} nimbrel_input_mouse_momentum_e;

typedef enum {
  NIMBREL_MOUSE_PRESSURE_NONE = 0,
  NIMBREL_MOUSE_PRESSURE_NORMAL = 1,
  NIMBREL_MOUSE_PRESSURE_DEEP = 2,
} nimbrel_input_mouse_pressure_e;

/* Bit 0: the delta is precise (pixels from a high-resolution device); bits
   1 to 3: the nimbrel_input_mouse_momentum_e phase. */
typedef int32_t nimbrel_input_scroll_mods_t;

/*
 * Functions. Every one is called on the application's main thread, and none
 * lets a failure escape: it logs one line and returns a neutral value (NULL,
 * false, zero, an empty record).
 */

/* The build: its mode and its version text, static. Cannot fail. */
NIMBREL_API nimbrel_info_s nimbrel_info(void) NIMBREL_NOEXCEPT;

/* Frees a string the core returned as the caller's. A NULL ptr is nothing to
   free, whatever len and sentinel say. */
NIMBREL_API void nimbrel_string_free(nimbrel_string_s string) NIMBREL_NOEXCEPT;

/*
 * Configurations. A configuration handed to the app or a surface is cloned
 * there: the caller keeps its own and may change or free it afterwards.
 */

/* Every key at its default; NULL on failure. */
NIMBREL_API nimbrel_config_t nimbrel_config_new(void) NIMBREL_NOEXCEPT;
/* A new configuration sharing nothing with config; NULL on failure. */
NIMBREL_API nimbrel_config_t nimbrel_config_clone(nimbrel_config_t config) NIMBREL_NOEXCEPT;
/* Releases a configuration the caller made or cloned. NULL does nothing. */
NIMBREL_API void nimbrel_config_free(nimbrel_config_t config) NIMBREL_NOEXCEPT;

/* The loads add to what the configuration holds; later values win. Problems
   in the files become diagnostics; a failure of the whole load is logged and
   keeps what was loaded before it. */
NIMBREL_API void nimbrel_config_load_cli_args(nimbrel_config_t config) NIMBREL_NOEXCEPT;   /* --key=value arguments */
NIMBREL_API void nimbrel_config_load_default_files(nimbrel_config_t config) NIMBREL_NOEXCEPT;
NIMBREL_API void nimbrel_config_load_file(nimbrel_config_t config, const char* path) NIMBREL_NOEXCEPT;
NIMBREL_API void nimbrel_config_load_recursive_files(nimbrel_config_t config) NIMBREL_NOEXCEPT; /* those config-file names */
/* Completes a loaded configuration: derived defaults, environment, theme. */
NIMBREL_API void nimbrel_config_finalize(nimbrel_config_t config) NIMBREL_NOEXCEPT;

NIMBREL_API uint32_t nimbrel_config_diagnostics_count(nimbrel_config_t config) NIMBREL_NOEXCEPT;
/* The diagnostic at index; past the end, an empty static message. */
NIMBREL_API nimbrel_diagnostic_s nimbrel_config_get_diagnostic(nimbrel_config_t config, uint32_t index) NIMBREL_NOEXCEPT;

/* Writes the value of the key named by key_len bytes (exact case) to out, in
   the C form the list below gives for it, and returns true; false, writing
   nothing, for another name, a key that cannot be read, or a key marked
   "unset: false" that holds no value. Texts, paths and lists point into the
   configuration; enumeration values are static NUL-terminated names.

   bool:
     "font-thicken", "background-image-repeat", "selection-clear-on-typing",
     "selection-clear-on-copy", "palette-generate", "palette-harmonious", "cursor-style-blink"
     (unset: false), "cursor-click-to-move", "mouse-hide-while-typing", "mouse-reporting",
     "background-opacity-cells", "wait-after-command", "link-url", "maximize", "window-vsync",
     "window-inherit-working-directory", "tab-inherit-working-directory",
     "split-inherit-working-directory", "window-inherit-font-size", "window-step-resize",
     "focus-follows-mouse", "clipboard-trim-trailing-spaces", "clipboard-paste-protection",
     "clipboard-paste-bracketed-safe", "title-report", "config-default-files",
     "quit-after-last-window-closed", "initial-window", "quick-terminal-autohide", "vt-kam-allowed",
     "macos-window-shadow", "macos-auto-secure-input", "macos-secure-input-indication",
     "macos-applescript", "linux-cgroup-hard-fail", "gtk-opengl-debug", "gtk-titlebar",
     "gtk-titlebar-hide-when-maximized", "gtk-wide-tabs", "desktop-notifications", "progress-style"
   uint32_t:
     "font-thicken-strength", "abnormal-command-exit-runtime", "window-height", "window-width",
     "image-storage-limit", "click-repeat-interval"
   uint32_t, the flags from bit 0 in their order:
     "font-synthetic-style", "font-shaping-break", "freetype-load-flags", "scroll-to-bottom",
     "split-preserve-zoom", "notify-on-command-finish-action", "shell-integration-features",
     "bell-features", "app-notifications"
   float:
     "font-size", "background-image-opacity"
   double:
     "minimum-contrast", "cursor-opacity", "background-opacity", "unfocused-split-opacity",
     "quick-terminal-animation-duration", "bell-audio-volume", "faint-opacity"
   const char*, the value's name:
     "alpha-blending", "grapheme-width-method", "background-image-position", "background-image-fit",
     "cursor-style", "mouse-shift-capture", "notify-on-command-finish", "scrollbar",
     "link-previews", "fullscreen", "window-padding-balance", "window-padding-color",
     "window-decoration", "window-subtitle", "window-theme", "window-colorspace",
     "window-save-state", "window-new-tab-position", "window-show-tab-bar", "resize-overlay",
     "resize-overlay-position", "clipboard-read", "clipboard-write", "copy-on-select",
     "right-click-action", "middle-click-action", "confirm-close-surface",
     "quick-terminal-position", "gtk-quick-terminal-layer", "quick-terminal-screen",
     "quick-terminal-space-behavior", "quick-terminal-keyboard-interactivity", "shell-integration",
     "osc-color-report-format", "custom-shader-animation", "macos-non-native-fullscreen",
     "macos-window-buttons", "macos-titlebar-style", "macos-titlebar-proxy-icon",
     "macos-dock-drop-behavior", "macos-option-as-alt" (unset: false), "macos-hidden", "macos-icon",
     "macos-icon-frame", "macos-shortcuts", "linux-cgroup", "gtk-single-instance",
     "gtk-tabs-location", "gtk-toolbar-style", "gtk-titlebar-style", "async-backend", "auto-update"
     (unset: false), "auto-update-channel" (unset: false)
   const char*, NULL when unset:
     "language", "title", "class", "x11-instance-name", "window-title-font-family",
     "macos-custom-icon"
   nimbrel_config_color_s:
     "background", "foreground", "unfocused-split-fill" (unset: false), "split-divider-color"
     (unset: false), "window-titlebar-background" (unset: false), "window-titlebar-foreground"
     (unset: false), "macos-icon-nimbo-color" (unset: false)
   nimbrel_config_palette_s:
     "palette"
   uint64_t milliseconds, 4294967295 at most:
     "notify-on-command-finish-after", "resize-overlay-duration",
     "quit-after-last-window-closed-delay" (unset: false), "undo-timeout"
   nimbrel_config_path_s:
     "background-image" (unset: false), "bell-audio-path" (unset: false)
   int16_t: false 0, true 20, "macos-glass-regular" -1, "macos-glass-clear" -2, else the radius:
     "background-blur"
   int16_t:
     "window-position-x" (unset: false), "window-position-y" (unset: false)
   nimbrel_config_quick_terminal_size_s:
     "quick-terminal-size"
   nimbrel_config_command_list_s:
     "command-palette-entry"
   nimbrel_config_color_list_s:
     "macos-icon-screen-color" (unset: false)
   Never readable: the other 59 keys (font families, styles and features, the
   adjustments, lists, maps and commands).
 */
NIMBREL_API bool nimbrel_config_get(nimbrel_config_t config, void* out, const char* key, size_t key_len) NIMBREL_NOEXCEPT;

/* The trigger bound to the action text ("name" or "name:parameter"); the
   empty trigger when no binding has it or the text is malformed (logged). */
NIMBREL_API nimbrel_input_trigger_s nimbrel_config_trigger(nimbrel_config_t config, const char* action, size_t action_len) NIMBREL_NOEXCEPT;
/* The trigger of the action's most recent performable binding held with
   ctrl, alt or super (the key that copies when there is a selection), which
   nimbrel_config_trigger leaves out; the empty trigger when there is none or
   the text is malformed (logged). */
NIMBREL_API nimbrel_input_trigger_s nimbrel_config_performable_trigger(nimbrel_config_t config, const char* action, size_t action_len) NIMBREL_NOEXCEPT;

/* The configuration file to open in an editor: the first non-empty file of
   the preferred and older names in the application-support folder, then in
   the XDG configuration folder; else the first empty one; else the first of
   them, created empty with its folders. The caller frees the path with
   nimbrel_string_free; an empty string on failure. */
NIMBREL_API nimbrel_string_s nimbrel_config_open_path(void) NIMBREL_NOEXCEPT;

/*
 * The app: one per process, made after the configuration was loaded.
 */

/* Copies the runtime record and clones the configuration; NULL on failure. */
NIMBREL_API nimbrel_app_t nimbrel_app_new(const nimbrel_runtime_config_s* runtime, nimbrel_config_t config) NIMBREL_NOEXCEPT;
/* The userdata of the runtime record the app was made with, NULL too. */
NIMBREL_API void* nimbrel_app_userdata(nimbrel_app_t app) NIMBREL_NOEXCEPT;
/* Ends the app: surfaces still open are closed (their threads joined), then
   its keyboard layout, configuration and record are released, then the core
   app. Main thread only, and never while another of the application's
   threads may still call into the app: nothing waits for such a call. NULL
   does nothing. */
NIMBREL_API void nimbrel_app_free(nimbrel_app_t app) NIMBREL_NOEXCEPT;
/* Whether the application is active: call it once after nimbrel_app_new and
   on every change. */
NIMBREL_API void nimbrel_app_set_focus(nimbrel_app_t app, bool focused) NIMBREL_NOEXCEPT;
/* Hands the configuration to every surface, then keeps a clone of the one in
   effect under the app's colour scheme and sends it as config_change. */
NIMBREL_API void nimbrel_app_update_config(nimbrel_app_t app, nimbrel_config_t config) NIMBREL_NOEXCEPT;
/* Whether quitting now needs the user's confirmation. */
NIMBREL_API bool nimbrel_app_needs_confirm_quit(nimbrel_app_t app) NIMBREL_NOEXCEPT;
/* Whether the configuration binds a global key, outside key sequences. */
NIMBREL_API bool nimbrel_app_has_global_keybinds(nimbrel_app_t app) NIMBREL_NOEXCEPT;
/* The triggers of those global bindings, in configuration order: writes up
   to `capacity` of them to `out` (NULL when `capacity` is 0) and returns how
   many there are, so that a first call with no room gives the count. A key
   grab names its keys before they are pressed. */
NIMBREL_API size_t nimbrel_app_global_triggers(nimbrel_app_t app, nimbrel_input_trigger_s* out, size_t capacity) NIMBREL_NOEXCEPT;
/* The app's light or dark scheme (nimbrel_color_scheme_e); a change asks the
   application, through a soft reload_config, to load its configuration again. */
NIMBREL_API void nimbrel_app_set_color_scheme(nimbrel_app_t app, int32_t scheme) NIMBREL_NOEXCEPT;
/* The refresh rate in Hz of the embedder's display `display_id` (the id
   surfaces are given with nimbrel_surface_set_display_id); the frame clock of
   a surface on that display follows it. A display never described, or one
   given a rate of 0, runs at 60 Hz. Any thread. */
NIMBREL_API void nimbrel_app_set_display_rate(nimbrel_app_t app, uint32_t display_id, uint32_t hz) NIMBREL_NOEXCEPT;

/*
 * The keyboard layout (Linux). The app reads the layout the embedder names,
 * an XKB layout ("us") and variant ("intl"; NULL or "" for the layout's
 * own); without one, XKB_DEFAULT_LAYOUT and XKB_DEFAULT_VARIANT, else "us".
 * Main thread only.
 */

/* Names the layout that nimbrel_app_keyboard_changed reads; a NULL or empty
   layout returns to the environment's. False, keeping the names given
   before, when a name is longer than 63 bytes. */
NIMBREL_API bool nimbrel_app_set_keyboard_layout(nimbrel_app_t app, const char* layout, const char* variant) NIMBREL_NOEXCEPT;

/* Reads the keyboard layout again after it changed. The new layout replaces
   the old one only once it loaded; when it cannot be loaded the error is
   logged and the old one stays. */
NIMBREL_API void nimbrel_app_keyboard_changed(nimbrel_app_t app) NIMBREL_NOEXCEPT;

/* Handles what the core's threads queued for the main thread; call it on the
   main thread after the wakeup callback. */
NIMBREL_API void nimbrel_app_tick(nimbrel_app_t app) NIMBREL_NOEXCEPT;

/* Offers a key to the app's own bindings before any surface: true when a
   binding used it (a global one even while the app is not focused). Errors
   are logged and the key reported unused. Main thread only. */
NIMBREL_API bool nimbrel_app_key(nimbrel_app_t app, nimbrel_input_key_s key) NIMBREL_NOEXCEPT;

/* Whether a press or repeat would match any of the app's bindings. */
NIMBREL_API bool nimbrel_app_key_is_binding(nimbrel_app_t app, nimbrel_input_key_s key) NIMBREL_NOEXCEPT;

/*
 * Surfaces: one terminal each, its child on a pseudo-terminal and its
 * threads. Main thread only. Here NIMBREL_PLATFORM_LINUX and
 * NIMBREL_PLATFORM_HEADLESS surfaces can be made.
 */

/* Options with scale_factor 1.0 and everything else zero. */
NIMBREL_API nimbrel_surface_config_s nimbrel_surface_config_new(void) NIMBREL_NOEXCEPT;
/* A new surface of the app, its child started; NULL on failure, logged.
   Creating a surface stops the quit timer. */
NIMBREL_API nimbrel_surface_t nimbrel_surface_new(nimbrel_app_t app, const nimbrel_surface_config_s* config) NIMBREL_NOEXCEPT;
/* Ends the surface: its threads joined, its child ended; when it was the
   app's last, the quit timer starts. NULL does nothing. */
NIMBREL_API void nimbrel_surface_free(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
NIMBREL_API void* nimbrel_surface_userdata(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
NIMBREL_API nimbrel_app_t nimbrel_surface_app(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* Options for a new window, tab or split next to this surface: its font size
   and working directory as the configuration inherits them, scale_factor
   1.0; platform is not written. The working directory belongs to the
   surface and stays valid until the next call on it or its free. */
NIMBREL_API nimbrel_surface_config_s nimbrel_surface_inherited_config(nimbrel_surface_t surface, int32_t context) NIMBREL_NOEXCEPT;
/* Hands the surface a new configuration; a failure is logged and the old
   settings stay. */
NIMBREL_API void nimbrel_surface_update_config(nimbrel_surface_t surface, nimbrel_config_t config) NIMBREL_NOEXCEPT;
/* Whether closing the surface needs the user's confirmation. */
NIMBREL_API bool nimbrel_surface_needs_confirm_quit(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* Whether the surface's child has exited. */
NIMBREL_API bool nimbrel_surface_process_exited(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* Whether the surface's child has exited and everything written to its
   pseudo-terminal has been read and processed, the output tap's calls
   included: nothing more of its output will come. Stays false while
   another process, such as a job the child left in the background, still
   holds the terminal open. */
NIMBREL_API bool nimbrel_surface_output_ended(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* Whether the active screen has a selection. */
NIMBREL_API bool nimbrel_surface_has_selection(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* Whether the cursor is at a prompt or its input on the primary screen. */
NIMBREL_API bool nimbrel_surface_cursor_at_prompt(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;

/* Sends the bytes to the child unchanged (no paste framing, no key
   encoding); a read-only surface drops them and still answers true. False
   only when the bytes could not be copied. The bytes are copied before the
   call returns. */
NIMBREL_API bool nimbrel_surface_write_raw(nimbrel_surface_t surface, const char* bytes, uint64_t len) NIMBREL_NOEXCEPT;
/* Has the terminal process the bytes as if the child had printed them, on
   a read-only surface too; nothing reaches the child. False only when the
   bytes could not be copied. */
NIMBREL_API bool nimbrel_surface_feed_output(nimbrel_surface_t surface, const char* bytes, uint64_t len) NIMBREL_NOEXCEPT;
/* Plays back output saved from an earlier child, as the feed above shows
   it but inert: nothing answers the child (device, status, mode, colour,
   size and title queries, clipboard reads), and titles, working directories,
   clipboard writes, desktop notifications, bells, progress and command
   reports take no effect; kitty images read no files or shared memory. Once
   the bytes are shown the surface is its child's again, from ground state:
   a sequence or character they cut off is dropped. The output tap sees the
   bytes as fed output. False only when the bytes could not be copied. */
NIMBREL_API bool nimbrel_surface_replay_output(nimbrel_surface_t surface, const char* bytes, uint64_t len) NIMBREL_NOEXCEPT;

/*
 * A surface's keys. The application asks which modifiers to have the
 * platform translate a key with, lets it make the key's text, and delivers
 * the key. The key's keycode is the XKB keycode; one no key has is an
 * unidentified key.
 */

/* The modifiers to translate a key with: mods without the alt bit where alt
   acts as alt (macos-option-as-alt, which when unset means under the "us"
   and "us(intl)" layouts), else mods unchanged. */
NIMBREL_API int32_t nimbrel_surface_key_translation_mods(nimbrel_surface_t surface, int32_t mods) NIMBREL_NOEXCEPT;
/* Delivers a key to the surface's bindings or its child: true when it was
   used (or closed the surface, which may then be gone), false when it was
   not or its handling failed (logged). */
NIMBREL_API bool nimbrel_surface_key(nimbrel_surface_t surface, const nimbrel_input_key_s* key) NIMBREL_NOEXCEPT;
/* Whether the key would trigger one of the surface's bindings, after
   key-remap, nothing performed: during a key sequence only the sequence's,
   else the key tables' from the newest and then the surface's own. A
   release never does. When true and flags is not NULL, the binding's
   nimbrel_binding_flags_e are written there (a sequence's first key:
   NIMBREL_BINDING_FLAGS_CONSUMED); when false flags is not written. */
NIMBREL_API bool nimbrel_surface_key_is_binding(nimbrel_surface_t surface, const nimbrel_input_key_s* key,
                                                uint8_t* flags) NIMBREL_NOEXCEPT;

/*
 * Typed text and the input method's composition.
 */
/* Types the UTF-8 bytes as a paste the user confirmed: framed when the
   child asked for bracketed paste, control bytes sent as spaces and, when
   unframed, line feeds as carriage returns. Nothing reaches a read-only
   surface's child. */
NIMBREL_API void nimbrel_surface_text(nimbrel_surface_t surface, const char* utf8, uintptr_t len) NIMBREL_NOEXCEPT;
/* Shows the UTF-8 text the input method is composing at the cursor; a
   length of 0 clears it. Invalid UTF-8 clears it too. */
NIMBREL_API void nimbrel_surface_preedit(nimbrel_surface_t surface, const char* utf8, uintptr_t len) NIMBREL_NOEXCEPT;

/*
 * Reading text. Each read fills the caller's nimbrel_text_s and answers
 * true; the text is the caller's until nimbrel_surface_free_text. On false
 * nothing is written and nothing needs freeing. A placed range tells where
 * its first visible cell lies, in points from the surface's top-left (x at
 * the cell's left edge, y on its text baseline), and its first cell and
 * extent as viewport cell indices (row * columns + column); a range wholly
 * outside the viewport reads -1.0, -1.0, 0, 0.
 */

/* The active screen's selection, placed; false without one. */
NIMBREL_API bool nimbrel_surface_read_selection(nimbrel_surface_t surface, nimbrel_text_s* text) NIMBREL_NOEXCEPT;
/* The text between two points of the active screen, in either order,
   placed; false when a point names no cell. An exact point is held to the
   grid's last column and row; any coord other than exact and top-left is
   bottom-right. */
NIMBREL_API bool nimbrel_surface_read_text(nimbrel_surface_t surface, nimbrel_selection_s selection,
                                           nimbrel_text_s* text) NIMBREL_NOEXCEPT;
/* What was typed at the prompt on the cursor's line, wrapped rows joined,
   up to the cursor; not placed, cell_span its length. False on the
   alternate screen, away from a prompt, or with nothing typed. */
NIMBREL_API bool nimbrel_surface_read_cursor_line(nimbrel_surface_t surface, nimbrel_text_s* text) NIMBREL_NOEXCEPT;
/* The viewport, or every row from the oldest, as text with VT styling
   ending in ESC [0m; not placed, cell_span its length. The info holds the
   grid, the rows read and the cursor counted from the first of them. */
NIMBREL_API bool nimbrel_surface_read_screen_vt(nimbrel_surface_t surface, bool include_scrollback,
                                                nimbrel_text_s* text, nimbrel_screen_info_s* info) NIMBREL_NOEXCEPT;
/* Frees the record's text (NULL does nothing); the record is not changed.
   Any thread. */
NIMBREL_API void nimbrel_surface_free_text(nimbrel_surface_t surface, nimbrel_text_s* text) NIMBREL_NOEXCEPT;

/* A snapshot of the surface as VT bytes that rebuild its 256-colour palette,
   every row from the oldest history row on with its styles, and the
   cursor's style and open hyperlink when fed to a fresh terminal of the same
   size (nimbrel_surface_feed_output). No modes, margins, tab stops or cursor
   position. On true, *bytes and *len hold the caller's bytes, no NUL after
   them, to give back with nimbrel_surface_free_vt_snapshot; on false,
   logged, they are untouched. */
NIMBREL_API bool nimbrel_surface_vt_snapshot(nimbrel_surface_t surface, const char** bytes, uint64_t* len) NIMBREL_NOEXCEPT;
/* Frees a snapshot; NULL or a zero length frees nothing. */
NIMBREL_API void nimbrel_surface_free_vt_snapshot(const char* bytes, uint64_t len) NIMBREL_NOEXCEPT;

/*
 * A surface's view and surroundings as the application reports them, the
 * facts it asks for, and its tap of the output. Main thread only.
 */

/* Installs the tap, which from then on receives a copy of every chunk of
   the child's output and of output fed to the surface, on the thread that
   processes it and with the surface's state locked: it must copy what it
   keeps, return soon, and not call into this surface. Setting a tap from
   inside one is refused; other calls that lock the surface stop a debug
   build instead of waiting on themselves. A NULL tap removes it: once the
   call returns it is never called again, and its context may be freed. */
NIMBREL_API void nimbrel_surface_set_output_tap(nimbrel_surface_t surface, void* context, nimbrel_output_tap_cb tap) NIMBREL_NOEXCEPT;
/* The view's size in pixels; a size given already does nothing. */
NIMBREL_API void nimbrel_surface_set_size(nimbrel_surface_t surface, uint32_t width, uint32_t height) NIMBREL_NOEXCEPT;
/* The grid (at least 1 by 1) and the pixel sizes it is counted from. */
NIMBREL_API nimbrel_surface_size_s nimbrel_surface_size(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* The pty's foreground process group; 0 without a pty or a group. */
NIMBREL_API uint64_t nimbrel_surface_foreground_pid(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* The pty's device path, to free with nimbrel_string_free; empty without a
   pty. */
NIMBREL_API nimbrel_string_s nimbrel_surface_tty_name(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* The appearance (nimbrel_color_scheme_e): on a change the application is
   asked to reload the configuration softly for this surface, and a child
   that asked is told. Another value is logged and ignored. */
NIMBREL_API void nimbrel_surface_set_color_scheme(nimbrel_surface_t surface, int32_t scheme) NIMBREL_NOEXCEPT;
/* Pixels per point across and down; below 1, or NaN, counts as 1. */
NIMBREL_API void nimbrel_surface_set_content_scale(nimbrel_surface_t surface, double x, double y) NIMBREL_NOEXCEPT;
/* Keyboard focus came or went. On a loss the keys still held are released
   and the mouse pointer is shown again. */
NIMBREL_API void nimbrel_surface_set_focus(nimbrel_surface_t surface, bool focused) NIMBREL_NOEXCEPT;
/* Whether the view is visible. */
NIMBREL_API void nimbrel_surface_set_occlusion(nimbrel_surface_t surface, bool visible) NIMBREL_NOEXCEPT;
/* The monitor the view is on, an id of the embedder's own, for the frame
   clock. */
NIMBREL_API void nimbrel_surface_set_display_id(nimbrel_surface_t surface, uint32_t display_id) NIMBREL_NOEXCEPT;

/*
 * The mouse. Positions are in points from the surface's top-left, y down;
 * (-1, -1) when the pointer left the surface with no button held.
 */

/* A press or release (nimbrel_input_mouse_state_e) of a button
   (nimbrel_input_mouse_button_e) with the nimbrel_input_mods_e bits in
   mods held: it selects, opens links, pastes or is reported to the child.
   True when the surface used it, so that the application must not act on it
   too (a right press then opens no context menu); false when it did not or
   its handling failed (logged), also for a state or button out of range. */
NIMBREL_API bool nimbrel_surface_mouse_button(nimbrel_surface_t surface, int32_t state, int32_t button,
                                              int32_t mods) NIMBREL_NOEXCEPT;
/* Whether the program in the terminal asked for mouse events, whether or
   not mouse-reporting lets them be sent. */
NIMBREL_API bool nimbrel_surface_mouse_captured(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* The pointer moved, with mods (nimbrel_input_mods_e) held; a move of less
   than a pixel across and down is ignored. */
NIMBREL_API void nimbrel_surface_mouse_pos(nimbrel_surface_t surface, double x, double y, int32_t mods) NIMBREL_NOEXCEPT;
/* A scroll: in pixels with the precision bit of mods, else in wheel notches;
   positive y scrolls up towards older lines. The viewport moves, or the
   program hears of it as wheel reports or, on the alternate screen when it
   asked, as arrow keys. */
NIMBREL_API void nimbrel_surface_mouse_scroll(nimbrel_surface_t surface, double x, double y,
                                              nimbrel_input_scroll_mods_t mods) NIMBREL_NOEXCEPT;
/* A force-touch stage (nimbrel_input_mouse_pressure_e), pressure unused: a
   deep press with the left button held selects the word it went down on.
   Another value is logged and ignored. */
NIMBREL_API void nimbrel_surface_mouse_pressure(nimbrel_surface_t surface, int32_t stage, double pressure) NIMBREL_NOEXCEPT;

/*
 * What the application asks of a surface for its windows and panels. The
 * close and split requests come back at once as the surface's own runtime
 * actions (close through close_surface_cb). Main thread only.
 */

/* The input method's candidate window, in points from the surface's
   top-left: x at the middle of the cursor's cell, y at its bottom, one cell
   high, as wide as the text being composed but no wider than the room
   right of the cursor's cell (0 while nothing is composed). */
NIMBREL_API void nimbrel_surface_ime_point(nimbrel_surface_t surface, double* x, double* y, double* width,
                                           double* height) NIMBREL_NOEXCEPT;
/* Asks to close the surface: close_surface_cb, needing the user's
   confirmation as nimbrel_surface_needs_confirm_quit says. */
NIMBREL_API void nimbrel_surface_request_close(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* new_split (a nimbrel_action_split_direction_e), goto_split (a
   nimbrel_action_goto_split_e), resize_split (a
   nimbrel_action_resize_split_direction_e, amount in pixels) and
   equalize_splits, targeting the surface. A direction outside its
   enumeration is logged and nothing is asked. */
NIMBREL_API void nimbrel_surface_split(nimbrel_surface_t surface, int32_t direction) NIMBREL_NOEXCEPT;
NIMBREL_API void nimbrel_surface_split_focus(nimbrel_surface_t surface, int32_t direction) NIMBREL_NOEXCEPT;
NIMBREL_API void nimbrel_surface_split_resize(nimbrel_surface_t surface, int32_t direction,
                                              uint16_t amount) NIMBREL_NOEXCEPT;
NIMBREL_API void nimbrel_surface_split_equalize(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* Performs the binding action written as len bytes of text
   ("new_split:right"); whether it had an effect. A text that is no action,
   or an action that fails, is logged and answers false. */
NIMBREL_API bool nimbrel_surface_binding_action(nimbrel_surface_t surface, const char* action, uintptr_t len) NIMBREL_NOEXCEPT;
/* Answers the clipboard request whose state read_clipboard_cb or
   confirm_read_clipboard_cb handed out, with the NUL-terminated clipboard
   text (NULL reads as empty). When the answer needs the user's
   confirmation (a paste clipboard-paste-protection holds back, a program's
   read under clipboard-read = ask), confirm_read_clipboard_cb gets the same
   state, which then stays valid for one more call with confirmed set;
   otherwise the state is freed here. A state the surface has not handed
   out, or already took the answer for, is logged and ignored. States never
   answered are freed with the surface. */
NIMBREL_API void nimbrel_surface_complete_clipboard_request(nimbrel_surface_t surface, const char* text, void* state,
                                                            bool confirmed) NIMBREL_NOEXCEPT;
/* Would blur the window's background as background-blur says when
   background-opacity is below 1; this platform has no such blur, so the
   window stays unblurred and an info line says so. */
NIMBREL_API void nimbrel_set_window_background_blur(nimbrel_app_t app, void* window) NIMBREL_NOEXCEPT;
/* The font for a Quick Look panel; always NULL here, where there is no
   platform font object to hand out. */
NIMBREL_API void* nimbrel_surface_quicklook_font(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* The word under the pointer (selection-word-chars ends it), placed as the
   reads above place theirs; false when there is no word there. */
NIMBREL_API bool nimbrel_surface_quicklook_word(nimbrel_surface_t surface, nimbrel_text_s* text) NIMBREL_NOEXCEPT;

/*
 * Memory.
 */

/* Gives back whole pages of the primary screen's oldest scrollback while
   its pages take more than threshold bytes, keeping at least one page and
   the screen's rows; a view held on a row that goes shows the top. Returns
   the bytes given back, 0 when none. */
NIMBREL_API uint64_t nimbrel_surface_reclaim_memory(nimbrel_surface_t surface, uint64_t threshold) NIMBREL_NOEXCEPT;

/*
 * The inspector: a debugging view of a surface's terminal, drawn with Dear
 * ImGui into a view of the application's own, whose input the application
 * forwards here. A surface has at most one; freeing the surface frees it
 * too. Main thread only.
 */

/* The surface's inspector, made on first use (the same one after that);
   NULL when it cannot be made. */
NIMBREL_API nimbrel_inspector_t nimbrel_surface_inspector(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* Frees the surface's inspector with everything it recorded; nothing
   without one. */
NIMBREL_API void nimbrel_inspector_free(nimbrel_surface_t surface) NIMBREL_NOEXCEPT;
/* The drawable's size in pixels. */
NIMBREL_API void nimbrel_inspector_set_size(nimbrel_inspector_t inspector, uint32_t width, uint32_t height) NIMBREL_NOEXCEPT;
/* Pixels per point; only x is used, scaling the default style's sizes (not
   the font) and the pointer positions. */
NIMBREL_API void nimbrel_inspector_set_content_scale(nimbrel_inspector_t inspector, double x, double y) NIMBREL_NOEXCEPT;
/* The view's input. Each call first raises mouse_over_link with an empty
   URL on the surface: the pointer is over no terminal link. Buttons past the
   middle one, and keys the inspector has no use for (f13 and up, media
   keys), add nothing but the modifiers; mods of a button are unused. */
/* A press or release (nimbrel_input_mouse_state_e) of a button
   (nimbrel_input_mouse_button_e). */
NIMBREL_API void nimbrel_inspector_mouse_button(nimbrel_inspector_t inspector, int32_t state, int32_t button,
                                                int32_t mods) NIMBREL_NOEXCEPT;
/* In points from the view's top-left. */
NIMBREL_API void nimbrel_inspector_mouse_pos(nimbrel_inspector_t inspector, double x, double y) NIMBREL_NOEXCEPT;
/* In wheel notches, or in pixels (a tenth counts) with the precision bit. */
NIMBREL_API void nimbrel_inspector_mouse_scroll(nimbrel_inspector_t inspector, double x, double y,
                                                nimbrel_input_scroll_mods_t mods) NIMBREL_NOEXCEPT;
/* A physical key (nimbrel_input_key_e) pressed, repeated or released
   (nimbrel_input_action_e) with mods (nimbrel_input_mods_e) held. */
NIMBREL_API void nimbrel_inspector_key(nimbrel_inspector_t inspector, int32_t action, int32_t key,
                                       int32_t mods) NIMBREL_NOEXCEPT;
/* NUL-terminated UTF-8 text typed; NULL types nothing. */
NIMBREL_API void nimbrel_inspector_text(nimbrel_inspector_t inspector, const char* text) NIMBREL_NOEXCEPT;
NIMBREL_API void nimbrel_inspector_set_focus(nimbrel_inspector_t inspector, bool focused) NIMBREL_NOEXCEPT;

/*
 * Inspector drawing, through OpenGL. The application owns the OpenGL
 * context: each call runs with it current, the inspector draws into the
 * framebuffer bound, and the application presents. Main thread only.
 */

/* Sets Dear ImGui's OpenGL 3 backend up on the current context (OpenGL 3.2
   or later), shutting one set up earlier down first; whether it is ready.
   A failure is logged as a warning. */
NIMBREL_API bool nimbrel_inspector_opengl_init(nimbrel_inspector_t inspector) NIMBREL_NOEXCEPT;
/* Draws one frame of the inspector's windows into the bound framebuffer,
   over what it holds; nothing before nimbrel_inspector_opengl_init
   returned true. A failed clock reading drops the frame and is logged. */
NIMBREL_API void nimbrel_inspector_opengl_render(nimbrel_inspector_t inspector) NIMBREL_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* NIMBREL_H */
