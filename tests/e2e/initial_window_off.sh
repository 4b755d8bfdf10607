# With "initial-window = false" the launch opens no window, and the
# application keeps running and answering its control socket; the launch
# went through every phase and names what this build leaves out, and the
# instance lock is held.
source "$(dirname "$0")/lib.sh"

printf 'initial-window = false\n' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
start_vorlix
wait_state /launch/deferredDone true
wait_state /launch/activated true
wait_state /launch/finished true
wait_state /launch/safeMode false
wait_state /instance/lockBound true
sleep 1
control '{"cmd":"ping"}' >/dev/null || fail "the application stopped answering"
windows=$(control '{"cmd":"state"}' --get /state/windows)
[[ "$windows" == "[]" ]] || fail "windows opened: $windows"
! xdotool search --onlyvisible --class vorlix >/dev/null || fail "X shows a window of class vorlix"

left_out=$(control '{"cmd":"state"}' --get /state/launch/notInBuild)
grep -qF '"updater"' <<<"$left_out" || fail "the updater is not named as left out: $left_out"
for bound in '"SIGUSR2 reload"' '"MCP server bridge"' '"observers"'; do
  ! grep -qF "$bound" <<<"$left_out" || fail "$bound is named as left out: $left_out"
done
stop_vorlix
