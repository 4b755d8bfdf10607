# The terminal window is a frame of one tab run by its controller: the
# state shows one window, one tab and its one pane focused, with the
# default titlebar style's name, and the pane runs the shell; the
# controller performs its actions by selector, and no others, and a shown
# floating pane goes with its window. With
# "maximize" the frame covers the screen's available geometry; with
# "window-decoration = none" it has no decorations; with the hidden titlebar
# style it has that style's name and looks as it does without it.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
# Each launch starts afresh, not with the windows the last one left.
printf 'window-save-state = never\n' >>"$config"
base_config=$(<"$config")
# The cursor stays drawn, so that two grabs compare.
configure() { printf '%s\n' "$base_config" "cursor-style-blink = false" "$@" >"$config"; }
state() { control '{"cmd":"state"}' --get "/state$1"; }
absent() { ! control '{"cmd":"state"}' --get "/state$1" >/dev/null 2>&1; }
expect_state() {
  local got
  got=$(state "$1") || fail "no state at $1"
  [[ "$got" == "$2" ]] || fail "the state at $1 is '$got', not '$2'"
}

# Starts it with the configuration's extra lines and waits for its prompt,
# at the default size: windows remember the last one's frame, the maximized
# one's too.
start_with() {
  configure "$@"
  find "$XDG_CONFIG_HOME" -name defaults.json -delete
  start_vorlix
  wait_state /windows/0/tabs/0/panes/0/focused true
  wait_prompt
}

start_with
absent /windows/1 || fail "there is more than one window"
absent /windows/0/tabs/1 || fail "the window has more than one tab"
absent /windows/0/tabs/0/panes/1 || fail "the tab has more than one pane"
expect_state /windows/0/tabs/0/style TerminalTransparentTitlebar
expect_state /windows/0/decorated true
expect_state /windows/0/selectedTab "$(state /windows/0/tabs/0/id)"
expect_state /windows/0/tabs/0/selected true
expect_state /windows/0/tabs/0/restorable true
expect_state /windows/0/tabs/0/focusedPane "$(state /windows/0/tabs/0/panes/0/id)"
expect_state /focus/pane "$(state /windows/0/tabs/0/panes/0/id)"
control '{"cmd":"type","text":"echo one\r"}' >/dev/null || fail "cannot type into the pane"
wait_row one
plain=$HOME/plain.png
grab_settled "$plain" 1.2
reply=$(control '{"cmd":"perform","action":"noSuchAction:"}' || true)
[[ "$reply" == '{"ok":false,"error":"unknown action"}' ]] || fail "an unknown action answers $reply"
tab=$(state /windows/0/tabs/0/id)
reply=$(control "{\"cmd\":\"perform\",\"action\":\"returnToDefaultSize:\",\"tab\":\"$tab\"}") ||
  fail "the tab's controller does not return to its default size: $reply"
[[ "$reply" == '{"ok":true}' ]] || fail "returning to the default size answers $reply"
# The floating pane shown goes with its window when the application quits.
reply=$(control '{"cmd":"perform","action":"toggleFloatingPane:"}') || fail "the floating pane does not toggle: $reply"
[[ "$reply" == '{"ok":true}' ]] || fail "toggling the floating pane answers $reply"
grab "$HOME/floating.png"
stop_vorlix

start_with "maximize = true"
read -r screen_width screen_height <<<"$(xdotool getdisplaygeometry)"
wait_state /windows/0/geometry "[0,0,$screen_width,$screen_height]"
stop_vorlix

start_with "window-decoration = none"
expect_state /windows/0/decorated false
expect_state /windows/0/tabs/0/style Terminal
stop_vorlix

start_with "macos-titlebar-style = hidden"
expect_state /windows/0/tabs/0/style TerminalHiddenTitlebar
control '{"cmd":"type","text":"echo one\r"}' >/dev/null || fail "cannot type into the pane"
wait_row one
hidden=$HOME/hidden.png
grab_settled "$hidden" 1.2
stop_vorlix

# The two grabs in an 8 x 8 grid of blocks: the cursor's cell may differ in
# a block or two, nothing else.
read -r width height <<<"$(od -An -tu1 -j16 -N8 "$plain" |
  awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')"
blocks=()
for ((row = 0; row < 8; ++row)); do
  for ((column = 0; column < 8; ++column)); do
    blocks+=($((column * width / 8)) $((row * height / 8)) $((width / 8)) $((height / 8)))
  done
done
plain_blocks=$("$PNG_REGION" "$plain" "${blocks[@]}") || fail "cannot read $plain"
hidden_blocks=$("$PNG_REGION" "$hidden" "${blocks[@]}") || fail "cannot read $hidden (of another size?)"
differing=$(paste -d '\n' <(cut -d' ' -f1 <<<"$plain_blocks") <(cut -d' ' -f1 <<<"$hidden_blocks") |
  paste - - | awk '$1 != $2' | wc -l)
((differing <= 2)) || fail "$differing of 64 blocks differ between the default and the hidden titlebar"
echo "the hidden titlebar's window differs from the default in $differing of 64 blocks"
