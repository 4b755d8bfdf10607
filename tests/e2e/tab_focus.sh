# Focus and visibility follow the selected tab: a new tab hides the first
# one, whose controller then reports it is no front tab, and clicking the
# first tab in the strip brings it to the front again with the keyboard
# focus on its pane, which then takes what is typed. FOCUS_SHOT, when set,
# names a file for a grab of the window after the click.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_state /windows/0/tabs/0/frontTab true
wait_prompt

control '{"cmd":"perform","action":"newWindowForTab:"}' >/dev/null || fail "the new-tab action fails"
wait_state /windows/0/tabs/1/panes/0/focused true
wait_state /windows/0/tabs/1/frontTab true
wait_state /windows/0/tabs/0/frontTab false
wait_state /windows/0/tabs/0/panes/0/focused false

read -r x y w h <<<"$(json_numbers "$(state /windows/0/tabs/0/stripRect)")"
[[ -n "$h" ]] || fail "the first tab has no button in the strip"
window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
focus_window
xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
wait_state /windows/0/tabs/0/selected true
wait_state /windows/0/tabs/0/frontTab true
wait_state /windows/0/tabs/1/frontTab false
wait_state /windows/0/tabs/0/panes/0/focused true
wait_state /windows/0/tabs/1/panes/0/focused false
[[ "$(state /focus/pane)" == "$(state /windows/0/tabs/0/panes/0/id)" ]] || fail "the focus is not on the first tab's pane"

xdotool type --delay 20 "echo front"
xdotool key Return
wait_row front
[[ -z "${FOCUS_SHOT:-}" ]] || grab_settled "$FOCUS_SHOT"
stop_vorlix
