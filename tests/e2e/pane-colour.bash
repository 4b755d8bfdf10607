# Sourced by the scripts that read the pane's background, after lib.sh:
#
#   corner_colour          the colour (#rrggbbaa) at the centre of the pane's
#                          bottom-right cell, which a prompt leaves empty
#   wait_colour COLOUR     wait until corner_colour is COLOUR

corner_colour() {
  local x y w h cell_w cell_h
  read -r x y w h <<<"$(json_numbers "$(pane /rect)")"
  read -r cell_w cell_h <<<"$(json_numbers "$(pane /cell)")"
  grab "$HOME/pane.png"
  "$PNG_REGION" "$HOME/pane.png" $((x + w - 1 - cell_w / 2)) $((y + h - 1 - cell_h / 2)) 1 1 | awk '{ print $3 }'
}

wait_colour() {
  local want=$1 got= deadline=$((SECONDS + 10))
  until got=$(corner_colour) && [[ "$got" == "$want" ]]; do
    ((SECONDS < deadline)) || fail "the pane's corner is $got, not $want"
    control '{"cmd":"wait-frame"}' >/dev/null || true
  done
}
