#pragma once

// The runtime actions, one row each, in tag order (the tag is the embedding
// interface's action number): the name, whom the core raises it to (the app,
// the surface it concerns, either, or nobody), whether it has a payload (its
// C form is then the payload union's member of the same name), and the
// payload's type in the core.

// clang-format off
#define NIMBREL_RUNTIME_ACTIONS(X) \
  X(quit,                      app,     none, NoPayload) \
  X(new_window,                either,  none, NoPayload) \
  X(new_tab,                   surface, none, NoPayload) \
  X(close_tab,                 surface, data, input::Binding::CloseTabMode) \
  X(new_split,                 surface, data, nimbrel_action_split_direction_e) \
  X(close_all_windows,         app,     none, NoPayload) \
  X(toggle_maximize,           surface, none, NoPayload) \
  X(toggle_fullscreen,         surface, data, config::MacosNonNativeFullscreen) \
  X(toggle_tab_overview,       surface, none, NoPayload) \
  X(toggle_window_decorations, surface, none, NoPayload) \
  X(toggle_quick_terminal,     app,     none, NoPayload) \
  X(toggle_command_palette,    surface, none, NoPayload) \
  X(toggle_visibility,         app,     none, NoPayload) \
  X(toggle_background_opacity, surface, none, NoPayload) \
  X(move_tab,                  surface, data, std::int64_t) \
  X(goto_tab,                  surface, data, GotoTab) \
  X(goto_split,                surface, data, input::Binding::SplitFocusDirection) \
  X(goto_window,               surface, data, input::Binding::Navigate) \
  X(resize_split,              surface, data, input::Binding::SplitResize) \
  X(equalize_splits,           surface, none, NoPayload) \
  X(toggle_split_zoom,         surface, none, NoPayload) \
  X(present_terminal,          surface, none, NoPayload) \
  X(reserved_22,               nobody,  data, nimbrel_action_reserved_22_s) \
  X(reset_window_size,         surface, none, NoPayload) \
  X(initial_size,              surface, data, nimbrel_action_initial_size_s) \
  X(cell_size,                 surface, data, nimbrel_action_cell_size_s) \
  X(scrollbar,                 surface, data, nimbrel_action_scrollbar_s) \
  X(redraw_surface,            surface, none, NoPayload) \
  X(inspector,                 surface, data, input::Binding::InspectorMode) \
  X(show_gtk_inspector,        app,     none, NoPayload) \
  X(redraw_inspector,          surface, none, NoPayload) \
  X(desktop_notification,      surface, data, DesktopNotification) \
  X(set_title,                 surface, data, TerminatedText) \
  X(set_tab_title,             surface, data, TerminatedText) \
  X(prompt_title,              surface, data, nimbrel_action_prompt_title_e) \
  X(pwd,                       surface, data, TerminatedText) \
  X(mouse_shape,               surface, data, terminal::MouseShape) \
  X(mouse_visibility,          surface, data, nimbrel_action_mouse_visibility_e) \
  X(mouse_over_link,           surface, data, std::string_view) \
  X(renderer_health,           surface, data, nimbrel_action_renderer_health_e) \
  X(open_config,               app,     none, NoPayload) \
  X(quit_timer,                app,     data, nimbrel_action_quit_timer_e) \
  X(float_window,              surface, data, nimbrel_action_float_window_e) \
  X(secure_input,              surface, data, nimbrel_action_secure_input_e) \
  X(key_sequence,              surface, data, KeySequence) \
  X(key_table,                 surface, data, KeyTable) \
  X(color_change,              surface, data, nimbrel_action_color_change_s) \
  X(reload_config,             either,  data, nimbrel_action_reload_config_s) \
  X(config_change,             app,     data, const config::Config*) \
  X(close_window,              surface, none, NoPayload) \
  X(ring_bell,                 surface, none, NoPayload) \
  X(undo,                      either,  none, NoPayload) \
  X(redo,                      either,  none, NoPayload) \
  X(check_for_updates,         app,     none, NoPayload) \
  X(open_url,                  surface, data, OpenUrl) \
  X(show_child_exited,         surface, data, nimbrel_action_show_child_exited_s) \
  X(progress_report,           surface, data, terminal::osc::ConemuProgressReport) \
  X(show_on_screen_keyboard,   surface, none, NoPayload) \
  X(command_finished,          surface, data, CommandFinished) \
  X(start_search,              surface, data, TerminatedText) \
  X(end_search,                surface, none, NoPayload) \
  X(search_total,              surface, data, std::optional<std::uint64_t>) \
  X(search_selected,           surface, data, std::optional<std::uint64_t>) \
  X(readonly,                  surface, data, nimbrel_action_readonly_e) \
  X(copy_title_to_clipboard,   surface, none, NoPayload)
// clang-format on
