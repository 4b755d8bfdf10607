# Desktop notifications and links reach the desktop: a fake notification
# server on the session bus records what it is asked, and an xdg-open on
# PATH records the URL it is handed. A program's notification in an
# unfocused pane and a failed command (between prompt marks) are sent; a
# click on the first brings its pane back into focus; a super+click on a
# link hands the link to xdg-open as its one argument.
source "$(dirname "$0")/lib.sh"

: "${FAKE_NOTIFICATIONS:=$e2e_root/build/tests/tools/vorlix-fake-notifications}"
work=$XDG_RUNTIME_DIR/notifications
mkdir -p "$work/bin"
record=$work/calls.jsonl opened=$work/opened
touch "$record"
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$opened"
SCRIPT
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

mkfifo "$work/server-input"
"$FAKE_NOTIFICATIONS" "$record" <"$work/server-input" >"$work/server-output" &
server_pid=$!
exec 3>"$work/server-input"
deadline=$((SECONDS + 10))
until grep -qx ready "$work/server-output" 2>/dev/null; do
  ((SECONDS < deadline)) || fail "the fake notification server did not start"
  sleep 0.1
done

printf 'notify-on-command-finish = always\nnotify-on-command-finish-after = 0\nnotify-on-command-finish-action = notify\n' \
  >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
start_vorlix
trap 'kill "$server_pid" ${other_pid:-} 2>/dev/null || true; [[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
wait_state /windows/0/floating false

# The first Notify call the jq filter FILTER selects, within 10 s.
wait_notify() {
  local deadline=$((SECONDS + 10)) found=
  until found=$(jq -c "select(.method == \"Notify\") | select($1)" "$record" | head -n 1) && [[ -n "$found" ]]; do
    ((SECONDS < deadline)) || fail "no Notify with $1 after 10s; the server got:"$'\n'"$(cat "$record")"
    sleep 0.1
  done
  printf '%s\n' "$found"
}

# Typed while the pane has the focus, printed once another window took it.
type_line "sleep 2; printf '\\033]9;hello\\007'"
xterm -e sleep 1000 &
other_pid=$!
other=$(xdotool search --sync --onlyvisible --class xterm | head -n 1)
xdotool windowfocus --sync "$other"
wait_state /windows/0/tabs/0/panes/0/focused false
# The pane's title, when it has one, leads the body.
hello=$(wait_notify '.body | split("\n") | last == "hello"')
[[ $(jq -r '.actions | join(",")' <<<"$hello") == "default,,com.tobrennik.nimbrel.userNotification.Show,Show" ]] ||
  fail "the notification's actions are $hello"
[[ $(jq -r '.hints.category' <<<"$hello") == com.tobrennik.nimbrel.userNotification ]] ||
  fail "the notification's category is $hello"

# X grants the focus to a request no older than the last focus change: the
# pointer crossing the window gives the application a newer time.
window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
xdotool mousemove --window "$window" 20 20
printf 'invoke %s default\n' "$(jq -r .id <<<"$hello")" >&3
wait_state /windows/0/tabs/0/panes/0/focused true

type_line "printf '\\033]133;A\\007\\033]133;B\\007\\033]133;C\\007'; sleep 1; false; printf '\\033]133;D;%d\\007' \$?"
failed=$(wait_notify '.summary == "Command Failed"')
[[ $(jq -r .body <<<"$failed") == *$'\nCommand took '*" and exited with code 1." ]] ||
  fail "the finished command's notification is $failed"

type_line "clear; printf '\\033]8;;https://example.org/a?b=1&c=2\\007LINKLINKLINK\\033]8;;\\007\\n'"
wait_row LINKLINKLINK
read -r -a rect <<<"$(json_numbers "$(pane /rect)")"
read -r -a cell <<<"$(json_numbers "$(pane /cell)")"
x=$((rect[0] + cell[0] * 3 + cell[0] / 2)) y=$((rect[1] + cell[1] / 2))
xdotool mousemove --window "$window" "$x" "$y" keydown super mousemove --window "$window" "$((x + 1))" "$y" \
  click 1 keyup super
deadline=$((SECONDS + 10))
until [[ -s "$opened" ]]; do
  ((SECONDS < deadline)) || fail "xdg-open was not run"
  sleep 0.1
done
[[ $(cat "$opened") == $'1\nhttps://example.org/a?b=1&c=2' ]] || fail "xdg-open got: $(cat "$opened")"
stop_vorlix
