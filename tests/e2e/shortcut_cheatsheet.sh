# Holding Alt alone lays the shortcut cheatsheet over the window: shown
# after the hold, over the window's frame, without taking the focus, and
# gone when Alt is released; Ctrl pressed during the hold keeps it away.
# CHEATSHEET_SHOT, when set, names a file for a grab of the screen with the
# cheatsheet up.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
wait_state /windows/0/active true
focused_pane=$(state /focus/pane)

xdotool keydown alt
sleep 0.8
[[ "$(state /shortcutCheatsheet/visible)" == true ]] || fail "holding Alt shows no cheatsheet"
[[ "$(state /shortcutCheatsheet/geometry)" == "$(state /windows/0/geometry)" ]] ||
  fail "the cheatsheet lies at $(state /shortcutCheatsheet/geometry), not over the window at $(state /windows/0/geometry)"
[[ "$(state /windows/0/active)" == true ]] || fail "the cheatsheet took the window's activation"
[[ "$(state /focus/pane)" == "$focused_pane" ]] || fail "the cheatsheet moved the focus"
[[ -z "${CHEATSHEET_SHOT:-}" ]] || { sleep 0.3 && xwd -root -silent | convert xwd:- "$CHEATSHEET_SHOT"; }
xdotool keyup alt
wait_state /shortcutCheatsheet/visible false 2

xdotool keydown alt
sleep 0.3
xdotool keydown ctrl
sleep 0.8
[[ "$(state /shortcutCheatsheet/visible)" == false ]] || fail "Alt with Ctrl shows the cheatsheet"
xdotool keyup ctrl keyup alt
[[ "$(state /windows/0/active)" == true ]] || fail "the window lost its activation"
stop_vorlix
