# A tab's pane-activity summary in the "state" read-out: `sleep 30` in the
# first pane, then a split to the right, shows "paneCount" 2 and a
# "runningSince" between the moment the line was typed and now, as
# ISO-8601 text, while the focused new pane sits at its prompt and the agent
# state stays idle. A progress report in the error state printed in the new
# pane makes the tab's state "error" with the report's reason, and once the
# focus is back in the sleeping pane the reason says it comes from another
# pane. SHOT, when set, names a file for a grab of the two panes.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' 'window-save-state = never' 'keybind = alt+r=new_split:right' 'keybind = alt+p=goto_split:previous' \
  >>"$config"
activity() { control '{"cmd":"state"}' --get /state/windows/0/tabs/0/activity; }
shows_sleep() { control '{"cmd":"text"}' --get /text 2>/dev/null | grep -qE '^[$#] sleep 30$'; }
has_activity() { jq -e "$1" <<<"$(activity)" >/dev/null; }
first_pane_focused() {
  [[ "$(control '{"cmd":"state"}' --get /state/focus/pane)" == \
    "$(control '{"cmd":"state"}' --get /state/windows/0/tabs/0/panes/0/id)" ]]
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
has_activity '.paneCount == 1 and .runningSince == null and .agentState == "idle"' ||
  fail "a shell at its prompt gives $(activity)"
focus_window
typed=$(date +%s)
type_line 'sleep 30'
wait_for "no row 'sleep 30' in the pane" shows_sleep
xdotool key alt+r
wait_for "the tab has not two panes with a running command: $(activity)" \
  has_activity '.paneCount == 2 and .runningSince != null'
summary=$(activity)
since=$(date -d "$(jq -r .runningSince <<<"$summary")" +%s) || fail "runningSince is not a date: $summary"
((since >= typed - 2 && since <= $(date +%s))) || fail "the sleep runs since $since, typed at $typed: $summary"
jq -e '.agentState == "idle" and .agentReason == null and .failedExitCode == null' <<<"$summary" >/dev/null ||
  fail "a plain command and a prompt give $summary"
! first_pane_focused || fail "the sleeping pane has the focus"

error="OSC progress reported an error"
type_line "printf '\\033]9;4;2\\007'"
wait_for "the focused pane's error report gives $(activity)" \
  has_activity ".agentState == \"error\" and .agentReason == \"$error\" and .paneCount == 2"
xdotool key alt+p
wait_for "the sleeping pane has not the focus back" first_pane_focused
wait_for "an error report in the unfocused pane gives $(activity)" \
  has_activity ".agentState == \"error\" and .agentReason == \"$error (in another pane)\""
has_activity '.runningSince != null and .paneCount == 2' || fail "the sleep no longer counts: $(activity)"
# The error pane's progress bar keeps moving, so the window never settles.
[[ -z "${SHOT:-}" ]] || { sleep 0.5 && grab "$SHOT"; }
stop_vorlix
