# In safe mode the MCP server bridge is held back and logged as such, so
# the lock socket stays free and a second instance starts and keeps running
# beside the first.
source "$(dirname "$0")/lib.sh"

export VORLIX_LOG=stderr VORLIX_MAC_LAUNCH_SOURCE=app
start_vorlix --safe-mode 2>"$HOME/stderr"
wait_state /launch/deferredDone true
wait_state /launch/safeMode true
wait_state /instance/lockBound false
grep -qxF 'notice (AppCrashSentinel): Skipping optional subsystem in safe mode: MCP server bridge' "$HOME/stderr" ||
  fail "no safe-mode line in:"$'\n'"$(cat "$HOME/stderr")"

second_socket=$XDG_RUNTIME_DIR/second-control.sock
VORLIX_TEST_CONTROL=$second_socket "$VORLIX" 2>"$HOME/second.err" &
second_pid=$!
trap 'kill "$second_pid" 2>/dev/null || true; [[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
"$VORLIX_CONTROL" "$second_socket" '{"cmd":"ping"}' --wait 60 >/dev/null ||
  fail "the second instance does not answer: $(cat "$HOME/second.err")"
deadline=$((SECONDS + 10))
until [[ $("$VORLIX_CONTROL" "$second_socket" '{"cmd":"state"}' --get /state/instance/lockBound) == true ]]; do
  ((SECONDS < deadline)) || fail "the second instance holds no lock"
  sleep 0.1
done
sleep 1
kill -0 "$second_pid" || fail "the second instance ended"
kill -0 "$VORLIX_PID" || fail "the first instance ended"

"$VORLIX_CONTROL" "$second_socket" '{"cmd":"quit"}' >/dev/null || fail "the second instance refuses to quit"
status=0
wait "$second_pid" || status=$?
((status == 0)) || fail "the second instance ended with status $status"
stop_vorlix
