# A tab's pane-activity summary in the "state" read-out: `sleep 30` in the
# first pane, then a split to the right, shows "paneCount" 2 and a
# "runningSince" between the moment the line was typed and now, as
# ISO-8601 text, while the focused new pane sits at its prompt and the agent
# state stays idle. SHOT, when set, names a file for a grab of the two panes.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' 'window-save-state = never' 'keybind = alt+r=new_split:right' >>"$config"
activity() { control '{"cmd":"state"}' --get /state/windows/0/tabs/0/activity; }
shows_sleep() { control '{"cmd":"text"}' --get /text 2>/dev/null | grep -qE '^[$#] sleep 30$'; }
has_activity() { jq -e "$1" <<<"$(activity)" >/dev/null; }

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
[[ "$(control '{"cmd":"state"}' --get /state/focus/pane)" != \
  "$(control '{"cmd":"state"}' --get /state/windows/0/tabs/0/panes/0/id)" ]] || fail "the sleeping pane has the focus"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
stop_vorlix
