# A tab's sidebar list behind the selected tab waits while tabs come and
# the selection moves elsewhere; shown by Alt+digit, it lists every tab of
# the window with its own row active at once.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
rows() { state "/windows/0/tabs/$1/tabList/rows"; }
# The list of tab TAB holds COUNT rows, row ACTIVE the active one.
check_list() {
  local tab=$1 count=$2 active=$3 shown
  shown=$(rows "$tab" | jq -c '[length, (map(.active) | index(true))]')
  [[ "$shown" == "[$count,$active]" ]] || fail "tab $tab's list shows $(rows "$tab" | jq -c .)"
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
focus_window
wait_prompt
open_tabs 4
check_list 0 4 0
xdotool key alt+3
wait_state /windows/0/tabs/2/selected true
check_list 2 4 2

# Back to one seen before, which missed the switches since.
xdotool key alt+1
wait_state /windows/0/tabs/0/selected true
check_list 0 4 0
stop_vorlix
