# The search window typed into: over two tabs whose panes printed
# "alpha-one" and "ALPHA-two", the window opened through the test control
# takes the keyboard focus in its field; "alpha" typed there and Return
# list both lines, whatever their case, with their line numbers; with "Aa"
# on, the same query lists only "alpha-one". TYPING_SHOT, when set, names a
# file for a grab of the window.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
# Quoted apart, the commands themselves never match.
type_line "printf 'al''pha-one\\n'"
wait_row alpha-one
control '{"cmd":"perform","action":"newWindowForTab:"}' >/dev/null || fail "no new tab"
wait_state /windows/0/tabs/1/panes/0/focused true
type_line "printf 'AL''PHA-two\\n'"
wait_row ALPHA-two

control '{"cmd":"panes","op":"showCrossTabSearch"}' >/dev/null || fail "the search window does not open"
wait_state /crossTabSearch/windows 1
window=$(xdotool search --sync --onlyvisible --name '^Search All Tabs$' | head -n 1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool type --delay 50 alpha
wait_state /crossTabSearch/query alpha
xdotool key Return
wait_state /crossTabSearch/count 2
wait_state /crossTabSearch/searching false
results=$(state /crossTabSearch/results)
for text in alpha-one ALPHA-two; do
  jq -e --arg text "$text" 'any(.[]; .text == $text and .line == 2)' <<<"$results" >/dev/null ||
    fail "no line $text at line 2 among $results"
done
sleep 0.5
[[ -z "${TYPING_SHOT:-}" ]] || grab "$TYPING_SHOT"

control '{"cmd":"panes","op":"showCrossTabSearch","caseSensitive":true,"search":true}' >/dev/null ||
  fail "cannot search with case"
wait_state /crossTabSearch/caseSensitive true
wait_state /crossTabSearch/count 1
[[ $(state /crossTabSearch/results/0/text) == alpha-one ]] || fail "with case the search lists $(state /crossTabSearch/results)"
stop_vorlix
