# The terminal inspector under a pane, toggled by a keybinding: the pane's
# "inspector" is "shown", the lower part of the pane holds the inspector's
# clear colour (40, 44, 52) with the inspector's windows drawn over it, keys
# typed then reach the inspector and not the shell, and the binding again
# hides it and gives the shell the keys back. Under Qt offscreen, where
# there is no OpenGL, the same toggle says "unavailable" and the
# application keeps running. SHOT, when set, names a file for a grab of the
# pane with its inspector.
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
# The inspector's part of the pane, below the divider, 4 px inside.
below=$((y + top_h + 4))
read -r _ colours common <<<"$("$PNG_REGION" "$shot" $((x + 4)) "$below" $((w - 8)) $((y + full_h - below - 4)))"
[[ $common == '#282c34ff' ]] || fail "the inspector's part is mostly $common, not the clear colour"
((colours > 2)) || fail "the inspector's part holds $colours colours: no windows drawn over the clear colour"

xdotool type --delay 50 zzz
sleep 0.5
control '{"cmd":"text"}' --get /text | grep -q zzz && fail "keys typed into the inspector reached the shell"

xdotool key ctrl+shift+i
wait_state $panes/inspector hidden
wait_state $panes/focused true
wait_for "the terminal does not fill the pane again" test "$(first_pane /rect/3)" = "$full_h"
xdotool type --delay 50 'echo back'
xdotool key Return
wait_row back
stop_vorlix

QT_QPA_PLATFORM=offscreen start_vorlix
wait_state $panes/focused true
control '{"cmd":"perform","action":"toggleTerminalInspector:"}' >/dev/null || fail "the inspector's action fails"
wait_state $panes/inspector unavailable
control '{"cmd":"ping"}' >/dev/null || fail "the application stopped answering"
control '{"cmd":"perform","action":"toggleTerminalInspector:"}' >/dev/null || fail "the inspector's action fails"
wait_state $panes/inspector hidden
stop_vorlix
