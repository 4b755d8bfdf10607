# A pane's agent activity as its runtime in the "state" read-out and its
# manifest carry it: a progress report of 50 % makes it working with that
# reason and a derived "activity" of "working" within 3 s, a report's end
# brings it back to idle, and a command-line agent that sits at its prompt
# (a copy of sleep named claude) waits for input. SHOT, when set, names a
# file for a grab of the window at the end.
source "$(dirname "$0")/lib.sh"

runtime() { pane "/runtime$1"; }

# Waits at most SECONDS until the pane's runtime has STATE and REASON.
wait_activity() {
  local state=$1 reason=$2 seconds=$3 deadline got
  deadline=$((SECONDS + seconds))
  until got=$(runtime "") &&
    jq -e --arg state "$state" --argjson reason "$reason" \
      '.agentActivityState == $state and .agentActivityReason == $reason' <<<"$got" >/dev/null; do
    ((SECONDS < deadline)) || fail "the runtime is $got, not $state with $reason, after ${seconds}s"
    sleep 0.1
  done
}

agent_folder=$HOME/agent-bin
mkdir -p "$agent_folder"
cp "$(command -v sleep)" "$agent_folder/claude"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
wait_activity idle null 5

type_line "printf '\\033]9;4;1;50\\007'"
wait_activity working '"OSC progress active (50%)"' 3
wait_state /windows/0/tabs/0/panes/0/manifest/metadata/activity working 3
wait_state /windows/0/tabs/0/panes/0/manifest/metadata_sources/activity derived 3

type_line "printf '\\033]9;4;0\\007'"
wait_activity idle null 3
wait_state /windows/0/tabs/0/panes/0/manifest/metadata/activity idle 3

type_line "cd '$agent_folder' && ./claude 30"
wait_activity waiting '"claude is idle \u2014 likely waiting for input"' 8
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
xdotool key ctrl+c
wait_prompt
stop_vorlix
