# New tabs and windows open through the window controllers: the action the
# tab strip's new-tab button sends asks the focused pane's core for a tab,
# and the core's answer puts a second tab, selected and focused, in the same
# window; the core's new_window binding typed on the X server opens a
# second window, placed apart from the first. TABS_SHOT, when set, names a
# file for a grab of the window with its two tabs.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' "$(<"$config")" "cursor-style-blink = false" "keybind = ctrl+shift+n=new_window" >"$config"
state() { control '{"cmd":"state"}' --get "/state$1"; }
absent() { ! control '{"cmd":"state"}' --get "/state$1" >/dev/null 2>&1; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
first_pane=$(state /windows/0/tabs/0/panes/0/id)

reply=$(control '{"cmd":"perform","action":"newWindowForTab:"}') || fail "the new-tab action fails: $reply"
[[ "$reply" == '{"ok":true}' ]] || fail "the new-tab action answers $reply"
wait_state /windows/0/tabs/1/selected true
wait_state /windows/0/tabs/1/panes/0/focused true
absent /windows/1 || fail "the tab opened as a window of its own"
absent /windows/0/tabs/2 || fail "more than one tab opened"
[[ "$(state /windows/0/tabs/0/panes/0/id)" == "$first_pane" ]] || fail "the first tab lost its pane"
[[ "$(state /windows/0/tabs/1/panes/0/id)" != "$first_pane" ]] || fail "the second tab shows the first tab's pane"
[[ "$(state /windows/0/selectedTab)" == "$(state /windows/0/tabs/1/id)" ]] || fail "the frame selects another tab"
wait_prompt
type_line "echo second"
wait_row second
# The renderer draws the row a moment after the core has it.
[[ -z "${TABS_SHOT:-}" ]] || { sleep 1 && grab "$TABS_SHOT"; }

first_geometry=$(state /windows/0/geometry)
focus_window
xdotool key ctrl+shift+n
wait_state /windows/1/tabs/0/panes/0/focused true
absent /windows/2 || fail "more than one window opened"
absent /windows/1/tabs/1 || fail "the new window has more than one tab"
[[ "$(state /windows/1/geometry)" != "$first_geometry" ]] || fail "the second window covers the first"
stop_vorlix
