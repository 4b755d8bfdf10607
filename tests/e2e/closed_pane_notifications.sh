# A closed pane takes its desktop notifications off the desktop. In the
# second of two panes a program raises two notifications once the focus is
# back in the first pane, and the pane's shell then exits; the fake
# notification server on the session bus gets CloseNotification for each of
# the two, while the application still runs, and for no other.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fake-notifications.bash"

start_fake_notifications closed-pane-notifications
printf '%s\n' 'window-save-state = never' 'undo-timeout = 1s' 'keybind = alt+r=new_split:right' \
  'keybind = alt+h=goto_split:left' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"

# The pane's program takes 6 s, and longer on a busy machine.
wait_long() { WAIT_SECONDS=30 wait_for "$@"; }
calls() { jq -s -c --arg method "$1" '[.[] | select(.method == $method) | .id] | sort' "$record"; }
panes() { control '{"cmd":"state"}' --get /state/windows/0/tabs/0/panes | jq length; }

start_vorlix
trap 'kill "$server_pid" 2>/dev/null || true; [[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
wait_state /windows/0/tabs/0/panes/0/focused true
wait_state /notifications/serverAvailable true
wait_prompt
focus_window
xdotool key alt+r
wait_state /windows/0/tabs/0/panes/1/focused true
wait_prompt_in_focused() {
  local text
  text=$(control '{"cmd":"text"}' --get /text 2>/dev/null) && [[ "${text##*$'\n'}" == [\$#] ]]
}
wait_for "no prompt in the second pane" wait_prompt_in_focused
# The core passes on a pane's notifications no faster than one a second.
type_line "sleep 2; printf '\\033]9;one\\007'; sleep 2; printf '\\033]9;two\\007'; sleep 2; exit"
focus_window
xdotool key alt+h
wait_state /windows/0/tabs/0/panes/0/focused true
wait_long "no two notifications" eval '[[ $(calls Notify) == "[1,2]" ]]'
[[ "$(calls CloseNotification)" == '[]' ]] || fail "notifications closed while their pane is open: $(calls CloseNotification)"
wait_long "the second pane stays after its shell exited" eval '[[ $(panes) == 1 ]]'
wait_long "the closed pane's notifications stay" eval '[[ $(calls CloseNotification) == "[1,2]" ]]'
stop_vorlix
