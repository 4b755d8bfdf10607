# The application's own notifications against a fake notification server
# on the session bus: quiet hours hold a post back, switching them off
# sends it with the job-finished buttons, "Open in new window" on it opens
# a window, a post is sent only while the application is not active, and
# quitting closes what is still shown. NOTIFICATIONS_SHOT, when set, names
# a file for a grab of the two windows at the end.
source "$(dirname "$0")/lib.sh"

source "$(dirname "$0")/fake-notifications.bash"
start_fake_notifications notification-center

start_vorlix
trap 'kill "$server_pid" ${other_pid:-} 2>/dev/null || true; [[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
wait_state /windows/0/tabs/0/panes/0/focused true
wait_state /notifications/serverAvailable true
surface=$(control '{"cmd":"state"}' --get /state/windows/0/tabs/0/panes/0/id)

notify_count() { jq -s '[.[] | select(.method == "Notify")] | length' "$record"; }
# The state once the application has a reason to be inactive: another
# window holds the focus.
xterm -e sleep 1000 &
other_pid=$!
other=$(xdotool search --sync --onlyvisible --class xterm | head -n 1)
xdotool windowfocus --sync "$other"
wait_state /notifications/applicationActive false

control '{"cmd":"set-quiet-hours","startMinutes":0,"endMinutes":0,"enabled":true}' >/dev/null
post=$(jq -cn --arg surface "$surface" '{cmd: "post-notification", title: "Build finished",
  body: "make exited with 0", category: "VORLIX.jobFinished", kind: "jobFinished", surfaceId: $surface,
  extra: {"vorlix.openCwd": "/tmp"}}')
control "$post" >/dev/null
wait_state /notifications/mutedSinceLaunch 1
wait_state /notifications/queued 1
sleep 0.5
(($(notify_count) == 0)) || fail "a held notification reached the server: $(cat "$record")"

control '{"cmd":"set-quiet-hours","enabled":false}' >/dev/null
wait_state /notifications/queued 0
wait_for "no Notify after quiet hours ended" test "$(notify_count)" -eq 1
sent=$(jq -c 'select(.method == "Notify")' "$record")
[[ $(jq -r .summary <<<"$sent") == "Build finished" ]] || fail "the server got $sent"
[[ $(jq -r .body <<<"$sent") == "make exited with 0" ]] || fail "the server got $sent"
[[ $(jq -c .actions <<<"$sent") == '["default","","VORLIX.showTab","Show","VORLIX.openInNewWindow","Open in new window"]' ]] ||
  fail "the notification's buttons are $sent"
[[ $(jq -r '.hints["desktop-entry"]' <<<"$sent") == vorlix ]] || fail "the notification's hints are $sent"
wait_state /notifications/delivered/0/title "Build finished"

printf 'invoke %s VORLIX.openInNewWindow\n' "$(jq -r .id <<<"$sent")" >&3
wait_for "no second window opened" test "$(control '{"cmd":"state"}' --get /state/windows | jq length)" -eq 2

# Active: a bypassing post would not show over the application, and is not
# sent; inactive again, it is.
focus_window
wait_state /notifications/applicationActive true
control '{"cmd":"post-notification","title":"While active","category":"VORLIX.generic","bypassQuietHours":true}' >/dev/null
sleep 0.5
(($(notify_count) == 1)) || fail "a notification was sent over the active application: $(cat "$record")"
xdotool windowfocus --sync "$other"
wait_state /notifications/applicationActive false
control '{"cmd":"post-notification","title":"While away","category":"VORLIX.generic","bypassQuietHours":true}' >/dev/null
wait_for "no Notify while the application is inactive" test "$(notify_count)" -eq 2
[[ $(jq -r 'select(.method == "Notify") | .summary' "$record" | tail -n 1) == "While away" ]] ||
  fail "the server got $(cat "$record")"
wait_state /notifications/delivered/1/title "While away"
[[ -z "${NOTIFICATIONS_SHOT:-}" ]] || { focus_window && grab_settled "$NOTIFICATIONS_SHOT"; }

# The application's own end, which the control's quit skips.
kill -TERM "$VORLIX_PID"
wait_for "the application still runs after SIGTERM" eval '! kill -0 "$VORLIX_PID" 2>/dev/null'
status=0
wait "$VORLIX_PID" || status=$?
VORLIX_PID=
((status == 0)) || fail "the application ended with status $status"
closed=$(jq -s -c '[.[] | select(.method == "CloseNotification") | .id] | sort' "$record")
shown=$(jq -s -c '[.[] | select(.method == "Notify") | .id] | sort' "$record")
[[ "$closed" == "$shown" ]] || fail "quitting closed $closed of $shown"
