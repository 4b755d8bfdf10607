# The helpers of the end-to-end scripts, which run-e2e starts under a virtual
# X server with a private session bus and folders of their own. A script
# sources this file, starts the application, drives it through its test
# control socket and xdotool, and stops it; any failed step ends the script
# with its reason.
#
#   start_vorlix [ARGUMENTS]      start it and wait until its socket answers
#   control JSON [OPTIONS]        one request (vorlix-control's options)
#   wait_state POINTER VALUE [S]  wait until the state at POINTER (within
#                                 "state", as /windows/0/visible) is VALUE
#   focus_window                  give its window the X input focus
#   grab FILE                     write a PNG of the active window
#   stop_vorlix                   quit it; it must end with status 0
#
# VORLIX and VORLIX_CONTROL name the programs, by default the build tree's.

set -euo pipefail

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
: "${VORLIX:=$e2e_root/build/bin/vorlix}"
: "${VORLIX_CONTROL:=$e2e_root/build/tests/tools/vorlix-control}"
VORLIX_SOCKET=$XDG_RUNTIME_DIR/vorlix-control.sock
VORLIX_PID=

fail() {
  echo "e2e: $*" >&2
  exit 1
}

start_vorlix() {
  VORLIX_TEST_CONTROL=$VORLIX_SOCKET "$VORLIX" "$@" &
  VORLIX_PID=$!
  trap '[[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
  control '{"cmd":"ping"}' --wait 60 >/dev/null || fail "the application does not answer at $VORLIX_SOCKET"
}

control() {
  "$VORLIX_CONTROL" "$VORLIX_SOCKET" "$@"
}

wait_state() {
  local pointer=$1 value=$2 seconds=${3:-10} got=
  local deadline=$((SECONDS + seconds))
  until got=$(control '{"cmd":"state"}' --get "/state$pointer" 2>/dev/null) && [[ "$got" == "$value" ]]; do
    ((SECONDS < deadline)) || fail "the state at $pointer is '$got', not '$value', after ${seconds}s"
    sleep 0.1
  done
}

focus_window() {
  local window
  window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
  xdotool windowfocus --sync "$window"
}

grab() {
  local path
  path=$(realpath -m "$1")
  path=${path//\\/\\\\}
  control "{\"cmd\":\"grab\",\"path\":\"${path//\"/\\\"}\"}" >/dev/null || fail "cannot grab the window into $1"
}

stop_vorlix() {
  control '{"cmd":"quit"}' >/dev/null || fail "the application refuses to quit"
  local status=0
  wait "$VORLIX_PID" || status=$?
  VORLIX_PID=
  ((status == 0)) || fail "the application ended with status $status"
  [[ ! -e "$VORLIX_SOCKET" ]] || fail "the socket $VORLIX_SOCKET is left behind"
}
