# The terminal inspector under a pane, toggled by a keybinding: the pane's
# "inspector" is "shown", the lower part of the pane holds the inspector's
# windows drawn over its clear colour (40, 44, 52), keys typed then reach
# the inspector and not the shell, and the binding again hides it and gives
# the shell the keys back; the application quits cleanly with it open.
# Under Qt offscreen, where there is no OpenGL, the same toggle says
# "unavailable" and the application keeps running. SHOT, when set, names a
# file for a grab of the pane with its inspector.
source "$(dirname "$0")/lib.sh"

printf 'keybind = ctrl+shift+i=inspector:toggle\n' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
panes=/windows/0/tabs/0/panes/0
# The pane's state at POINTER, whether or not it has the focus.
first_pane() { control '{"cmd":"state"}' --get "/state$panes$1"; }

start_vorlix
wait_state $panes/focused true
wait_prompt
focus_window
read -r x y w full_h <<<"$(json_numbers "$(pane /rect)")"
xdotool key ctrl+shift+i
wait_state $panes/inspector shown
wait_for "the terminal keeps the whole pane" test "$(first_pane /rect/3)" -lt "$full_h"
read -r _ _ _ top_h <<<"$(json_numbers "$(first_pane /rect)")"

# Frames come at 30 a second; a few of them lay the inspector's windows out.
sleep 1
shot=$HOME/inspector.png
grab_settled "$shot"
[[ -z "${SHOT:-}" ]] || cp "$shot" "$SHOT"
# The inspector's part of the pane, below the divider, 4 px inside. Its
# windows fill it, their background Dear ImGui's dark grey (6 %) at 94 %
# over the clear colour: each channel within 1 of 0.06 × 0.94 × 255 plus 6 %
# of the clear colour's (over black it would be 2.4 darker).
below=$((y + top_h + 4))
read -r _ colours common <<<"$("$PNG_REGION" "$shot" $((x + 4)) "$below" $((w - 8)) $((y + full_h - below - 4)))"
((colours > 2)) || fail "the inspector's part holds $colours colours: no windows drawn"
clear=(40 44 52)
for c in 0 1 2; do
  got=$((16#${common:$((1 + 2 * c)):2}))
  awk -v got="$got" -v clear="${clear[c]}" 'BEGIN { e = 0.06 * 0.94 * 255 + 0.06 * clear; exit !(got >= e - 1 && got <= e + 1) }' ||
    fail "the inspector's part is mostly $common, not its windows' background over the clear colour (40, 44, 52)"
done

xdotool type --delay 50 zzz
sleep 0.5

xdotool key ctrl+shift+i
wait_state $panes/inspector hidden
wait_state $panes/focused true
wait_for "the terminal does not fill the pane again" test "$(first_pane /rect/3)" = "$full_h"
xdotool type --delay 50 'echo back'
xdotool key Return
wait_row back
# The keys typed into the inspector would stand before the command.
text=$(control '{"cmd":"text"}' --get /text) || fail "no text"
grep -qE '^[$#] echo back$' <<<"$text" || fail "the shell's command row is not 'echo back' alone:"$'\n'"$text"
# Quitting with the inspector open ends cleanly.
xdotool key ctrl+shift+i
wait_state $panes/inspector shown
sleep 0.5
stop_vorlix

QT_QPA_PLATFORM=offscreen start_vorlix
wait_state $panes/focused true
control '{"cmd":"perform","action":"toggleTerminalInspector:"}' >/dev/null || fail "the inspector's action fails"
wait_state $panes/inspector unavailable
control '{"cmd":"ping"}' >/dev/null || fail "the application stopped answering"
control '{"cmd":"perform","action":"toggleTerminalInspector:"}' >/dev/null || fail "the inspector's action fails"
wait_state $panes/inspector hidden
stop_vorlix
