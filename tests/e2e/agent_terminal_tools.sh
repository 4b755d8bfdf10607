# The agent's run_command types a command into the focused pane and presses
# Enter: its output shows on the pane's screen and the answer names the
# pane for replay. With the pane made read-only the same call is refused
# with the user's key for read-only named, and the screen stays as it was;
# without approval nothing runs at all.
# SHOT, when set, names a file for a grab of the window after the run.
source "$(dirname "$0")/lib.sh"

printf 'keybind = ctrl+shift+r=toggle_readonly\n' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
pane_id=$(pane /id)

command="printf 'agent-%s\\n' 41"
run_tool() {
  control "$(jq -cn --arg command "$command" --argjson approved "$1" \
    '{cmd: "agentTool", name: "run_command", input: {command: $command}, approved: $approved}')"
}

refused=$(run_tool false 2>&1) && fail "an unapproved run answers $refused"
grep -qF "needs approval" <<<"$refused" || fail "an unapproved run answers $refused"

answer=$(run_tool true)
expected=$(printf 'Sent: %s\n\n[vorlix-replay surface=%s]' "$command" "${pane_id^^}")
[[ "$(jq -r .text <<<"$answer")" == "$expected" ]] || fail "the run answers $answer"
[[ "$(jq -r .isError <<<"$answer")" == false ]] || fail "the run failed: $answer"
[[ "$(jq -r .replaySurfaceId <<<"$answer")" == "${pane_id^^}" ]] || fail "the replay pane is not $pane_id: $answer"
wait_row "agent-41"
wait_prompt
lint_clean "the window after the agent's command"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"

xdotool key ctrl+shift+r
wait_state /windows/0/tabs/0/panes/0/readonly true
before=$(control '{"cmd":"text"}' --get /text)
answer=$(run_tool true)
[[ "$(jq -r .isError <<<"$answer")" == true ]] || fail "a read-only pane took the run: $answer"
refusal="That pane is read-only; input was not sent. Turn read-only off for this pane (its context menu, or \
Ctrl+Shift+R) to let the agent type into it."
[[ "$(jq -r .text <<<"$answer")" == "$refusal" ]] || fail "the refusal is $answer"
sleep 0.5
[[ "$(control '{"cmd":"text"}' --get /text)" == "$before" ]] || fail "the read-only pane's screen changed"
stop_vorlix
