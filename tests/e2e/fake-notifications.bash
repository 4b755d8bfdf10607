# Sourced by the scripts that read the desktop notifications, after lib.sh:
#
#   start_fake_notifications NAME   start the fake notification server on
#                                   the session bus, recording every call
#                                   in $record (JSON lines) under the folder
#                                   NAME of the runtime folder; its process
#                                   is $server_pid and file descriptor 3
#                                   writes to its standard input

: "${FAKE_NOTIFICATIONS:=$e2e_root/build/tests/tools/vorlix-fake-notifications}"

start_fake_notifications() {
  work=$XDG_RUNTIME_DIR/$1
  mkdir -p "$work"
  record=$work/calls.jsonl
  touch "$record"
  mkfifo "$work/server-input"
  "$FAKE_NOTIFICATIONS" "$record" <"$work/server-input" >"$work/server-output" &
  server_pid=$!
  exec 3>"$work/server-input"
  wait_for "the fake notification server did not start" grep -qx ready "$work/server-output"
}
