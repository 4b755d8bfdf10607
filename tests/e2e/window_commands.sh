# A window's commands: in three tabs the core's goto_tab, next_tab and
# previous_tab bindings select tabs, move_tab moves the selected one up to
# either end, toggle_fullscreen enters the window manager's fullscreen and
# leaves it, and the controller's font command grows the focused pane's
# cells. The close-tabs-to-the-right item is disabled on the last tab, and
# the auto-answer item while nothing answers prompts; the floating pane
# shows and hides. With "fullscreen = non-native" a window opens in that
# mode and refuses a new tab in a sheet of its own, even while another
# window is the active one. SHOT, when set, names a file for a grab of the
# fullscreen window, NON_NATIVE_SHOT of the non-native one.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
# Each launch starts afresh, not with the windows the last one left.
printf 'window-save-state = never\n' >>"$config"
base_config=$(<"$config")
configure() {
  printf '%s\n' "$base_config" "cursor-style-blink = false" \
    "keybind = alt+1=goto_tab:1" "keybind = alt+2=goto_tab:2" "keybind = alt+3=goto_tab:3" \
    "keybind = alt+n=next_tab" "keybind = alt+p=previous_tab" \
    "keybind = alt+m=move_tab:5" "keybind = alt+b=move_tab:-1" \
    "keybind = alt+f=toggle_fullscreen" "$@" >"$config"
}
state() { control '{"cmd":"state"}' --get "/state$1"; }
absent() { ! control '{"cmd":"state"}' --get "/state$1" >/dev/null 2>&1; }
tab_id() { state "/windows/0/tabs/$1/id"; }
press() {
  focus_window
  xdotool key "$1"
}
# The tab at INDEX is selected.
wait_selected() { wait_state /windows/0/selectedTab "$(tab_id "$1")"; }
validate() { control "{\"cmd\":\"validate\",\"action\":\"$1\"${2:+,\"tab\":\"$2\"}}"; }

configure
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
for index in 1 2; do
  reply=$(control '{"cmd":"perform","action":"newWindowForTab:"}') || fail "the new-tab action fails: $reply"
  wait_state "/windows/0/tabs/$index/selected" true
  wait_state "/windows/0/tabs/$index/panes/0/focused" true
done
first=$(tab_id 0) second=$(tab_id 1) third=$(tab_id 2)

press alt+3
wait_selected 2
press alt+n
wait_selected 0
press alt+p
wait_selected 2
press alt+2
wait_selected 1
press alt+m
wait_state /windows/0/tabs/2/id "$second"
wait_state /windows/0/selectedTab "$second"
[[ "$(tab_id 0),$(tab_id 1)" == "$first,$third" ]] || fail "the other tabs moved too: $(tab_id 0),$(tab_id 1)"
press alt+b
wait_state /windows/0/tabs/1/id "$second"
press alt+m
wait_state /windows/0/tabs/2/id "$second"

expect_validation() {
  local reply
  reply=$(validate "$1" "${3:-}") || fail "cannot validate $1: $reply"
  [[ "$reply" == "$2" ]] || fail "validating $1 answers $reply"
}
expect_validation closeTabsOnTheRight: '{"ok":true,"enabled":false,"state":"off","title":""}' "$second"
expect_validation closeTabsOnTheRight: '{"ok":true,"enabled":true,"state":"off","title":""}' "$first"
expect_validation toggleAutoAnswerForFocusedPane: \
  '{"ok":true,"enabled":false,"state":"off","title":"Auto-Answer Prompts in This Pane"}'

expect_state() {
  local got
  got=$(state "$1") || fail "no state at $1"
  [[ "$got" == "$2" ]] || fail "the state at $1 is '$got', not '$2'"
}
expect_state /windows/0/fullscreen null
expect_state /windows/0/maximized false
press alt+f
wait_state /windows/0/fullscreen native
# Xvfb has no window manager to cover the screen with the window: the
# window's own state says it is fullscreen, its tabs kept.
[[ -z "${SHOT:-}" ]] || { sleep 1 && grab "$SHOT"; }
[[ "$(tab_id 0),$(tab_id 1),$(tab_id 2)" == "$first,$third,$second" ]] || fail "fullscreen changed the tabs"
absent /windows/0/tabs/3 || fail "fullscreen added a tab"
press alt+f
wait_state /windows/0/fullscreen null

cell_height() { json_numbers "$(state /windows/0/tabs/2/panes/0/cell)" | awk '{ print $2 }'; }
before=$(cell_height)
reply=$(control '{"cmd":"perform","action":"increaseFontSize:"}') || fail "the font action fails: $reply"
deadline=$((SECONDS + 10))
until (($(cell_height) > before)); do
  ((SECONDS < deadline)) || fail "the focused pane's cells stay $before high"
  sleep 0.1
done

expect_state /windows/0/tabs/2/floatingPane null
for visible in true false; do
  reply=$(control '{"cmd":"perform","action":"toggleFloatingPane:"}') || fail "the floating pane does not toggle: $reply"
  wait_state /windows/0/tabs/2/floatingPane/visible $visible
done
stop_vorlix

configure "fullscreen = non-native"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_state /windows/0/fullscreen nonNative
wait_state /windows/0/decorated false
[[ -z "${NON_NATIVE_SHOT:-}" ]] || { sleep 1 && grab "$NON_NATIVE_SHOT"; }
first_window=$(xdotool search --onlyvisible --class vorlix)
[[ $(wc -l <<<"$first_window") == 1 ]] || fail "not one window at the start: $first_window"
first_tab=$(tab_id 0)
# A second window, the active one, while the tab is asked for in the first.
reply=$(control '{"cmd":"perform","action":"newWindow:"}') || fail "the new-window action fails: $reply"
wait_state /windows/1/tabs/0/panes/0/focused true
wait_for "no second window shows" eval '[[ $(xdotool search --onlyvisible --class vorlix | wc -l) == 2 ]]'
second_window=$(xdotool search --onlyvisible --class vorlix | grep -vx "$first_window")
xdotool windowfocus --sync "$second_window"
before_new_tab=$(xdotool search --onlyvisible --class vorlix | sort)
reply=$(control "{\"cmd\":\"perform\",\"action\":\"newWindowForTab:\",\"tab\":\"$first_tab\"}") ||
  fail "the new-tab action fails: $reply"
wait_state /modal/message "Cannot Create New Tab"
# The tabs of the first window.
tab_count() {
  control '{"cmd":"state"}' | jq --arg tab "$first_tab" '[.state.windows[] | select(.tabs[0].id? == $tab) | .tabs[]] | length'
}
[[ $(tab_count) == 1 ]] || fail "a tab opened in non-native fullscreen"
# The dialog is a window of the state, with no tabs.
absent /windows/2/tabs/0 || fail "a window opened in place of the tab"
dialog=$(comm -13 <(echo "$before_new_tab") <(xdotool search --onlyvisible --class vorlix | sort) | tail -n 1)
[[ -n "$dialog" ]] || fail "no dialog window shows"
# A sheet: the desktop keeps it with the window the tab was asked for,
# not the active one.
owner=$(xprop -id "$dialog" WM_TRANSIENT_FOR | awk '/window id/ { print $NF }')
[[ "$owner" == "$(printf '0x%x' "$first_window")" ]] ||
  fail "the dialog is no sheet of the window $(printf '0x%x' "$first_window"): its owner is '${owner:-none}'"
xdotool windowfocus --sync "$dialog"
sheet_pause
xdotool key Return
wait_state /modal null
[[ $(tab_count) == 1 ]] || fail "a tab opened after the dialog"
stop_vorlix
