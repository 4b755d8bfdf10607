# The terminal window's menu bar drives the application: File › New Tab
# gives the window a second tab and File › New Window a second window;
# Edit's undo item, titled after that step, closes the new window again;
# Window › Float on Top is checked once chosen; Help lists its items in
# order, the feedback reporter's last and disabled. A path to no item and a
# disabled item are refused.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
refused() {
  local error=$1 reply
  shift
  reply=$(control "{\"cmd\":\"menu\",\"path\":$(jq -cn '$ARGS.positional' --args "$@")}" || true)
  [[ "$reply" == "{\"ok\":false,\"error\":\"$error\"}" ]] || fail "choosing $* answers $reply, not $error"
}
# The items of a menu of the bar, as jq's filter reads them.
items() { state /menus | jq -c --arg menu "$1" ".[] | select(.title == \$menu) | .items[] | $2"; }
count() { state "$1" | jq length; }
wait_count() {
  local deadline=$((SECONDS + 10))
  until [[ "$(count "$1")" == "$2" ]]; do
    ((SECONDS < deadline)) || fail "$1 has $(count "$1") entries, not $2"
    sleep 0.1
  done
}

# /bin/sh reports no prompt: its panes would ask before the undo closes them.
config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' "$(<"$config")" "confirm-close-surface = false" >"$config"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt

titles=$(state /menus | jq -c '[.[].title]')
[[ "$titles" == '["File","Edit","View","Worktree","Window","Help"]' ]] || fail "the menu bar reads $titles"

choose_menu_item File "New Tab"
wait_count /windows/0/tabs 2

choose_menu_item File "New Window"
wait_count /windows 2
undo=$(items Edit 'select(.title? // "" | startswith("Undo")) | .title' | head -n 1 | jq -r .)
[[ "$undo" == "Undo New Window" ]] || fail "Edit's undo item reads '$undo'"
choose_menu_item Edit "$undo"
wait_count /windows 1

# Without a window manager nothing gives the remaining window the focus.
focus_window

choose_menu_item Window "Float on Top"
checked=$(items Window 'select(.title? == "Float on Top") | .checked')
[[ "$checked" == true ]] || fail "Float on Top is not checked once chosen"

help=$(items Help 'select(.separator | not) | .title' | jq -rs 'join("|")')
expected="VORLIX Help|VORLIX Docs on the Web|*|Show First-Run Tour|What's New in VORLIX…|Show Logs in File Manager|Report a Bug or Request a Feature…"
# shellcheck disable=SC2053 # the expected list has a wildcard
[[ "$help" == $expected ]] || fail "Help lists $help"
reporter=$(items Help 'select(.title? == "Report a Bug or Request a Feature…") | .enabled')
[[ "$reporter" == false ]] || fail "the feedback reporter's item is enabled"

refused "no such item" File "No Such Item"
refused "disabled" Help "Report a Bug or Request a Feature…"

grab "$HOME/menus.png"
stop_vorlix
