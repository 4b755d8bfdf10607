# Finished commands in the window's pane become records, read from the
# pane's "records": a compile that fails, typed as a user types between the
# prompt marks a shell integration prints, is recorded as typed by the user
# with exit code 1 and gcc's error of that file and line; a later command
# that succeeds follows it with no errors. RECORDS_SHOT, when set, names a
# file for a grab of the window after both.
source "$(dirname "$0")/lib.sh"

command -v gcc >/dev/null || { echo "e2e: no gcc, skipped"; exit 0; }
work=$(mktemp -d "$HOME/records-XXXXXX")
printf 'int main(void) { return 0 }\n' >"$work/broken.c"
oracle=$(cd "$work" && gcc -c broken.c -o /dev/null 2>&1 || true)
message=$(sed -n 's/^broken\.c:1:[0-9]*: error: //p' <<<"$oracle" | head -n 1)
[[ -n $message ]] || fail "gcc printed no error of line 1: $oracle"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
widen_window
[[ $(pane /records) == '[]' ]] || fail "a new pane has records: $(pane /records)"

# The report follows the command's own output, its status in the end mark.
run_marked() {
  xdotool type --delay 15 "printf '\\033]133;C\\007'; $1; printf '\\033]133;D;%s\\007' \$?"
  xdotool key Return
}

xdotool type --delay 15 "cd $work"
xdotool key Return
wait_prompt
run_marked "gcc -c broken.c -o /dev/null"
wait_state /windows/0/tabs/0/panes/0/records/0/exit_code 1
record=$(pane /records/0)
jq -e --arg message "$message" '.provenance == "human" and (.duration_seconds | type) == "number"
    and .errors[0] == {"kind": "compiler", "message": $message, "file": "broken.c", "line": 1}' \
  <<<"$record" >/dev/null || fail "the failed compile is recorded as $record"

run_marked "true"
wait_state /windows/0/tabs/0/panes/0/records/1/exit_code 0
jq -e '(.[1] | has("errors") | not) and length == 2' <<<"$(pane /records)" >/dev/null ||
  fail "the records after a success are $(pane /records)"
grab_settled "$HOME/records.png"
[[ -z "${RECORDS_SHOT:-}" ]] || cp "$HOME/records.png" "$RECORDS_SHOT"
stop_vorlix
