# shellcheck shell=bash disable=SC2154
# wine-play.sh: one game of the Windows program played under Wine as a player plays it, sourced
# by installer-test. The sourcing script gives fail MESSAGE (counts a failure and goes on) and
# stop MESSAGE (ends the test), runs wine in its own prefix on the X server in DISPLAY, and
# keeps the game's X window in $window.
# finishing_keys SOLVER puts the keys that finish a run's first game in the array solving;
# new_game_by_keys MENU starts New Game by F10, Down, Return; send_solving_keys plays them;
# answer_name NAME types NAME into the NAME prompt and sends it; table_after_name finds the
# "High Scores" window that shows it in $table_window, close_table closes that by Return.
# The board's replay and the windows' waits are the player-level cases' (tests/players).
players=$(cd "$(dirname "${BASH_SOURCE[0]}")/../players" && pwd)
source "$players/board.sh"
source "$players/verbs.sh"

# The keys SOLVER (the cross-built solving_keys.exe) gives for a run's first game, up to the move
# that solves it: the rest would land in the name prompt.
finishing_keys() {  # SOLVER
    local solver=$1 keys
    mapfile -t solving < <(wine "$solver" 1 | tr -d '\r')
    [[ ${#solving[@]} -gt 0 ]] || stop "$solver gave no solving keys"
    keys=$(keys_up_to_solved "$(wine "$solver" --board 1 0 | tr -d '\r')" "${solving[@]}") ||
        stop "the solving keys replayed here do not solve the first game"
    mapfile -t solving <<<"$keys"
}

wait_for() { wait_window "$1" 30 || true; }  # TITLE: the id of the window so titled, in 30 s

# New Game from the keyboard: F10 opens the menu bar, Down opens File on its first item, New
# Game, Return chooses it. First a click on the status line, MENU (the menu bar's height) below
# the window's top, gives the window the keyboard without touching a tile.
new_game_by_keys() {  # MENU
    xdotool mousemove --window "$window" 80 $(($1 + 200)) click 1
    sleep 0.3
    xdotool key F10
    sleep 0.3
    xdotool key Down
    sleep 0.3
    xdotool key Return
    sleep 1
}

send_solving_keys() { xdotool key --delay 40 "${solving[@]}"; }

# The NAME prompt the finished game asks in: NAME typed and sent by Return, the prompt gone.
# False, the failure told, when no prompt came.
answer_name() {  # NAME
    local prompt
    prompt=$(wait_for NAME)
    if [[ -z $prompt ]]; then
        fail "no NAME prompt after the ${#solving[@]} solving keys"
        return 1
    fi
    echo "  ${#solving[@]} keys; the NAME prompt is there"
    xdotool type --delay 30 "$1"
    xdotool key Return
    gone "$prompt" || fail "Return did not close the NAME prompt"
}

# The table window opened before the prompt and shows the new entry after it: its id in
# $table_window.
# False, the failure told, when it is not there.
table_after_name() {
    table_window=$(wait_for 'High Scores')
    if [[ -z $table_window ]]; then
        fail "no High Scores window after the name"
        return 1
    fi
    sleep 0.5
}
close_table() {
    xdotool key Return
    gone "$table_window" || fail "Return did not close the High Scores window"
}

# The height of the menu bar over the game window's client area of 163x213: Wine draws no frame
# without a window manager, so the X window is the two of them.
menu_height() { echo $(($(height_of "$window") - 213)); }
