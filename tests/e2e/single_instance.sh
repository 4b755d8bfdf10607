# A second vorlix finds the first holding the instance lock, names it and
# exits 0 without opening a window; the first keeps its one window.
source "$(dirname "$0")/lib.sh"

start_vorlix
wait_state /instance/lockBound true
wait_state /windows/0/visible true

status=0
timeout 30 env -u VORLIX_TEST_CONTROL "$VORLIX" 2>"$HOME/second.err" || status=$?
((status == 0)) || fail "the second vorlix ended with status $status: $(cat "$HOME/second.err")"
message=$(cat "$HOME/second.err")
[[ "$message" == "VORLIX is already running (pid $VORLIX_PID)." ]] || fail "the second vorlix said: $message"

kill -0 "$VORLIX_PID" || fail "the first instance ended"
if control '{"cmd":"state"}' --get /state/windows/1 >/dev/null 2>&1; then fail "a second window opened"; fi
stop_vorlix
