# Every row of the left sidebar's tab list follows its tab's title, the
# selected tab's or not: the second tab's shell sets its title (OSC 0) a
# while after the first tab was selected again, and the list shown, the
# first tab's, then reads that title on its second row while the first tab
# stays selected. SHOT, when set, names a file for a grab of the window
# with the list.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
click_at() {
  local x y
  read -r x y < <(json_numbers "$1")
  focus_window
  xdotool mousemove --sync "$x" "$y" click 1
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
reply=$(control '{"cmd":"perform","action":"newWindowForTab:"}') || fail "the new-tab action fails: $reply"
wait_state /windows/0/tabs/1/selected true
wait_state /windows/0/tabs/1/panes/0/focused true
wait_prompt
wait_state /windows/0/tabs/1/tabList/rows/1/active true

type_line "sleep 3; printf '\033]0;Background build\007'"
click_at "$(state /windows/0/tabs/1/tabList/rows/0/centre)"
wait_state /windows/0/tabs/0/selected true
[[ "$(state /windows/0/tabs/0/tabList/rows/1/title)" != "Background build" ]] ||
  fail "the title came before the first tab was selected"

wait_state /windows/0/tabs/0/tabList/rows/1/title "Background build"
[[ "$(state /windows/0/tabs/0/selected)" == true ]] || fail "the first tab is no longer selected"
[[ "$(state /windows/0/tabs/0/tabList/rows/0/active)" == true ]] || fail "the first row is no longer active"

[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
stop_vorlix
