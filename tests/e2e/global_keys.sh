# A global keybinding works while another X client has the keyboard: with
# a second client holding the input focus, ctrl+alt+shift+n opens a second
# window. A third client holds ctrl+alt+shift+m, bound globally too, from
# before the start: that key waits for its next check while the other one
# works all the same. SHOT=path writes a PNG of the active window.
source "$(dirname "$0")/lib.sh"

: "${X11_HOLD_KEY:=$e2e_root/build/tests/tools/x11-hold-key}"
window_count() { control '{"cmd":"state"}' --get /state/windows | jq length; }

cat >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel" <<'CONFIG'
command = /bin/sh
cursor-style-blink = false
keybind = global:ctrl+alt+shift+n=new_window
keybind = global:ctrl+alt+shift+m=new_window
CONFIG

# The third client: the "us" keymap of Xvfb has m on keycode 58.
mkfifo "$HOME/hold"
"$X11_HOLD_KEY" 58 ctrl+alt+shift <"$HOME/hold" >"$HOME/hold.out" &
exec 3>"$HOME/hold"
wait_for "the third client holds no grab" grep -qx held "$HOME/hold.out"

export VORLIX_LOG=stderr
start_vorlix 2>"$HOME/stderr"
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
# The tap is armed two seconds after the launch's configuration.
wait_for "no retry of the held key in the log" \
  grep -qF 'debug (GlobalEventTap): global event tap not up yet; next check in 2.000000s' "$HOME/stderr"

# The second client takes the input focus.
xmessage -geometry 300x100+700+500 'another program' &
other_pid=$!
trap 'kill "$other_pid" 2>/dev/null || true; [[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
other=$(xdotool search --sync --onlyvisible --class Xmessage | head -n 1)
xdotool windowfocus --sync "$other"
[[ "$(xdotool getwindowfocus)" == "$other" ]] || fail "the second client has no focus"
# Keys are taken from the grab only once the application knows it is
# inactive, which it learns a moment after the focus moves.
wait_state /notifications/applicationActive false
[[ "$(window_count)" == 1 ]] || fail "$(window_count) windows before the key"

xdotool key ctrl+alt+shift+n
wait_state /windows/1/visible true
[[ "$(window_count)" == 2 ]] || fail "$(window_count) windows after the key"
grep -qF 'info (GlobalEventTap): global key event handled event=keycode=57 modifiers=shift+alt+ctrl' "$HOME/stderr" ||
  fail "no handled key in the log:"$'\n'"$(grep GlobalEventTap "$HOME/stderr")"

if [[ -n "${SHOT:-}" ]]; then
  focus_window
  grab_settled "$SHOT"
fi
exec 3>&-
kill "$other_pid" 2>/dev/null || true
stop_vorlix
