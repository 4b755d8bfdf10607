# A shell that runs a command as it starts (here from its ENV file) is at
# its prompt once the command ends: the pane reports no job in the
# foreground and its tab no running command, though the command had the
# foreground when the pane's process state was first read.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
printf 'sleep 2\n' >"$HOME/shell-start"
export ENV=$HOME/shell-start

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_for "the start command in the foreground" bash -c \
  "[[ \$($VORLIX_CONTROL $VORLIX_SOCKET '{\"cmd\":\"state\"}' --get /state/windows/0/tabs/0/panes/0/runtime/foregroundPid) != null ]]"
WAIT_SECONDS=15 wait_prompt
wait_state /windows/0/tabs/0/panes/0/runtime/foregroundPid null 10
wait_state /windows/0/tabs/0/activity/runningSince null 5
stop_vorlix
