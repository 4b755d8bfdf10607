# The rail's add menu makes projects through its two sheets. "New Project"
# takes a typed folder and, on Return, adds the folder as a project named
# after it and makes it current. "From GitHub…" clones a repository into
# ~/Developer (a folder there) through a global git configuration that
# sends github.com to a local bare repository, then adds the clone. SHOT,
# when set, names a file for a grab of the screen with the New Project
# sheet filled in; beside it, "-github" before its extension, goes one of
# the Link GitHub Repository sheet.
source "$(dirname "$0")/lib.sh"

mkdir -p "$HOME/code/shop" "$HOME/Developer" "$HOME/mirror/acme" "$HOME/source"
printf '{}\n' >"$HOME/code/shop/package.json"
git_env=(env GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.com GIT_COMMITTER_NAME=Test
  GIT_COMMITTER_EMAIL=test@example.com GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1)
"${git_env[@]}" git -C "$HOME/source" init -q -b main
printf 'widgets\n' >"$HOME/source/README.md"
"${git_env[@]}" git -C "$HOME/source" add README.md
"${git_env[@]}" git -C "$HOME/source" commit -q -m "Widgets"
"${git_env[@]}" git clone -q --bare "$HOME/source" "$HOME/mirror/acme/widgets.git"
printf '[url "file://%s/"]\n\tinsteadOf = https://github.com/\n' "$HOME/mirror" >"$HOME/gitconfig"
export GIT_CONFIG_GLOBAL=$HOME/gitconfig GIT_CONFIG_NOSYSTEM=1

state() { control '{"cmd":"state"}' --get "/state$1"; }
project_named() { state /projects | jq -r --arg name "$1" '.[] | select(.name == $name) | .id'; }
screen_grab() {
  local path
  path=$(realpath -m "$1")
  control "{\"cmd\":\"grab\",\"path\":\"$path\",\"screen\":true}" >/dev/null || fail "cannot grab the screen"
}
# Opens the add menu and chooses its entry DOWNS rows below the top.
choose_from_add_menu() {
  focus_window
  read -r x y < <(json_numbers "$(state /windows/0/tabs/0/rail/addButton)")
  xdotool mousemove --sync "$x" "$y" click 1
  wait_state /windows/0/tabs/0/rail/addMenuOpen true
  for ((i = 0; i < $1; i++)); do xdotool key Down; done
  xdotool key Return
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt

# New Tab, New Window, (a line), New Project.
choose_from_add_menu 3
wait_state /modal/title "New Project"
xdotool type --delay 20 "$HOME/code/shop"
sleep 0.5
[[ -z "${SHOT:-}" ]] || screen_grab "$SHOT"
xdotool key Return
wait_state /modal null
wait_for "the project shop" test -n "$(project_named shop)"
shop=$(project_named shop)
wait_state /currentProjectId "$shop"
[[ "$(state /projects | jq -r '.[] | select(.name == "shop") | .folderPath')" == "$HOME/code/shop" ]] ||
  fail "shop is at $(state /projects | jq -c '.[] | select(.name == "shop")')"

# From GitHub…, one below.
choose_from_add_menu 4
wait_state /modal/title "Link GitHub Repository"
xdotool type --delay 20 "https://github.com/acme/widgets/pull/7"
sleep 0.5
[[ -z "${SHOT:-}" ]] || screen_grab "${SHOT%.png}-github.png"
xdotool key Return
wait_state /modal null 60
wait_for "the project widgets" test -n "$(project_named widgets)"
wait_state /currentProjectId "$(project_named widgets)"
[[ "$(git -C "$HOME/Developer/widgets" log -1 --format=%s)" == Widgets ]] || fail "the clone lacks the commit"
[[ "$(state /projects | jq -r '.[] | select(.name == "widgets") | .folderPath')" == "$HOME/Developer/widgets" ]] ||
  fail "widgets is at $(state /projects | jq -c '.[] | select(.name == "widgets")')"

stop_vorlix
