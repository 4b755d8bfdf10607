# The pane's shell under X, drawn through the texture Qt's contexts share and
# typed with real X keys: its echo shows as text and as the command's own
# glyphs in a grab, arithmetic, Backspace, Ctrl+C and Ctrl+D work, and the
# renderer is logged once.
source "$(dirname "$0")/lib.sh"

# Left without windows at the end, the application quits as configured.
printf 'command = /bin/sh\nquit-after-last-window-closed = true\n' >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
export VORLIX_LOG=stderr VORLIX_SURFACE_RENDERER=texture
start_vorlix 2>"$HOME/stderr"
wait_state /windows/0/active true
wait_state /windows/0/tabs/0/panes/0/focused true
[[ $(pane /renderer) == texture ]] || fail "the renderer is $(pane /renderer)"
focus_window
wait_prompt

xdotool type --delay 30 'echo hi'
xdotool key Return
wait_row hi
# Up to three frames drawn before the echo arrived may still be on their way.
for _ in 1 2 3 4; do
  control '{"cmd":"wait-frame"}' >/dev/null || fail "no frame after the echo"
done
grab "$HOME/hi.png"
check_echo_glyphs "$HOME/hi.png"

xdotool type --delay 30 'echo $((40+2))'
xdotool key Return
wait_row 42

xdotool type --delay 30 'echo abx'
xdotool key BackSpace
xdotool type --delay 30 'c'
xdotool key Return
wait_row abc
! control '{"cmd":"text"}' --get /text | grep -qx abx || fail "Backspace left abx"

# Without Ctrl+C the shell would not read the next line for 100 seconds.
xdotool type --delay 30 'sleep 100'
xdotool key Return
sleep 0.5
xdotool key ctrl+c
xdotool type --delay 30 'echo after'
xdotool key Return
wait_row after 5

lines=$(grep -c 'surface renderer: shared EGL texture' "$HOME/stderr" || true)
((lines == 1)) || fail "stderr holds the renderer line $lines times:"$'\n'"$(cat "$HOME/stderr")"

# The shell ends, its pane closes, and with it the window; the application,
# left without windows, ends.
xdotool key ctrl+d
deadline=$((SECONDS + 10))
while xdotool search --onlyvisible --class vorlix >/dev/null; do
  ((SECONDS < deadline)) || fail "the window is still open after Ctrl+D"
  sleep 0.1
done
status=0
wait "$VORLIX_PID" || status=$?
VORLIX_PID=
((status == 0)) || fail "the application ended with status $status"
