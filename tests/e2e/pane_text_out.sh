# Pane text out to files. A Ctrl-click on the cell of a file reference a
# pane prints ("see src/main.c:42:7 here", the file in the pane's folder)
# runs the user's EDITOR, a recording script named code through a symbolic
# link, with the words --goto and the file's path, line and column; a plain
# click runs nothing. "Export Scrollback…" from the pane's context menu
# writes the pane's text to the file typed into its save dialog. SHOT and
# DIAGNOSTICS_SHOT, when set, name files for grabs of the save dialog and of
# the image-protocol diagnostics window.
source "$(dirname "$0")/lib.sh"

folder=$HOME/project
mkdir -p "$folder/src" "$HOME/bin"
printf 'int main(void) { return 0; }\n' >"$folder/src/main.c"
record=$HOME/editor-words
cat >"$HOME/bin/record-editor" <<SCRIPT
#!/bin/sh
for word in "\$@"; do printf '%s\n' "\$word"; done >"$record.partial"
mv "$record.partial" "$record"
SCRIPT
chmod +x "$HOME/bin/record-editor"
ln -s "$HOME/bin/record-editor" "$HOME/bin/code"
unset VISUAL
export EDITOR=$HOME/bin/code

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
# sh reports no folder by itself: the pane is told it as a shell would.
type_line "cd '$folder' && printf '\\033]7;file://%s%s\\007' \"\$(hostname)\" \"\$PWD\""
wait_state /windows/0/tabs/0/panes/0/pwd "$folder"
type_line "clear; printf 'see src/%s:42:7 here\\n' main.c"
wait_row "see src/main.c:42:7 here"
wait_prompt

text=$(control '{"cmd":"text"}' --get /text) || fail "no text"
mapfile -t rows <<<"$text"
for ((row = 0; row < ${#rows[@]}; ++row)); do [[ "${rows[row]}" == "see src/main.c:42:7 here" ]] && break; done
((row < ${#rows[@]})) || fail "no row of the reference in:"$'\n'"$text"
read -r left top <<<"$(json_numbers "$(pane /origin)")"
read -r cell_w cell_h <<<"$(json_numbers "$(pane /cell)")"
# The middle of the cell of the "m" of main.c, column 8.
x=$((left + 8 * cell_w + cell_w / 2))
y=$((top + row * cell_h + cell_h / 2))

xdotool mousemove "$x" "$y" click 1
sleep 1
[[ ! -e "$record" ]] || fail "a plain click ran the editor with $(cat "$record")"

xdotool mousemove "$x" "$y" keydown ctrl click 1 keyup ctrl
wait_for "the editor did not run" test -e "$record"
expected=$(printf '%s\n' --goto "$folder/src/main.c:42:7")
[[ "$(cat "$record")" == "$expected" ]] || fail "the editor got the words:"$'\n'"$(cat "$record")"
wait_state /contextMenu '[]'

# Export Scrollback… from the context menu.
xdotool mousemove "$x" "$y" click 3
choose_context_item "Export Scrollback…"
wait_state /modal/title "Export Scrollback"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT" 0.3
exported=$HOME/exported.txt
sheet_pause
xdotool key ctrl+a
xdotool type --delay 10 "$exported"
xdotool key Return
wait_for "nothing exported" test -s "$exported"
grep -qxF "see src/main.c:42:7 here" "$exported" || fail "the export holds:"$'\n'"$(cat "$exported")"
wait_state /modal null

# The image-protocol diagnostics: Sixel's "Send test" shows its message in
# the pane; the switch turned off is stored, and the configuration gets the
# file that empties the kitty image store.
focus_window
pane_id=$(pane /id)
reply=$(control '{"cmd":"pane-action","action":"showImageProtocolDiagnostics:"}') || fail "no diagnostics action: $reply"
wait_state /imageProtocolDiagnostics/title "Inline Image Protocol Diagnostics"
wait_state /imageProtocolDiagnostics/switch/on true
[[ -z "${DIAGNOSTICS_SHOT:-}" ]] || grab_settled "$DIAGNOSTICS_SHOT" 0.3
diagnostics() { control '{"cmd":"state"}' --get "/state/imageProtocolDiagnostics$1"; }
read -r sx sy <<<"$(json_numbers "$(diagnostics /rows/2/send)")"
xdotool mousemove "$sx" "$sy" click 1
sixel_shown() { control "{\"cmd\":\"text\",\"pane\":\"$pane_id\"}" --get /text | grep -qF "Sixel test sent."; }
wait_for "no Sixel test in the pane" sixel_shown
read -r tx ty <<<"$(json_numbers "$(diagnostics /switch/at)")"
xdotool mousemove "$tx" "$ty" click 1
wait_state /imageProtocolDiagnostics/switch/on false
wait_for "the switch is not stored off" eval \
  '[[ $(jq ".\"vorlix.inlineImagePreview.enabled\"" "$XDG_CONFIG_HOME/vorlix/defaults.json") == false ]]'
wait_for "no configuration without images" grep -qxF "image-storage-limit = 0" \
  "$XDG_RUNTIME_DIR/vorlix/vorlix-inline-images-off.conf"
stop_vorlix
