# shellcheck shell=bash disable=SC2154
# wine-play.sh: one game of the Windows program played under Wine as a player plays it, sourced
# by play-test and installer-test. The sourcing script gives fail MESSAGE (counts a failure and
# goes on) and stop MESSAGE (ends the test), runs wine in its own prefix on the X server in
# DISPLAY, and keeps the game's X window in $window.
# finishing_keys SOLVER puts the keys that finish a run's first game in the array solving;
# new_game_by_keys MENU starts New Game by F10, Down, Return; send_solving_keys plays them;
# answer_name NAME types NAME into the NAME prompt and sends it; table_after_name finds the
# "High Scores" window that shows it in $table_window, close_table closes that by Return.

# The cells of a board as solving_keys --board tells it, in reading order.
cells_of() { sed -E 's/Row [0-9]: //g; s/[,.]//g' <<<"$1"; }

# The keys SOLVER (the cross-built solving_keys.exe) gives for a run's first game, up to the move
# that solves it.
finishing_keys() {  # SOLVER
    local solver=$1
    mapfile -t solving < <(wine "$solver" 1 | tr -d '\r')
    [[ ${#solving[@]} -gt 0 ]] || stop "$solver gave no solving keys"
    # The keys may pass the solved board before their end, where the game finishes: only the keys
    # up to there are the game's, the rest would land in the name prompt. The board replayed
    # here, an arrow sliding the tile beside the empty cell into it.
    local -a replay
    read -r -a replay <<<"$(cells_of "$(wine "$solver" --board 1 0 | tr -d '\r')")"
    local solved="1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 empty"
    local empty=0 finishing=0 key from
    while [[ $empty -lt ${#replay[@]} && ${replay[$empty]} != empty ]]; do empty=$((empty + 1)); done
    [[ $empty -lt ${#replay[@]} ]] || stop "$solver gave no board with an empty cell for the first game"
    for key in "${solving[@]}"; do
        from=-1
        case $key in
            Left) ((empty % 4 < 3)) && from=$((empty + 1)) ;;
            Right) ((empty % 4 > 0)) && from=$((empty - 1)) ;;
            Up) ((empty < 12)) && from=$((empty + 4)) ;;
            Down) ((empty > 3)) && from=$((empty - 4)) ;;
        esac
        if ((from >= 0)); then
            replay[$empty]=${replay[$from]} replay[$from]=empty empty=$from
        fi
        finishing=$((finishing + 1))
        [[ ${replay[*]} == "$solved" ]] && break
    done
    [[ ${replay[*]} == "$solved" ]] || stop "the solving keys replayed here do not solve the first game"
    solving=("${solving[@]:0:finishing}")
}

wait_for() {  # TITLE: the id of the visible window so titled that is not the game's, in 30 s
    local found='' waited=0
    while [[ -z $found && $waited -lt 300 ]]; do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$window" | head -1) || true
        [[ -n $found ]] || { sleep 0.1; waited=$((waited + 1)); }
    done
    echo "$found"
}
gone() {  # WINDOW: true once it is no longer on show, in 10 s
    local waited=0
    while xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"; do
        sleep 0.1
        waited=$((waited + 1))
        [[ $waited -lt 100 ]] || return 1
    done
}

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
menu_height() { echo $(($(xwininfo -id "$window" | sed -nE 's/^ *Height: *([0-9]+)$/\1/p') - 213)); }
