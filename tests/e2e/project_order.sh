# The "Project Order" sheet, opened from the rail's add menu by real clicks:
# its rows number every project from 1, pin the built-in one without arrows
# and mark the one hidden from the rail; an arrow clicked moves its project
# at once, the rail following, and Return ends the sheet through Done. The
# order is stored. SHOT, when set, names a file for a grab of the screen
# with the sheet open.
source "$(dirname "$0")/lib.sh"

default_id=00000000-0000-0000-0000-000000000001
mkdir -p "$XDG_CONFIG_HOME/vorlix"
projects='[]'
names=(alpha beta gamma)
for i in "${!names[@]}"; do
  name=${names[$i]}
  mkdir -p "$HOME/code/$name"
  projects=$(jq -c --arg id "$(printf '5A1D0C3E-2B4F-4A6E-9C80-%012d' $((i + 1)))" --arg name "$name" --arg folder "$HOME/code/$name" \
    --argjson hidden "$([[ $name == beta ]] && echo true || echo false)" \
    '. + [{id: $id, name: $name, folderPath: $folder, hiddenFromRail: $hidden, isDefault: false}]' <<<"$projects")
done
store_projects "$projects" "$default_id"

sheet() { control '{"cmd":"state"}' --get "/state/projectOrder$1"; }
rows_named() { sheet /rows | jq -c '[.[].name]'; }
rows_are() { [[ "$(rows_named)" == "$1" ]]; }
click_at() {
  local x y
  read -r x y < <(json_numbers "$1")
  xdotool mousemove --sync "$x" "$y" click 1
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
wait_state /windows/0/tabs/0/rail/width 56
[[ "$(sheet "")" == null ]] || fail "a sheet before it was asked for: $(sheet "")"

focus_window
click_at "$(control '{"cmd":"state"}' --get /state/windows/0/tabs/0/rail/addButton)"
wait_state /windows/0/tabs/0/rail/addMenuOpen true
rail=$(control '{"cmd":"state"}' --get /state/windows/0/tabs/0/rail)
entry=$(jq '.addMenu | index("Project Order…")' <<<"$rail")
[[ "$entry" != null ]] || fail "no Project Order entry in $(jq -c .addMenu <<<"$rail")"
click_at "$(jq -c ".addMenuCentres[$entry]" <<<"$rail")"
wait_state /projectOrder/title "Project Order"
[[ "$(sheet /size | jq -c .)" == "[400,480]" ]] || fail "the sheet is $(sheet /size | jq -c .)"

rows=$(sheet /rows)
[[ "$(jq -c '[.[].number]' <<<"$rows")" == '["1","2","3","4"]' ]] || fail "the numbers are $(jq -c '[.[].number]' <<<"$rows")"
rows_are '["Terminal","alpha","beta","gamma"]' || fail "the rows are $(rows_named)"
[[ "$(jq -c '[.[].pinned]' <<<"$rows")" == '[true,false,false,false]' ]] || fail "pins: $(jq -c '[.[].pinned]' <<<"$rows")"
[[ "$(jq -c '[.[].hidden]' <<<"$rows")" == '[false,false,true,false]' ]] || fail "marks: $(jq -c '[.[].hidden]' <<<"$rows")"
[[ "$(jq -c '[.[] | [.up, .down]]' <<<"$rows")" == '[[null,null],[false,true],[true,true],[true,false]]' ]] ||
  fail "the arrows are $(jq -c '[.[] | [.up, .down]]' <<<"$rows")"

sleep 0.5
if [[ -n "${SHOT:-}" ]]; then
  path=$(realpath -m "$SHOT")
  control "{\"cmd\":\"grab\",\"path\":\"$path\",\"screen\":true}" >/dev/null || fail "cannot grab the screen"
fi

# gamma up twice, past the hidden beta and then alpha; the rail follows.
click_at "$(sheet /rows/3/upCentre | jq -c .)"
wait_for "gamma above beta" rows_are '["Terminal","alpha","gamma","beta"]'
click_at "$(sheet /rows/2/upCentre | jq -c .)"
wait_for "gamma above alpha" rows_are '["Terminal","gamma","alpha","beta"]'
[[ "$(sheet /rows/1/up)" == false ]] || fail "gamma can still move up, above the built-in project"
wait_state /windows/0/tabs/0/rail/tiles/1 gamma
wait_state /windows/0/tabs/0/rail/tiles/2 alpha

xdotool key Return
wait_state /projectOrder null
stop_vorlix
stored=$(jq -r '."vorlix.sidebar.projects"."$data"' "$XDG_CONFIG_HOME/vorlix/defaults.json" | base64 -d | jq -c '[.[].name]')
[[ "$stored" == '["Terminal","gamma","alpha","beta"]' ]] || fail "the stored order is $stored"
