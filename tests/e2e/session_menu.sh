# File › Reopen Session lists "No saved sessions" until a session is saved.
# Ctrl+Alt+Shift+S, as File › Save Session…, asks for a name in a dialog over
# the window; a typed name and Return save the open layout under it, and the
# submenu then lists it. Saving again from the menu with the proposed name,
# "Session " and the date and time, lists that one first; the dialog reads
# back with its texts, its field holding that name and its buttons. SHOT,
# when set, names a
# file for a grab of the screen with the dialog up.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
reopen_titles() {
  state /menus | jq -c '.[] | select(.title == "File") | .items[] | select(.title? == "Reopen Session") |
    [.submenu[] | .title]'
}
dialog_up() { [[ "$(state /modal)" != null ]]; }
# Asks for a name, by the menu item's key or by choosing it with "menu" as
# the second argument; types NAME over the proposed one unless it is empty,
# and saves.
save_session() {
  focus_window
  if [[ "${2:-}" == menu ]]; then
    choose_menu_item File "Save Session…"
  else
    xdotool key ctrl+alt+shift+s
  fi
  wait_for "no Save Session dialog" dialog_up
  [[ -n "$1" ]] || check_save_dialog
  sheet_pause
  [[ -z "$1" ]] || xdotool type --delay 20 "$1"
  sleep 0.3
  [[ -z "${SHOT:-}" || -n "$1" ]] || control "{\"cmd\":\"grab\",\"path\":\"$(realpath -m "$SHOT")\",\"screen\":true}" >/dev/null
  xdotool key Return
  wait_state /modal null
}

check_save_dialog() {
  local read
  read=$(state /modal | jq -c '{message, informative, buttons, labels, field: .fields[0]}')
  local want='{"message":"Save Session","informative":"Capture every open window, tab, and split so you can reopen this exact layout later.","buttons":["Save","Cancel"],"labels":["Save Session","Capture every open window, tab, and split so you can reopen this exact layout later."]'
  [[ "$read" == "$want",'"field":{"kind":"text","text":"Session '*'","placeholder":"Session name"}}' ]] ||
    fail "the Save Session dialog reads $read"
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt

[[ "$(reopen_titles)" == '["No saved sessions"]' ]] || fail "before saving the submenu lists $(reopen_titles)"
enabled=$(state /menus | jq '.[] | select(.title == "File") | .items[] | select(.title? == "Reopen Session") |
  .submenu[0].enabled')
[[ "$enabled" == false ]] || fail "No saved sessions can be chosen"

save_session "Release prep"
wait_for "the submenu lists no Release prep" test "$(reopen_titles)" == '["Release prep"]'
# Written on the store's own queue, just after the menu learns of it.
wait_for "sessions.json lacks Release prep" grep -qs '"name":"Release prep"' "$XDG_DATA_HOME/vorlix/sessions.json"

save_session "" menu
titles=$(reopen_titles)
[[ "$(jq -r '.[0]' <<<"$titles")" == "Session "* && "$(jq -r '.[1]' <<<"$titles")" == "Release prep" ]] ||
  fail "after saving the proposed name the submenu lists $titles"

stop_vorlix
