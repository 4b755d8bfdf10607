# A theme imported by the tool the theme menu shares, and stored as the
# theme override in the user defaults before the start, reaches the core:
# the application writes it into its override file, private to the user,
# which the core loads after the user's configuration, and the pane's empty
# cells take the theme's background. THEME_SHOT, when set, names a file for
# a grab of the window.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pane-colour.bash"
: "${VORLIX_THEME_IMPORT:=$e2e_root/build/tests/tools/vorlix-theme-import}"

printf 'background = #123456\nforeground = #f0f0f0\n' >"$HOME/Harbour Night.conf"
[[ "$("$VORLIX_THEME_IMPORT" "$HOME/Harbour Night.conf")" == "Harbour Night" ]] || fail "the theme was not imported"
mkdir -p "$XDG_CONFIG_HOME/vorlix"
printf '{"VORLIXThemeOverride":"Harbour Night"}\n' >"$XDG_CONFIG_HOME/vorlix/defaults.json"

start_vorlix
wait_state /windows/0/visible true
wait_prompt
wait_colour '#123456ff'
[[ -z "${THEME_SHOT:-}" ]] || grab_settled "$THEME_SHOT"

file=$XDG_RUNTIME_DIR/vorlix/vorlix-overrides.conf
[[ "$(<"$file")" == "theme = Harbour Night" ]] || fail "the override file holds: $(<"$file")"
[[ "$(stat -c %a "$file")" == 600 ]] || fail "the override file has mode $(stat -c %a "$file")"
[[ "$(stat -c %a "$XDG_RUNTIME_DIR/vorlix")" == 700 ]] || fail "its folder has mode $(stat -c %a "$XDG_RUNTIME_DIR/vorlix")"
stop_vorlix
