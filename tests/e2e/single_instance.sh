# A second vorlix finds the first holding the instance lock, names it and
# exits 0 without opening a window; the first keeps its one window. Eight
# launches at once, each given a folder, leave exactly one instance: the
# seven others hand their folders over to it, name it and exit 0, and it
# opens every folder in a tab.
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

launches=()
for i in 1 2 3 4 5 6 7 8; do
  mkdir -p "$HOME/at-once-$i"
  VORLIX_TEST_CONTROL=$VORLIX_SOCKET VORLIX_MAC_LAUNCH_SOURCE=app "$VORLIX" --open "$HOME/at-once-$i" \
    2>"$HOME/at-once-$i.err" &
  launches+=($!)
done
trap 'kill "${launches[@]}" 2>/dev/null || true' EXIT
VORLIX_PID=$(control '{"cmd":"ping"}' --wait 60 --get /pid) || fail "no instance answers at $VORLIX_SOCKET"
[[ " ${launches[*]} " == *" $VORLIX_PID "* ]] || fail "the instance $VORLIX_PID is none of the launches"
for i in 1 2 3 4 5 6 7 8; do
  pid=${launches[i - 1]}
  [[ "$pid" != "$VORLIX_PID" ]] || continue
  deadline=$((SECONDS + 30))
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "launch $i still runs beside the instance $VORLIX_PID"
    sleep 0.1
  done
  status=0
  wait "$pid" || status=$?
  ((status == 0)) || fail "launch $i beside the instance ended with status $status: $(cat "$HOME/at-once-$i.err")"
  message=$(cat "$HOME/at-once-$i.err")
  [[ "$message" == "VORLIX is already running (pid $VORLIX_PID)." ]] || fail "launch $i said: $message"
done
kill -0 "$VORLIX_PID" || fail "the instance ended"

# Each folder is the working folder of a tab's shell.
opened() {
  local pid folders=()
  for pid in $(control '{"cmd":"state"}' --get /state | jq -r '.windows[].tabs[].panes[].runtime.shellPid // empty'); do
    folders+=("$(readlink "/proc/$pid/cwd")")
  done
  for i in 1 2 3 4 5 6 7 8; do
    [[ " ${folders[*]} " == *" $HOME/at-once-$i "* ]] || return 1
  done
}
deadline=$((SECONDS + 30))
until opened; do
  ((SECONDS < deadline)) || fail "not every folder opened: $(control '{"cmd":"state"}' --get /state/windows | jq -c '[.[].tabs[].panes[].runtime.shellPid]')"
  sleep 0.2
done
stop_vorlix
