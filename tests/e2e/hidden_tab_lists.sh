# A tab behind the selected one keeps no list of its own, but for the one
# shown last before it (for a switch back); shown again, its list has every
# tab's row, its own active, scrolled where it was left, with the focus if
# it had it.
# LIST_SHOT, when set, names a file for the grab of the list shown again.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
list() { state "/windows/0/tabs/$1/tabList"; }
tab_gone() { ! state "/windows/0/tabs/$1" >/dev/null 2>&1; }
tabs=16

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
focus_window
wait_prompt
open_tabs $tabs
[[ "$(list 1)" == null ]] || fail "tab 2, behind the first, keeps its list: $(list 1 | jq -c '.rows | length') rows"
[[ "$(list $((tabs - 1)) | jq '.rows | length')" == "$tabs" ]] || fail "the last tab, shown last, lets its list go"
# The list, taller than the window, scrolled down by the wheel over its
# first row.
read -r x y < <(list 0 | jq -r '.rows[0].centre | "\(.[0]) \(.[1])"')
xdotool mousemove "$x" "$y"
for _ in 1 2 3 4 5; do xdotool click 5; done
scrolled_down() { (($(list 0 | jq .scroll) > 0)); }
wait_for "the list scrolls" scrolled_down
scrolled=$(list 0 | jq .scroll)

xdotool key alt+2
wait_state /windows/0/tabs/1/selected true
[[ "$(list $((tabs - 1)))" == null ]] || fail "the last tab, no longer shown last, keeps its list"
[[ "$(list 1 | jq -c '[(.rows | length), (.rows | map(.active) | index(true))]')" == "[$tabs,1]" ]] ||
  fail "tab 2's list shows $(list 1 | jq -c '.rows | map(.active)')"
xdotool key alt+3
wait_state /windows/0/tabs/2/selected true
[[ "$(list 0)" == null ]] || fail "the first tab, two switches behind, keeps its list"

xdotool key alt+1
wait_state /windows/0/tabs/0/selected true
shown=$(list 0 | jq -c '[(.rows | length), (.rows | map(.active) | index(true)), .scroll]')
[[ "$shown" == "[$tabs,0,$scrolled]" ]] || fail "back on the first tab its list shows $shown, not [$tabs,0,$scrolled]"
grab "$HOME/list.png"
[[ -z "${LIST_SHOT:-}" ]] || cp "$HOME/list.png" "$LIST_SHOT"
lint_clean "the first tab's list, shown again"

# A click in the list gives it the focus; made anew when its tab shows
# again (here: after two switches, the tab on its left, selected by the
# click, closes as its shell exits), the list takes it back, as a list kept
# behind would. The rows of tabs 5 and 6 are in sight at the window's
# scroll offset.
xdotool key alt+6
wait_state /windows/0/tabs/5/selected true
read -r x y < <(list 5 | jq -r '.rows[4].centre | "\(.[0]) \(.[1])"')
xdotool mousemove --sync "$x" "$y" click 1
wait_state /windows/0/tabs/4/selected true
wait_state /windows/0/tabs/4/panes/0/focused true
xdotool key alt+8
wait_state /windows/0/tabs/7/selected true
[[ "$(list 5)" == null ]] || fail "tab 6, two switches behind, keeps its list"
xdotool key alt+5
wait_state /windows/0/tabs/4/selected true
wait_state /windows/0/tabs/4/panes/0/focused true
type_line exit
wait_for "the tab with the shell that exits closes" tab_gone 15
wait_state /windows/0/tabs/4/selected true
wait_state /windows/0/tabs/4/tabList/focused true
[[ "$(state /windows/0/tabs/4/panes/0/focused)" == false ]] || fail "the pane has the focus the list had"
stop_vorlix
