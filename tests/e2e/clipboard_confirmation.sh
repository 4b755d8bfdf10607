# A program's OSC 52 write, with "clipboard-write = ask", is asked in a sheet
# titled "Authorize Clipboard Access" that shows the text to write: Escape
# denies it and the clipboard keeps what it held, Return allows it. SHOT,
# when set, names a file for a grab of the sheet.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
printf 'clipboard-write = ask\n' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
printf 'before' | xclip -i -selection clipboard

write_hello() {
  focus_window
  xdotool type --delay 30 "printf '\\033]52;c;aGVsbG8gd29ybGQ=\\a'"
  xdotool key Return
  wait_state /windows/0/tabs/0/alert/title 'Authorize Clipboard Access'
}
answer() {
  local sheet
  sheet=$(xdotool search --sync --onlyvisible --class vorlix | tail -n 1)
  sheet_pause
  xdotool windowfocus --sync "$sheet" key "$1"
  wait_state /windows/0/tabs/0/alert null
}

write_hello
[[ $(state /windows/0/tabs/0/alert/informative) == 'hello world' ]] ||
  fail "the sheet shows $(state /windows/0/tabs/0/alert)"
[[ $(state /windows/0/tabs/0/alert | jq -c .buttons) == '["Deny","Allow"]' ]] || fail "the sheet's buttons are wrong"
[[ -z "${SHOT:-}" ]] || grab "$SHOT"
answer Escape
sleep 0.5
[[ $(xclip -o -selection clipboard) == before ]] || fail "a denied write reached the clipboard"

write_hello
answer Return
wait_for "the allowed write is not on the clipboard" eval '[[ $(xclip -o -selection clipboard) == "hello world" ]]'
stop_vorlix
