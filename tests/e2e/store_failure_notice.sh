# A defaults.json cut short is kept aside and the user is told, once, in a
# note on the window naming the copy; the failure also reaches the log. The
# next launch, over the fresh file, tells nothing. NOTICE_SHOT, when set,
# names a file for a grab of the note.
source "$(dirname "$0")/lib.sh"

export VORLIX_LOG=stderr
mkdir -p "$XDG_CONFIG_HOME/vorlix"
truncated='{"vorlix.sidebar.currentProjectId": "00000000-00'
printf '%s' "$truncated" >"$XDG_CONFIG_HOME/vorlix/defaults.json"
modal() { control '{"cmd":"state"}' --get "/state/modal$1"; }

start_vorlix 2>"$HOME/stderr"
wait_state /windows/0/visible true
focus_window
message="VORLIX could not read its stored defaults.json."
wait_for "no note '$message': $(modal '' 2>&1)" eval '[[ "$(modal /message 2>/dev/null)" == "$message" ]]'
informative=$(modal /informative)
copy=$(sed -n 's/^What it held is kept in \(.*\); VORLIX goes on without it\.$/\1/p' <<<"$informative")
[[ "$copy" == "$XDG_CONFIG_HOME/vorlix/defaults.json.corrupt-"* ]] || fail "the note says: $informative"
[[ "$(cat "$copy")" == "$truncated" ]] || fail "the copy $copy holds $(cat "$copy")"
[[ "$(modal /buttons)" == '["OK"]' ]] || fail "the note offers $(modal /buttons)"
grep -qxF "error (StoreFailure): defaults.json kept aside: $copy" "$HOME/stderr" ||
  fail "no store failure line in:"$'\n'"$(cat "$HOME/stderr")"
# The note is a window of its own over the terminal window.
[[ -z "${NOTICE_SHOT:-}" ]] || { sleep 1 && control "{\"cmd\":\"grab\",\"screen\":true,\"path\":\"$NOTICE_SHOT\"}" >/dev/null; }
stop_vorlix
[[ $(grep -c "StoreFailure" "$HOME/stderr") == 1 ]] || fail "more than one report: $(grep StoreFailure "$HOME/stderr")"

start_vorlix 2>"$HOME/stderr.again"
wait_state /windows/0/visible true
focus_window
sleep 2
[[ "$(modal '')" == null ]] || fail "the next launch shows $(modal '')"
stop_vorlix
! grep -q "StoreFailure" "$HOME/stderr.again" || fail "the next launch reports $(grep StoreFailure "$HOME/stderr.again")"
