# A restored pane shows its saved output again without acting on it: the
# saved scrollback of the window's pane holds a device-attributes and a
# cursor-position query, a clipboard write, a desktop notification and a
# bell. At the next launch the pane shows the saved rows, its new shell has
# read nothing (a command typed then runs as typed), the clipboard still
# holds what it held, and the notification server was asked for nothing.
# SHOT, when set, names a file for a grab of the restored window.
source "$(dirname "$0")/lib.sh"

: "${FAKE_NOTIFICATIONS:=$e2e_root/build/tests/tools/vorlix-fake-notifications}"
work=$XDG_RUNTIME_DIR/replay
mkdir -p "$work"
record=$work/calls.jsonl
touch "$record"
mkfifo "$work/server-input"
"$FAKE_NOTIFICATIONS" "$record" <"$work/server-input" >"$work/server-output" &
server_pid=$!
exec 3>"$work/server-input"
deadline=$((SECONDS + 10))
until grep -qx ready "$work/server-output" 2>/dev/null; do
  ((SECONDS < deadline)) || fail "the fake notification server did not start"
  sleep 0.1
done

state() { control '{"cmd":"state"}' --get "/state$1"; }

start_vorlix
trap 'kill "$server_pid" ${clipboard_pid:-} 2>/dev/null || true; [[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
pane_id=$(state /windows/0/tabs/0/panes/0/id)
stop_vorlix

# What the pane printed before the quit, as a program that asked and
# notified would have left it.
printf '%s\r\n' 'replayed-row' >"$XDG_DATA_HOME/vorlix/scrollback/$pane_id.vt"
printf '\033[c\033[6n\033]52;c;%s\007\033]9;replayed-notice\007\007' "$(printf replayed-clip | base64)" \
  >>"$XDG_DATA_HOME/vorlix/scrollback/$pane_id.vt"
printf 'kept-before-launch' | xclip -i -selection clipboard -loops 0 &
clipboard_pid=$!

start_vorlix
wait_state /windows/0/tabs/0/panes/0/id "$pane_id"
wait_row replayed-row
wait_prompt
# Whatever the terminal answered would lead the line the shell reads next.
type_line 'echo typed-$((6 * 7))'
wait_row typed-42
text=$(control '{"cmd":"text"}' --get /text)
! grep -q 'not found' <<<"$text" || fail "the shell read more than was typed:"$'\n'"$text"
[[ "$(xclip -o -selection clipboard)" == kept-before-launch ]] ||
  fail "the clipboard holds '$(xclip -o -selection clipboard)'"
sleep 1
! grep -q Notify "$record" || fail "the replay posted a notice:"$'\n'"$(cat "$record")"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
stop_vorlix
echo "ok"
