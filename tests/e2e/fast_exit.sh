# A command that ends at once: every window whose pane runs it shows that
# the command ended (an exit after no time at all is no failed launch
# here), in the exited bar or in the terminal's own notice, whether it is
# the window of a start or the hundredth new window of one application;
# and applications whose one window closes as its command ends, a new window
# or one restored from the saved session, each end by themselves with status
# 0, neither hanging nor crashing as they quit.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
fast_exit=$'command = sleep 0.002\nabnormal-command-exit-runtime = 0\nconfirm-close-surface = false\n'
windows=${FAST_EXIT_WINDOWS:-100}
starts=${FAST_EXIT_STARTS:-15}

state() { control '{"cmd":"state"}' --get "/state$1"; }
window_count() { state /windows | jq length; }

# Every window's pane shows that its command ended, and none a failed launch.
all_show_exit() {
  local panes id level text
  panes=$(state /windows | jq -r '.[].tabs[0].panes[0] | "\(.id) \(.childExited.level // "none")"') || return 1
  while read -r id level; do
    [[ "$level" == success ]] && continue
    [[ "$level" == none ]] || fail "pane $id shows the exit as a failure ($level)"
    text=$(control "{\"cmd\":\"text\",\"pane\":\"$id\"}" --get /text) || return 1
    grep -qF "failed to launch" <<<"$text" && fail "pane $id shows a failed launch:"$'\n'"$text"
    grep -qF "Process exited." <<<"$text" || return 1
  done <<<"$panes"
}

printf '%swait-after-command = true\n' "$fast_exit" >"$config"
start_vorlix
wait_for "the first window shows no exit" all_show_exit
for ((i = 1; i <= windows; ++i)); do
  choose_menu_item File "New Window"
  wait_for "window $i does not open" eval '(($(window_count) == 2))'
  wait_for "window $i shows no exit" all_show_exit
  choose_menu_item File "Close Window"
  wait_for "window $i does not close" eval '(($(window_count) == 1))'
done
stop_vorlix

# The run above left its window saved. The odd starts bring it back, its
# pane running the command as a new one does; the even ones open one new
# window, none restored.
restoration=$XDG_DATA_HOME/vorlix/restoration.json
session=$XDG_STATE_HOME/saved-session.json
cp "$restoration" "$session"
[[ $(jq '.windows | length' "$session") == 1 ]] || fail "the run above saved no window:"$'\n'"$(cat "$session")"
printf '%s' "$fast_exit" >"$config"
for ((i = 1; i <= starts; ++i)); do
  if ((i % 2)); then
    cp "$session" "$restoration"
    start="start $i (restored)"
  else
    rm -f "$restoration"
    start="start $i"
  fi
  VORLIX_MAC_LAUNCH_SOURCE=app "$VORLIX" --quit-after-last-window-closed=true &
  pid=$! status=0
  deadline=$((SECONDS + 20))
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { kill -9 "$pid"; fail "$start still runs 20s after its command ended"; }
    sleep 0.1
  done
  wait "$pid" || status=$?
  ((status == 0)) || fail "$start ended with status $status"
done
