# The View menu's window zoom and sidebar items in the real window:
# Ctrl+Alt+Shift+= zooms the window to 1.1, the reset item then reads "Actual
# Size (110%)" and returns it to 1.0; Ctrl+Alt+Shift++ zooms in too, through an
# item the menu never shows; View › Hide Tab Sidebar collapses the left
# sidebar, and the item then offers to show it. No shortcut is bound twice;
# dictation and hands-free have no service here. SHOT, when set, names a
# file for a grab of the window at 1.1; beside it, "-menu" before its
# extension, goes a grab of the screen with the View menu open.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
same_number() { python3 -c 'import sys; sys.exit(abs(float(sys.argv[1]) - float(sys.argv[2])) > 1e-9)' "$1" "$2"; }
zoom_is() { same_number "$(state /windowZoom)" "$1"; }
view_items() { state /menus | jq -c ".[] | select(.title == \"View\") | .items[] | $1"; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
zoom_is 1 || fail "the window starts zoomed to $(state /windowZoom)"

xdotool key ctrl+alt+shift+equal
wait_for "no window zoom of 1.1 from Ctrl+Alt+Shift+=" zoom_is 1.1
reset=$(view_items 'select(.title? // "" | startswith("Actual Size"))' | jq -s -c '.[0] | {title, enabled, shortcut}')
[[ "$reset" == '{"title":"Actual Size (110%)","enabled":true,"shortcut":"Ctrl+Alt+Shift+0"}' ]] ||
  fail "the reset item reads $reset"
zoom_in=$(view_items 'select(.title? == "Zoom In") | {hidden, shortcut}' | jq -s -c .)
[[ "$zoom_in" == '[{"hidden":false,"shortcut":"Ctrl+Alt+Shift+="},{"hidden":true,"shortcut":"Ctrl+Alt+Shift++"}]' ]] ||
  fail "the zoom-in items read $zoom_in"
# Qt drops a shortcut two actions share: each stays the bar's only one.
twice=$(state /menus | jq -c '[.. | objects | select((.shortcut? // "") != "") | .shortcut] | group_by(.) |
  map(select(length > 1) | .[0])')
[[ "$twice" == '[]' ]] || fail "the bar binds $twice twice"
voice=$(view_items 'select(.title? == "Dictate into Terminal" or .title? == "Hands-Free Conversation" or
  .title? == "Attach File to Terminal…") | .enabled' | jq -s -c .)
[[ "$voice" == '[false,false,true]' ]] || fail "dictation, hands-free and attaching a file read enabled $voice"
type_line "echo zoomed"
wait_row zoomed
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"

choose_menu_item View "Actual Size (110%)"
wait_for "no window zoom of 1.0 from the reset item" zoom_is 1
reset=$(view_items 'select(.title? // "" | startswith("Actual Size")) | {title, enabled}' | jq -s -c '.[0]')
[[ "$reset" == '{"title":"Actual Size","enabled":false}' ]] || fail "at 1.0 the reset item reads $reset"

focus_window
xdotool key ctrl+alt+shift+plus
wait_for "no window zoom of 1.1 from Ctrl+Alt+Shift++" zoom_is 1.1
choose_menu_item View "Actual Size (110%)"

[[ "$(state /windows/0/tabs/0/sidebars/left/collapsed)" == false ]] || fail "the left sidebar starts collapsed"
choose_menu_item View "Hide Tab Sidebar"
wait_state /windows/0/tabs/0/sidebars/left/collapsed true
titles=$(view_items 'select(.title? // "" | endswith("Sidebar")) | .title' | jq -s -c .)
[[ "$titles" == '["Show Tab Sidebar","Hide Right Sidebar","Right Sidebar"]' ]] ||
  fail "after the collapse the sidebar items read $titles"

if [[ -n "${SHOT:-}" ]]; then
  # File opens on a click at its title; the arrow key moves on to Edit and
  # View, opening each.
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
fi
stop_vorlix
