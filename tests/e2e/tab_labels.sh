# Tabs are labelled with their goto_tab shortcuts, and opening a window can
# be undone and redone through the application's undo manager: new_tab
# typed on the X server gives one window with two tabs, the second selected
# and focused, whose labels are the glyphs of their distinct goto_tab
# bindings; the controller's newWindow: action gives a second window,
# cascaded from the first, which the undo command closes again and the redo
# command reopens. LABELS_SHOT, when set, names a file for a grab of the
# window with its two tabs.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' "$(<"$config")" "cursor-style-blink = false" "undo-timeout = 30s" \
  "confirm-close-surface = false" \
  "keybind = ctrl+shift+t=new_tab" "keybind = ctrl+shift+n=new_window" \
  "keybind = alt+1=goto_tab:1" "keybind = alt+2=goto_tab:2" "keybind = alt+3=goto_tab:3" >"$config"
state() { control '{"cmd":"state"}' --get "/state$1"; }
absent() { ! control '{"cmd":"state"}' --get "/state$1" >/dev/null 2>&1; }
labelled() { [[ "$(state "$1/keyEquivalent")" != "" ]]; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

xdotool key ctrl+shift+t
wait_state /windows/0/tabs/1/selected true
wait_state /windows/0/tabs/1/panes/0/focused true
absent /windows/1 || fail "the tab opened as a window of its own"
absent /windows/0/tabs/2 || fail "more than one tab opened"
wait_for "the first tab has no label" labelled /windows/0/tabs/0
wait_for "the second tab has no label" labelled /windows/0/tabs/1
first_label=$(state /windows/0/tabs/0/keyEquivalent)
second_label=$(state /windows/0/tabs/1/keyEquivalent)
[[ "$first_label" != "$second_label" ]] || fail "both tabs are labelled $first_label"
[[ "$(state /undo/undo)" == "New Tab" ]] || fail "the undo step is $(state /undo)"
wait_prompt
[[ -z "${LABELS_SHOT:-}" ]] || grab_settled "$LABELS_SHOT"

first_geometry=$(state /windows/0/geometry)
# The controller's action forwards to the focused pane's new_window binding.
reply=$(control '{"cmd":"perform","action":"newWindow:"}') || fail "the new-window action fails: $reply"
wait_state /windows/1/tabs/0/panes/0/focused true
absent /windows/2 || fail "more than one window opened"
read -r x0 y0 _ <<<"$(json_numbers "$first_geometry")"
read -r x1 y1 _ <<<"$(json_numbers "$(state /windows/1/geometry)")"
((x1 > x0 && y1 > y0)) || fail "the second window at $x1,$y1 is not cascaded from the first at $x0,$y0"
[[ "$(state /undo/undo)" == "New Window" ]] || fail "the undo step is $(state /undo)"

reply=$(control '{"cmd":"undo"}') || fail "undo fails: $reply"
wait_for "the undone window is still open" absent /windows/1
[[ "$(state /windows/0/tabs/1/keyEquivalent)" == "$second_label" ]] || fail "the first window lost a tab"
[[ "$(state /undo/redo)" == "New Window" && "$(state /undo/canRedo)" == true ]] ||
  fail "no redo after the undo: $(state /undo)"
reply=$(control '{"cmd":"redo"}') || fail "redo fails: $reply"
wait_state /windows/1/tabs/0/panes/0/focused true
stop_vorlix
