# The search over all tabs, started through the test control: over three
# tabs of which the first and the third printed a needle, a search lists
# the needle's lines of both and none of the second; an unclosed bracket as
# an expression gives the error and no results; asking twice leaves one
# search window. SEARCH_SHOT, when set, names a file for a grab of the
# search window with its results.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
search() { control "{\"cmd\":\"panes\",\"op\":\"showCrossTabSearch\",$1}" >/dev/null || fail "cannot search: $1"; }
new_tab() {
  control '{"cmd":"perform","action":"newWindowForTab:"}' >/dev/null || fail "no new tab"
  wait_state "/windows/0/tabs/$1/panes/0/focused" true
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
# The typed command does not hold the needle; its output does.
type_line "printf 'needle-%d-p%d\\n' 11 11"
wait_row needle-11-p11
new_tab 1
type_line "echo hay"
wait_row hay
new_tab 2
type_line "printf 'needle-%d-p%d\\n' 11 11"
wait_row needle-11-p11

search '"query":"needle-11-p11","search":true'
wait_state /crossTabSearch/searching false
count=$(state /crossTabSearch/count)
((count >= 2)) || fail "the search found $count lines, not the needle of two tabs: $(state /crossTabSearch/results)"
[[ $(state /crossTabSearch/results/0/text) == needle-11-p11 ]] || fail "the first result is $(state /crossTabSearch/results/0)"
[[ $(state /crossTabSearch/error) == null ]] || fail "a plain search gave the error $(state /crossTabSearch/error)"
control '{"cmd":"state"}' --get /state/crossTabSearch/results | grep -q '"hay"' && fail "the second tab's line matched"
sleep 0.5
[[ -z "${SEARCH_SHOT:-}" ]] || grab "$SEARCH_SHOT"

search '"query":"[","regex":true,"search":true'
wait_state /crossTabSearch/searching false
wait_state /crossTabSearch/error 'Invalid regular expression: missing closing bracket at offset 1'
[[ $(state /crossTabSearch/count) == 0 ]] || fail "an invalid expression left $(state /crossTabSearch/count) results"
[[ $(state /crossTabSearch/windows) == 1 ]] || fail "$(state /crossTabSearch/windows) search windows are open after two requests"
stop_vorlix
