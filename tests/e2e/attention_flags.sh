# A pane's attention flag: raised through the test control on the focused
# pane titled "build" while another window has the focus, it reaches the
# fake notification server on the session bus as one notification "build
# needs you" with the reason as its body, and the pane's "manifest" holds
# the flag. Back in the window, Ctrl+Shift+C (a shortcut) leaves the flag,
# and typing a letter lowers it. SHOT, when set, names a file for a grab of
# the window at the end.
source "$(dirname "$0")/lib.sh"

source "$(dirname "$0")/fake-notifications.bash"
start_fake_notifications attention-flags

panes() { control "$(jq -c '{cmd: "panes"} + .' <<<"$1")" --get /reply; }
manifest() { control '{"cmd":"state"}' --get /state/windows/0/tabs/0/panes/0/manifest; }
flag_reason() { manifest | jq -r '.flag.reason // "none"'; }
typed_x() { control '{"cmd":"text"}' --get /text | grep -qE '^[$#] .*x$'; }
notify_count() { jq -s '[.[] | select(.method == "Notify")] | length' "$record"; }

start_vorlix
trap 'kill "$server_pid" ${other_pid:-} 2>/dev/null || true; [[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
wait_state /windows/0/tabs/0/panes/0/focused true
wait_state /notifications/serverAvailable true
wait_prompt
surface=$(control '{"cmd":"state"}' --get /state/windows/0/tabs/0/panes/0/id)
[[ "$(panes "$(jq -cn --arg p "$surface" '{op: "write", pane: $p, entries: [["title", "build"]]}')" | jq -c .)" == \
  '{"ok":true}' ]] || fail "the pane's title is not written"

# Notices are sent while the application is not in front.
xterm -e sleep 1000 &
other_pid=$!
other=$(xdotool search --sync --onlyvisible --class xterm | head -n 1)
xdotool windowfocus --sync "$other"
wait_state /notifications/applicationActive false

raise=$(jq -cn --arg p "$surface" '{op: "raise", pane: $p, reason: "review the diff", by: "agent"}')
[[ "$(panes "$raise" | jq -c .)" == '{"ok":true}' ]] || fail "the flag is not raised"
wait_for "no Notify for the flag" test "$(notify_count)" -eq 1
sent=$(jq -c 'select(.method == "Notify")' "$record")
[[ $(jq -r .summary <<<"$sent") == "build needs you" ]] || fail "the server got $sent"
[[ $(jq -r .body <<<"$sent") == "review the diff" ]] || fail "the server got $sent"
[[ "$(flag_reason)" == "review the diff" ]] || fail "the pane's manifest is $(manifest)"
# Raised again: recorded, but no second notice.
[[ "$(panes "$raise" | jq -c .)" == '{"ok":true}' ]] || fail "the flag is not raised again"
[[ "$(control '{"cmd":"state"}' --get /state/attention | jq -c '{flagged, suppressed}')" == \
  '{"flagged":1,"suppressed":0}' ]] || fail "the counts are $(control '{"cmd":"state"}' --get /state/attention)"

focus_window
wait_state /notifications/applicationActive true
xdotool key ctrl+shift+c
sleep 0.5
[[ "$(flag_reason)" == "review the diff" ]] || fail "a shortcut lowered the flag: $(manifest)"
xdotool type x
wait_state /attention/flagged 0
[[ "$(flag_reason)" == none ]] || fail "typing did not lower the flag: $(manifest)"
[[ "$(manifest | jq 'has("flag")')" == false ]] || fail "the pane's manifest is $(manifest)"
# The letter went on to the shell.
wait_for "no x at the prompt" typed_x
(($(notify_count) == 1)) || fail "the server got more than one notice: $(cat "$record")"
[[ "$(panes '{"op":"events"}' | jq -c '[.events[] | select(.type | startswith("flag.")) | [.type, .payload.by]]')" == \
  '[["flag.raised","agent"],["flag.raised","agent"],["flag.lowered","operator"]]' ]] ||
  fail "the events are $(panes '{"op":"events"}')"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
stop_vorlix
