# The pane's shell with Qt offscreen, drawn through frames read back into
# images and typed through the test control: its echo shows as text and as
# the command's own glyphs in a grab, and the renderer is logged once.
source "$(dirname "$0")/lib.sh"

export VORLIX_LOG=stderr QT_QPA_PLATFORM=offscreen
start_vorlix 2>"$HOME/stderr"
wait_state /windows/0/tabs/0/panes/0/focused true
[[ $(pane /renderer) == readback ]] || fail "the renderer is $(pane /renderer)"
wait_prompt

type_keys() {
  control "{\"cmd\":\"type\",\"text\":\"$1\"}" >/dev/null || fail "cannot type $1"
}

type_keys 'echo hi\r'
wait_row hi
# Up to three frames drawn before the echo arrived may still be on their way.
for _ in 1 2 3 4; do
  control '{"cmd":"wait-frame"}' >/dev/null || fail "no frame after the echo"
done
grab "$HOME/hi.png"
check_echo_glyphs "$HOME/hi.png"

type_keys 'echo $((40+2))\r'
wait_row 42

lines=$(grep -c 'surface renderer: readback' "$HOME/stderr" || true)
((lines == 1)) || fail "stderr holds the renderer line $lines times:"$'\n'"$(cat "$HOME/stderr")"
stop_vorlix
