# Menu items that reach what they name, in the real window. View › Enter
# Full Screen is enabled and takes the window full screen, and out again;
# View › New tmux Pane is enabled with tmux on PATH and opens a pane below
# running tmux; Edit › Secure Keyboard Entry, which Linux cannot give, is
# disabled, refuses to be chosen and says why in its tooltip. SHOT, when
# set, names a file for a grab of the screen with the Edit menu open and
# that tooltip showing.
source "$(dirname "$0")/lib.sh"

printf '%s\n' 'window-save-state = never' 'cursor-style-blink = false' 'confirm-close-surface = false' \
  >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
# The tmux server of the test, not the user's.
export TMUX_TMPDIR=$XDG_RUNTIME_DIR
tmux_path=$(command -v tmux) || fail "no tmux on PATH"

state() { control '{"cmd":"state"}' --get "/state$1"; }
item() { state /menus | jq -c --arg menu "$1" --arg t "$2" ".[] | select(.title == \$menu) | .items[] | select(.title? == \$t) | $3"; }
expect_item() {
  local got
  got=$(item "$1" "$2" "$3")
  [[ "$got" == "$4" ]] || fail "$1 › $2 reads $got, not $4"
}
panes() { state /windows/0/tabs/0/panes | jq length; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

secure_tip="Secure keyboard entry is not available on Linux: the desktop has no such switch."
expect_item Edit "Secure Keyboard Entry" '{enabled, toolTip}' "$(jq -cn --arg tip "$secure_tip" '{enabled: false, toolTip: $tip}')"
reply=$(control '{"cmd":"menu","path":["Edit","Secure Keyboard Entry"]}' || true)
[[ "$reply" == '{"ok":false,"error":"disabled"}' ]] || fail "choosing Secure Keyboard Entry answers $reply"

if [[ -n "${SHOT:-}" ]]; then
  # Read before the menu opens: a read-out validates the menus anew.
  edit_items=$(state /menus | jq -c '[.[] | select(.title == "Edit") | .items[] | select(.hidden != true)]')
  index=$(jq 'map(.title // "-") | index("Secure Keyboard Entry")' <<<"$edit_items")
  separators=$(jq ".[0:$index] | map(select(.separator)) | length" <<<"$edit_items")
  window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # Edit is the bar's second menu; the pointer then rests on its item.
  xdotool mousemove --sync $((X + 60)) $((Y + 10)) click 1
  sleep 0.5
  menu_window=$(xdotool search --onlyvisible --class vorlix | grep -vx "$window" | tail -n 1)
  eval "$(xdotool getwindowgeometry --shell "$menu_window")"
  # Fusion's items are 22 px high, its separators 2 px, the first item's
  # middle 10 px below the menu's top.
  xdotool mousemove --sync $((X + 60)) $((Y + 10 + (index - separators) * 22 + separators * 2))
  sleep 1.5
  control "{\"cmd\":\"grab\",\"path\":\"$(realpath -m "$SHOT")\",\"screen\":true}" >/dev/null || fail "cannot grab the screen"
  xdotool key Escape
  focus_window
fi

expect_item View "Enter Full Screen" .enabled true
[[ "$(state /windows/0/fullscreen)" == null ]] || fail "the window starts full screen"
choose_menu_item View "Enter Full Screen"
wait_state /windows/0/fullscreen native
choose_menu_item View "Enter Full Screen"
wait_state /windows/0/fullscreen null

expect_item View "New tmux Pane" .enabled true
choose_menu_item View "New tmux Pane"
wait_for "no pane below the first" test "$(panes)" = 2
wait_state /windows/0/tabs/0/panes/1/focused true
[[ $(state /windows/0/tabs/0/tree/split/direction) == vertical ]] ||
  fail "the tmux pane is not below: $(state /windows/0/tabs/0/tree | jq -c .)"
wait_for "no tmux session of the new pane" "$tmux_path" has-session
# tmux's status line names its one window, a shell.
wait_for "no tmux status line in the new pane" eval \
  'control "{\"cmd\":\"text\"}" --get /text | grep -q "^\[0\] 0:"'
"$tmux_path" kill-server
wait_for "the tmux session stays" eval '! "$tmux_path" has-session 2>/dev/null'
stop_vorlix
