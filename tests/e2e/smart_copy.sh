# "Copy Smart Token" from the pane's context menu copies the path the last
# lines show, with its line and column and without the full stop after it,
# and confirms it over the pane for a moment. SHOT, when set, names a file
# for a grab of the window with the confirmation up.
source "$(dirname "$0")/lib.sh"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
window=$(xdotool search --onlyvisible --class vorlix | head -n 1)
printf 'before' | xclip -i -selection clipboard

type_line "printf 'see src/%s:12:5.\\n' app.c"
wait_row "see src/app.c:12:5."
wait_prompt
read -r left top width height <<<"$(json_numbers "$(pane /rect)")"
xdotool mousemove --window "$window" $((left + width / 2)) $((top + height / 2)) click 3
choose_context_item "Copy Smart Token"
wait_for "no copy feedback" eval '[[ $(pane /hud) == "Copied filePath: src/app.c:12:5" ]]'
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT" 0.2
[[ $(xclip -o -selection clipboard) == "src/app.c:12:5" ]] || fail "the clipboard holds $(xclip -o -selection clipboard)"
wait_for "the copy feedback stays" eval '[[ $(pane /hud) == null ]]'
stop_vorlix
