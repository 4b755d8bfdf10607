# The session is saved to the data folder's restoration.json when the
# application quits: a window of two tabs, the second moved to /tmp, is
# written as one window of two tabs, each under the terminal restoration's
# identifier with its state's version, and the file is the user's alone.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
reply=$(control '{"cmd":"perform","action":"newWindowForTab:"}') || fail "the new-tab action fails: $reply"
wait_state /windows/0/tabs/1/panes/0/focused true
wait_prompt
type_line "cd /tmp; printf '\\033]7;file://localhost/tmp\\007'"
stop_vorlix

file=$(find "$XDG_DATA_HOME" -name restoration.json | head -n 1)
[[ -n "$file" ]] || fail "no restoration.json under $XDG_DATA_HOME after the quit"
[[ "$(stat -c %a "$file")" == 600 ]] || fail "restoration.json has mode $(stat -c %a "$file")"
summary=$(python3 -c '
import json, sys
saved = json.load(open(sys.argv[1]))
tabs = [t["identifier"] + ":" + str(t["coder"].get("version")) for w in saved["windows"] for t in w["tabs"]]
print(" ".join(tabs), len(saved["windows"]))
' "$file")
[[ "$summary" == "TerminalWindowRestoration:9 TerminalWindowRestoration:9 1" ]] || fail "restoration.json holds $summary"
echo "ok"
