# Quitting: with a program running in a pane, File › Quit VORLIX asks the
# application-modal "Quit VORLIX?" with "Close VORLIX" and "Cancel"; Escape
# keeps the application, Return ends it with status 0 within 5 s. With the
# MCP server exposed the running-items dialog follows, listing it. With
# "confirm-close-surface = false" the quit asks nothing, and SIGTERM ends
# the application with status 0, not by the signal. Without
# "quit-after-last-window-closed" the application outlives its last window;
# with it the application ends even when its window closed before it was shown.
source "$(dirname "$0")/lib.sh"
# Each launch starts afresh, not with the windows the last one left.
printf 'window-save-state = never\n' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"

modal() { control '{"cmd":"state"}' --get "/state/modal$1"; }
wait_modal() {
  local deadline=$((SECONDS + 10))
  until [[ "$(modal /message 2>/dev/null)" == "$1" ]]; do
    ((SECONDS < deadline)) || fail "no modal '$1' after 10s: $(modal '')"
    sleep 0.1
  done
}
wait_no_modal() {
  local deadline=$((SECONDS + 10))
  until [[ "$(modal '')" == null ]]; do
    ((SECONDS < deadline)) || fail "the modal is still open: $(modal '')"
    sleep 0.1
  done
}
shown_windows() { xdotool search --onlyvisible --class vorlix | sort; }
# The dialog is the one window shown since the quit was chosen.
key_in_dialog() {
  local dialog
  dialog=$(comm -13 <(echo "$before_quit") <(shown_windows) | tail -n 1)
  [[ -n "$dialog" ]] || fail "no dialog window shows"
  xdotool windowfocus --sync "$dialog"
  sheet_pause
  xdotool key "$1"
}
# The menu command answers once the modal dialogs it opened have closed.
choose_quit() {
  before_quit=$(shown_windows)
  control '{"cmd":"menu","path":["File","Quit VORLIX"]}' >/dev/null 2>&1 &
}
run_sleep() {
  wait_state /windows/0/tabs/0/panes/0/focused true
  wait_prompt
  type_line 'sleep 1000'
  local deadline=$((SECONDS + 10))
  # "# " for root.
  until control '{"cmd":"text"}' --get /text | grep -qE '^[$#] sleep 1000$'; do
    ((SECONDS < deadline)) || fail "no command row 'sleep 1000' after 10s"
    sleep 0.1
  done
}

start_vorlix
run_sleep
choose_quit
wait_modal "Quit VORLIX?"
[[ "$(modal /informative)" == "All terminal sessions will be terminated." ]] || fail "the alert says $(modal '')"
[[ "$(modal /buttons)" == '["Close VORLIX","Cancel"]' ]] || fail "the alert's buttons are $(modal /buttons)"
grab_settled "$HOME/quit-confirm.png"
key_in_dialog Escape
wait_no_modal
kill -0 "$VORLIX_PID" || fail "Escape ended the application"

choose_quit
wait_modal "Quit VORLIX?"
key_in_dialog Return
wait_exit 5

# The MCP server, exposed, is a running item that the dialog lists checked.
mkdir -p "$XDG_CONFIG_HOME/vorlix"
printf '{"vorlix.agent.mcpServerEnabled":true}\n' >"$XDG_CONFIG_HOME/vorlix/defaults.json"
start_vorlix
run_sleep
choose_quit
wait_modal "Quit VORLIX?"
key_in_dialog Return
deadline=$((SECONDS + 10))
until [[ "$(modal /buttons 2>/dev/null)" == '["Quit","Cancel"]' ]]; do
  ((SECONDS < deadline)) || fail "no running-items dialog: $(modal '')"
  sleep 0.1
done
[[ "$(modal /informative)" == "VORLIX has 1 running item. Choose which to stop before quitting." ]] ||
  fail "the running-items dialog says $(modal /informative)"
rows='[{"id":"mcpServer","title":"MCP server","count":1,"checked":true,"badge":false}]'
[[ "$(modal /rows)" == "$rows" ]] || fail "the dialog lists $(modal /rows)"
grab_settled "$HOME/quit-running-items.png"
key_in_dialog Escape
wait_no_modal
kill -0 "$VORLIX_PID" || fail "Cancel in the running-items dialog ended the application"
rm "$XDG_CONFIG_HOME/vorlix/defaults.json"
kill -TERM "$VORLIX_PID"
wait_exit 5

printf 'command = /bin/sh\nconfirm-close-surface = false\nwindow-save-state = never\n' >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
start_vorlix
run_sleep
choose_quit
wait_exit 5

printf 'command = /bin/sh\nwindow-save-state = never\n' >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
# A shell that ends within 250 ms of its start is held open as an abnormal exit.
sleep 0.3
type_line exit
wait_state /windows '[]'
sleep 1
kill -0 "$VORLIX_PID" || fail "the application ended with its last window"
kill -TERM "$VORLIX_PID"
wait_exit 5

# A command that ends before its window is shown still closes the last
# window: with "quit-after-last-window-closed" the application ends.
printf 'command = sleep 0.002\nabnormal-command-exit-runtime = 0\nquit-after-last-window-closed = true\nwindow-save-state = never\n' \
  >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
VORLIX_TEST_CONTROL=$VORLIX_SOCKET "$VORLIX" &
VORLIX_PID=$!
wait_exit 10
