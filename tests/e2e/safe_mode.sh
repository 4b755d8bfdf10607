# In safe mode the MCP server bridge is held back and logged as such, so no
# MCP socket is bound; the instance lock holds all the same, so a second
# launch hands over to the first, names it and exits 0.
source "$(dirname "$0")/lib.sh"

export VORLIX_LOG=stderr VORLIX_MAC_LAUNCH_SOURCE=app
start_vorlix --safe-mode 2>"$HOME/stderr"
wait_state /launch/deferredDone true
wait_state /launch/safeMode true
wait_state /instance/lockBound false
wait_state /instance/handoverBound true
grep -qxF 'notice (AppCrashSentinel): Skipping optional subsystem in safe mode: MCP server bridge' "$HOME/stderr" ||
  fail "no safe-mode line in:"$'\n'"$(cat "$HOME/stderr")"
[[ ! -e "$XDG_DATA_HOME/vorlix/mcp-server.sock" ]] || fail "safe mode bound the MCP socket"

status=0
timeout 30 env -u VORLIX_TEST_CONTROL "$VORLIX" 2>"$HOME/second.err" || status=$?
((status == 0)) || fail "the second vorlix ended with status $status: $(cat "$HOME/second.err")"
[[ "$(cat "$HOME/second.err")" == "VORLIX is already running (pid $VORLIX_PID)." ]] ||
  fail "the second vorlix said: $(cat "$HOME/second.err")"
kill -0 "$VORLIX_PID" || fail "the first instance ended"
stop_vorlix
