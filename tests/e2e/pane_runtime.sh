# What runs in a pane, as its runtime in the "state" read-out follows it:
# "sleep 3" shows as the foreground job within 2.5 s and, once the shell is
# back, as the last command with a duration of 3 to 6 s; the shell's report
# of an end with code 3 makes the pane dirty; a "cd /tmp" reported through
# OSC 7 reaches the pane's manifest within 4 s; a busy loop of the shell
# reads 70 to 130 % of a core within 5 s. SHOT, when set, names a file for a
# grab of the window at the end.
source "$(dirname "$0")/lib.sh"

runtime() { pane "/runtime$1"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits at most MS milliseconds until the jq FILTER over the runtime is true.
wait_runtime() {
  local filter=$1 ms=$2 start got
  start=$(now_ms)
  until got=$(runtime "") && jq -e "$filter" <<<"$got" >/dev/null; do
    (($(now_ms) - start < ms)) || fail "the runtime is $got, not $filter, after ${ms}ms"
    sleep 0.1
  done
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
wait_runtime '.shellPid > 0 and .foregroundPid == null' 5000

type_line 'sleep 3'
wait_runtime '.foregroundCommand == "sleep" and .foregroundArgv == "sleep 3"' 2500
wait_runtime '.foregroundPid == null and .lastCommand == "sleep 3"' 8000
runtime /lastDuration | jq -e '. >= 3 and . <= 6' >/dev/null ||
  fail "sleep 3 took $(runtime /lastDuration) s"

type_line "printf '\\033]133;C\\007'; printf '\\033]133;D;3\\007'"
wait_runtime '.lastExitCode == 3 and .isDirty' 2000

type_line "cd /tmp && printf '\\033]7;file://%s/tmp\\007' \"\$(hostname)\""
wait_state /windows/0/tabs/0/panes/0/pwd '/tmp' 4
wait_state /windows/0/tabs/0/panes/0/manifest/metadata/pwd '/tmp' 4

type_line 'while :; do :; done'
wait_runtime '.cpuPercent >= 70 and .cpuPercent <= 130' 5000
xdotool key ctrl+c
wait_prompt
if [[ -n "${SHOT:-}" ]]; then grab "$SHOT"; fi
stop_vorlix
