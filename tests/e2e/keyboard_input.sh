# Keys typed on the X server reach the pane as a terminal has them: in a
# pane running `cat -v` raw, letters with and without shift, control
# chords, alt as escape, function and cursor keys and a character the
# keymap lacks (xdotool maps it to a spare key) each show as cat writes
# them; after the server's layout becomes "de", the key typing z there
# shows z. KEYS_SHOT, when set, names a file for a grab of the window.
source "$(dirname "$0")/lib.sh"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
# The > shows that the terminal is raw: no key typed after it is echoed.
xdotool type --delay 30 "stty raw -echo; printf '>'; cat -v"
xdotool key Return
wait_row '>'

# Each row's keys, then what cat shows for them; a bar ends each row.
rows=(
  'a space shift+a' 'a A'
  'ctrl+a space ctrl+slash' '^A ^_'
  'alt+b' '^[b'
  'F1 space Up' '^[OP ^[[A'
)
shown='>'
for ((i = 0; i < ${#rows[@]}; i += 2)); do
  # shellcheck disable=SC2086
  xdotool key --delay 30 ${rows[i]} bar
  shown+="${rows[i + 1]}|"
  wait_row "$shown"
done
# xdotool puts the key's old symbols back after the delay: the keymap the
# window then reads must still have é.
xdotool type --delay 1500 'é'
xdotool key bar
shown+='M-CM-)|'
wait_row "$shown"

setxkbmap de
# The key the "us" layout has as y.
xdotool key z bar
shown+='z|'
wait_row "$shown"

for _ in 1 2 3 4; do
  control '{"cmd":"wait-frame"}' >/dev/null || fail "no frame after the keys"
done
[[ -z "${KEYS_SHOT:-}" ]] || grab "$KEYS_SHOT"
stop_vorlix
