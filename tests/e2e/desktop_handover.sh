# A launch beside a running instance hands what it was given over: a folder
# becomes a new tab of the running instance whose shell starts there, a
# script runs there only after the modal question is answered with Allow,
# and --new-window gives the instance one more window. Each later launch
# names the running one and exits 0. HANDOVER_SHOT, when set, names a file
# for a grab of the question.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
absent() { ! control '{"cmd":"state"}' --get "/state$1" >/dev/null 2>&1; }
launch_beside() {
  local status=0
  timeout 30 env -u VORLIX_TEST_CONTROL VORLIX_MAC_LAUNCH_SOURCE=app "$VORLIX" "$@" 2>"$HOME/later.err" || status=$?
  ((status == 0)) || fail "vorlix $* ended with status $status: $(cat "$HOME/later.err")"
  [[ "$(cat "$HOME/later.err")" == "VORLIX is already running (pid $VORLIX_PID)." ]] ||
    fail "vorlix $* said: $(cat "$HOME/later.err")"
}

folder=$HOME/p10dir
script=$HOME/p10.sh
mkdir -p "$folder"
printf '#!/bin/sh\necho "script ran in $(pwd)"\n' >"$script"
chmod +x "$script"

start_vorlix
wait_state /instance/handoverBound true
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt

launch_beside --open "$folder"
wait_state /windows/0/tabs/1/selected true
absent /windows/1 || fail "the folder opened a window instead of a tab"
wait_state /windows/0/tabs/1/panes/0/focused true
wait_prompt
type_line "pwd"
wait_row "$folder"

shown_windows() { xdotool search --onlyvisible --class vorlix | sort; }
before_question=$(shown_windows)
launch_beside --open "$script"
question="Allow VORLIX to execute \"$script\"?"
asking() { [[ "$(state /modal/message 2>/dev/null)" == "$question" ]]; }
wait_for "no question '$question'" asking
[[ "$(state /modal/buttons)" == '["Allow","Cancel"]' ]] || fail "the question offers $(state /modal/buttons)"
absent /windows/0/tabs/2 || fail "a tab opened before the answer"
[[ -z "${HANDOVER_SHOT:-}" ]] || { sleep 1 && grab "$HANDOVER_SHOT"; }
dialog=$(comm -13 <(echo "$before_question") <(shown_windows) | tail -n 1)
[[ -n "$dialog" ]] || fail "no dialog window shows"
xdotool windowfocus --sync "$dialog"
sheet_pause
xdotool key Return
wait_state /windows/0/tabs/2/selected true
# The input may be echoed before the shell's prompt, which then leads the output's row.
ran() { control '{"cmd":"text"}' --get /text 2>/dev/null | grep -qE -- "(^|[#$] )script ran in $HOME\$"; }
wait_for "the script's output" ran

launch_beside --new-window
wait_state /windows/1/tabs/0/panes/0/focused true
absent /windows/2 || fail "more than one window opened"
stop_vorlix
