# The quick switcher over the focused pane. With ~/.bash_history holding a
# command, Ctrl+Alt+Shift+O opens it, "from-hist" finds that command and Return
# types it into the pane, which prints its output; the next opening lists
# the command first, now as a recent one. Escape closes the switcher and the
# pane has the keyboard again. SHOT, when set, names a file for a grab of
# the window with the switcher open.
source "$(dirname "$0")/lib.sh"

printf 'ls\necho from-history-42\n' >"$HOME/.bash_history"

switcher() { control '{"cmd":"state"}' --get "/state/windows/0/quickSwitcher$1"; }
shows() { [[ "$(switcher /open 2>/dev/null)" == true ]]; }
closed() { [[ "$(switcher '' 2>/dev/null)" == null ]]; }
query_is() { [[ "$(switcher /query 2>/dev/null)" == "$1" ]]; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

closed || fail "a switcher shows before it was opened: $(switcher '')"
xdotool key ctrl+alt+shift+o
wait_for "no quick switcher after Ctrl+Alt+Shift+O" shows
[[ "$(switcher /rows | jq -r 'map(select(.badge == "History")) | .[0].title')" == "echo from-history-42" ]] ||
  fail "the history rows are $(switcher /rows | jq -c 'map(select(.badge == "History"))')"
xdotool type --delay 30 "from-hist"
wait_for "the query is $(switcher /query)" query_is "from-hist"
[[ "$(switcher /rows/0/title)" == "echo from-history-42" ]] || fail "the first row is $(switcher /rows/0 | jq -c .)"
xdotool key Return
wait_for "the switcher stays open after Return" closed
wait_row "from-history-42"
wait_state /windows/0/tabs/0/panes/0/focused true

xdotool key ctrl+alt+shift+o
wait_for "no quick switcher on the second opening" shows
first=$(switcher /rows/0 | jq -c '{title, badge}')
[[ "$first" == '{"title":"echo from-history-42","badge":"Recent"}' ]] || fail "the first row is $first"
[[ "$(switcher /rows | jq '[.[] | select(.title == "echo from-history-42")] | length')" == 1 ]] ||
  fail "the command is listed twice: $(switcher /rows | jq -c .)"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
xdotool key Escape
wait_for "the switcher stays open after Escape" closed
wait_state /windows/0/tabs/0/panes/0/focused true
stop_vorlix
