# With "vorlix.agent.autoAddVorlixMd" on, showing a project (as switching
# to one of its worktrees in the sidebar does) writes the agent guide VORLIX.md into its folder from the application's
# template, makes CLAUDE.local.md import it, and keeps both out of git: git
# itself lists neither. A guide the user wrote is kept. SHOT, when set, names
# a file for a grab of the window with the guide's head shown in the
# project's tab.
source "$(dirname "$0")/lib.sh"

default_id=00000000-0000-0000-0000-000000000001
shop=$HOME/code/shop
mkdir -p "$shop" "$HOME/code/notes"
git_env=(env GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.com GIT_COMMITTER_NAME=Test
  GIT_COMMITTER_EMAIL=test@example.com GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1)
"${git_env[@]}" git -C "$shop" init -q -b main
printf 'shop\n' >"$shop/README.md"
"${git_env[@]}" git -C "$shop" add README.md
"${git_env[@]}" git -C "$shop" commit -q -m "Shop"
printf 'my own guide\n' >"$HOME/code/notes/VORLIX.md"
projects=$(jq -cn --arg shop "$shop" --arg notes "$HOME/code/notes" '[
  {id: "0F3C2A4E-1B2D-4C5E-8F90-000000000001", name: "shop", folderPath: $shop, hiddenFromRail: false, isDefault: false},
  {id: "0F3C2A4E-1B2D-4C5E-8F90-000000000002", name: "notes", folderPath: $notes, hiddenFromRail: false, isDefault: false}]')
store_projects "$projects" "$default_id"
defaults=$XDG_CONFIG_HOME/vorlix/defaults.json
jq '. + {"vorlix.agent.autoAddVorlixMd": true}' "$defaults" >"$defaults.new" && mv "$defaults.new" "$defaults"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
[[ ! -e "$shop/VORLIX.md" ]] || fail "the guide is there before the project is shown"

show_project() {
  [[ "$(control "{\"cmd\":\"open-project\",\"projectId\":\"$1\",\"in\":\"show\"}" --get /opened)" == true ]] ||
    fail "the project $1 is not shown"
}
show_project 0F3C2A4E-1B2D-4C5E-8F90-000000000001
wait_for "the guide in shop" test -s "$shop/VORLIX.md"
template=$(dirname "$VORLIX")/../share/vorlix/docs/claude-skill/VORLIX.md
cmp -s "$template" "$shop/VORLIX.md" || fail "the guide differs from the template: $(diff "$template" "$shop/VORLIX.md")"
grep -qxF "@VORLIX.md" "$shop/CLAUDE.local.md" || fail "CLAUDE.local.md is $(cat "$shop/CLAUDE.local.md")"
status=$(GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git -C "$shop" status --porcelain)
[[ -z "$status" ]] || fail "git lists $status"

wait_state /windows/0/tabs/1/panes/0/focused true
wait_prompt
type_line "head -n 5 VORLIX.md"
wait_row "# Working inside VORLIX"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"

# A guide the user wrote stays as it is.
show_project 0F3C2A4E-1B2D-4C5E-8F90-000000000002
wait_for "the import line in notes" test -s "$HOME/code/notes/CLAUDE.local.md"
[[ "$(cat "$HOME/code/notes/VORLIX.md")" == "my own guide" ]] || fail "the user's guide was replaced"
stop_vorlix
