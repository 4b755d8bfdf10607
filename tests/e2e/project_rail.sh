# The project rail at the leading edge of a window's left sidebar: 56 points
# wide, with the tiles of the projects on the rail that fit its height in
# store order, and a more button for the rest (a project hidden from the
# rail among them) whose badge counts their open tabs. A tile dragged onto
# another takes its place. The add menu opens
# from its button with a click and reads its entries; the toggle offers to
# hide the tab list, and shows it after a click. SHOT, when set, names a
# file for a grab of the window; beside it, "-menu" before its extension,
# goes a grab of the screen with the add menu open.
source "$(dirname "$0")/lib.sh"

default_id=00000000-0000-0000-0000-000000000001
names=(alpha beta gamma delta epsilon zeta eta theta iota)
mkdir -p "$XDG_CONFIG_HOME/vorlix"
projects='[]'
for i in "${!names[@]}"; do
  name=${names[$i]}
  mkdir -p "$HOME/code/$name"
  # theta is hidden from the rail.
  projects=$(jq -c --arg id "$(printf '0F3C2A4E-1B2D-4C5E-8F90-%012d' $((i + 1)))" --arg name "$name" \
    --arg folder "$HOME/code/$name" --argjson hidden "$([[ $name == theta ]] && echo true || echo false)" \
    '. + [{id: $id, name: $name, folderPath: $folder, hiddenFromRail: $hidden, isDefault: false}]' <<<"$projects")
done
theta_id=$(printf '0F3C2A4E-1B2D-4C5E-8F90-%012d' 8)
store_projects "$projects" "$default_id"

rail() { control '{"cmd":"state"}' --get "/state/windows/0/tabs/0/rail$1"; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
wait_state /windows/0/tabs/0/rail/width 56
wait_state /windows/0/tabs/0/rail/more true
wait_state /windows/0/tabs/0/rail/toggle sidebar.left
[[ "$(rail /toggleHelp)" == "Hide tab list" ]] || fail "the toggle says $(rail /toggleHelp)"

# The tiles are the first projects in store order, the built-in one first,
# as many as fit with the more button; theta is never among them.
tiles=$(rail /tiles | jq -c .)
count=$(jq length <<<"$tiles")
((count >= 2 && count < 10)) || fail "the rail shows $count tiles: $tiles"
expected=$(jq -c --argjson n "$count" '["Terminal"] + . | .[:$n]' <<<"$(printf '%s\n' "${names[@]}" | jq -R . | jq -sc .)")
[[ "$tiles" == "$expected" ]] || fail "the tiles are $tiles, not $expected"

# A tab of the hidden project counts on the more button.
[[ "$(rail /moreBadge)" == null ]] || fail "a badge before any project has a tab: $(rail /moreBadge)"
[[ "$(control "{\"cmd\":\"open-project\",\"projectId\":\"$theta_id\",\"in\":\"tab\"}" --get /opened)" == true ]] ||
  fail "theta did not open in a tab"
wait_state /windows/0/tabs/1/panes/0/focused true
wait_prompt
wait_state /windows/0/tabs/1/rail/moreBadge 1

[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"

# Dragging beta's tile onto alpha's puts beta before alpha in the store.
focus_window
read -r alpha_x alpha_y beta_x beta_y < <(json_numbers "$(control '{"cmd":"state"}' \
  --get /state/windows/0/tabs/1/rail/tileCentres | jq -c '.[1] + .[2]')")
xdotool mousemove --sync "$beta_x" "$beta_y" mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove --sync "$beta_x" $((beta_y - step * (beta_y - alpha_y) / 6)); sleep 0.05; done
xdotool mouseup 1
wait_state /windows/0/tabs/1/rail/tiles/1 beta
wait_state /windows/0/tabs/1/rail/tiles/2 alpha

# The add menu, opened by a real click on its button.
focus_window
read -r x y < <(json_numbers "$(control '{"cmd":"state"}' --get /state/windows/0/tabs/1/rail/addButton)")
xdotool mousemove --sync "$x" "$y" click 1
wait_state /windows/0/tabs/1/rail/addMenuOpen true
menu=$(control '{"cmd":"state"}' --get /state/windows/0/tabs/1/rail/addMenu | jq -c .)
[[ "$(jq -c '.[:8]' <<<"$menu")" == '["New Tab","New Window","---","New Project","From GitHub…","Project Order…","Project Settings…","Find in Project…"]' ]] ||
  fail "the add menu reads $menu"
[[ "$(jq -r '.[-1]' <<<"$menu")" == "Save Workspace…" ]] || fail "the add menu ends in $(jq -r '.[-1]' <<<"$menu")"
sleep 0.5
if [[ -n "${SHOT:-}" ]]; then
  path=$(realpath -m "${SHOT%.png}-menu.png")
  control "{\"cmd\":\"grab\",\"path\":\"$path\",\"screen\":true}" >/dev/null || fail "cannot grab the screen"
fi
xdotool key Escape
wait_state /windows/0/tabs/1/rail/addMenuOpen false

read -r x y < <(json_numbers "$(control '{"cmd":"state"}' --get /state/windows/0/tabs/1/rail/toggleButton)")
xdotool mousemove --sync "$x" "$y" click 1
wait_state /windows/0/tabs/1/rail/toggle chevron.right
[[ "$(rail /width)" == 56 ]] || fail "the collapsed rail is $(rail /width) wide"
stop_vorlix
