# The View menu's marks in the real window follow what they stand for. A
# fresh window's split layout is locked: "Lock Split Layout" is checked, and
# a resize of the window keeps a moved divider where it is. Chosen, the
# mark goes and the next resize equalizes the splits; chosen again, the
# mark is back. Ctrl+Shift+P opens the command palette and Escape closes
# it; the shown "Command Palette" item carries the palette's keybinding, and
# "Enter Full Screen" reads F11, the key full screen is bound to.
# SHOT, when set, names a file for a grab of the window with the palette
# open; beside it, "-menu" before its extension, goes a grab of the screen
# with the fresh window's View menu open.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' 'window-save-state = never' 'cursor-style-blink = false' 'keybind = alt+r=new_split:right' \
  'keybind = alt+e=resize_split:right,10' >>"$config"

state() { control '{"cmd":"state"}' --get "/state$1"; }
view_item() { state /menus | jq -c --arg t "$1" ".[] | select(.title == \"View\") | .items[] | select(.title? == \$t) | $2"; }
lock_checked() { view_item "Lock Split Layout" .checked; }
ratio() { state /windows/0/tabs/0/tree/split/ratio; }
ratio_is() { [[ "$(ratio)" == "$1" ]]; }
ratio_is_not() { ! ratio_is "$1"; }
palette_shows() { [[ "$(state /windows/0/palette/open 2>/dev/null)" == true ]]; }
palette_closed() { [[ "$(state /windows/0/palette 2>/dev/null)" == null ]]; }
resize_to() {
  local window
  window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
  xdotool windowsize --sync "$window" "$1" 500
}

# The screen with the View menu open, which opens after File and Edit: a
# click at File, then the arrow keys.
grab_view_menu() {
  local window path
  focus_window
  window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --sync $((X + 15)) $((Y + 10)) click 1
  sleep 0.3
  xdotool key Right Right
  sleep 0.5
  path=$(realpath -m "${SHOT%.*}-menu.${SHOT##*.}")
  control "{\"cmd\":\"grab\",\"path\":\"$path\",\"screen\":true}" >/dev/null || fail "cannot grab the screen"
  xdotool key Escape
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
resize_to 900

[[ "$(lock_checked)" == true ]] || fail "a fresh window's Lock Split Layout reads checked $(lock_checked)"
[[ -z "${SHOT:-}" ]] || grab_view_menu
xdotool key alt+r
wait_state /windows/0/tabs/0/panes/1/focused true
wait_for "the new split's ratio is $(ratio)" ratio_is 0.5
xdotool key alt+e
wait_for "the divider stays at $(ratio) after a resize binding" ratio_is_not 0.5
moved=$(ratio)
resize_to 800
sleep 1
ratio_is "$moved" || fail "a resize of the locked layout moved the divider from $moved to $(ratio)"

choose_menu_item View "Lock Split Layout"
[[ "$(lock_checked)" == false ]] || fail "once chosen, Lock Split Layout reads checked $(lock_checked)"
resize_to 900
wait_for "the unlocked layout keeps its divider at $(ratio) after a resize" ratio_is 0.5

choose_menu_item View "Lock Split Layout"
[[ "$(lock_checked)" == true ]] || fail "chosen again, Lock Split Layout reads checked $(lock_checked)"

palette_items=$(view_item "Command Palette" '{hidden, shortcut}' | jq -s -c .)
[[ "$palette_items" == '[{"hidden":false,"shortcut":"Ctrl+Shift+P"}]' ]] ||
  fail "the Command Palette items read $palette_items"
full_screen=$(view_item "Enter Full Screen" .shortcut)
[[ "$full_screen" == '"F11"' ]] || fail "Enter Full Screen reads $full_screen"
focus_window
palette_closed || fail "a palette shows before it was opened"
xdotool key ctrl+shift+p
wait_for "no palette after Ctrl+Shift+P" palette_shows
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
xdotool key Escape
wait_for "the palette stays open after Escape" palette_closed
stop_vorlix
