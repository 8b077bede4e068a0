# shellcheck shell=bash
# board.sh: the board in the words solving_keys --board gives it ("Row 1: 5, 1, empty, 3. Row 2:
# ..."), replayed key by key as the game's rule moves the tiles, and read from a screenshot.
# Sourced by the player-level cases' verbs and by tests/windows/wine-play.sh.

# The cells of a board so written, in reading order.
cells_of() { sed -E 's/Row [0-9]: //g; s/[,.]//g' <<<"$1"; }

# A board written back from sixteen cells in reading order.
board_words() {
    local -a cells=("$@")
    local row words=""
    for row in 0 1 2 3; do
        words+="${words:+ }Row $((row + 1)): ${cells[row * 4]}, ${cells[row * 4 + 1]}, ${cells[row * 4 + 2]}, ${cells[row * 4 + 3]}."
    done
    echo "$words"
}

# replay_start BOARD: the board to replay keys on, in the array replay, its empty cell's index
# (0 to 15) in replay_empty. False when the board has no empty cell.
replay_start() {
    read -r -a replay <<<"$(cells_of "$1")"
    replay_empty=0
    while [[ $replay_empty -lt ${#replay[@]} && ${replay[$replay_empty]} != empty ]]; do
        replay_empty=$((replay_empty + 1))
    done
    [[ $replay_empty -lt 16 && ${#replay[@]} -eq 16 ]]
}
# replay_key KEY: an arrow slides the tile beside the empty cell into it, the way it points;
# false when the move is blocked or the key is no arrow.
replay_key() {
    local from=-1
    case $1 in
        Left) ((replay_empty % 4 < 3)) && from=$((replay_empty + 1)) ;;
        Right) ((replay_empty % 4 > 0)) && from=$((replay_empty - 1)) ;;
        Up) ((replay_empty < 12)) && from=$((replay_empty + 4)) ;;
        Down) ((replay_empty > 3)) && from=$((replay_empty - 4)) ;;
    esac
    ((from >= 0)) || return 1
    replay[$replay_empty]=${replay[$from]} replay[$from]=empty replay_empty=$from
}
# board_after BOARD KEY...: the board after the keys.
board_after() {
    local board=$1 key
    shift
    replay_start "$board" || return 1
    for key in "$@"; do
        replay_key "$key" || true
    done
    board_words "${replay[@]}"
}
# The board of the home layout, solved.
solved_board="Row 1: 1, 2, 3, 4. Row 2: 5, 6, 7, 8. Row 3: 9, 10, 11, 12. Row 4: 13, 14, 15, empty."
# keys_up_to_solved BOARD KEY...: the keys, one a line, up to the one that solves the board
# (keys may pass the solved board before their end, where the game finishes); false when they
# never solve it.
keys_up_to_solved() {
    local key
    replay_start "$1" || return 1
    shift
    for key in "$@"; do
        replay_key "$key" || true
        echo "$key"
        [[ "$(board_words "${replay[@]}")" == "$solved_board" ]] && return 0
    done
    return 1
}

# board_in_pixels HOME SHOT SCALE: the board a screenshot of the board area shows, in the words
# above: each cell's square compared with the squares of a screenshot HOME of the home layout
# (tile i on cell i, the empty cell on cell 16), both raw RGB 163 * SCALE pixels wide. A cell
# that matches none is "?".
board_in_pixels() {
    python3 - "$@" <<'EOF'
import sys

home_file, shot_file, scale = sys.argv[1], sys.argv[2], float(sys.argv[3])
home, shot = open(home_file, "rb").read(), open(shot_file, "rb").read()
width = round(163 * scale)


def px(twips):
    return round(twips * scale / 15)


# The cells' places in twips, as the layout has them; a tile is 555 twips square.
lefts, tops = (30, 645, 1260, 1875), (45, 645, 1245, 1845)


def square(image, cell):
    row, column = divmod(cell, 4)
    left, top, size = px(lefts[column]), px(tops[row]), px(555)
    return b"".join(image[((top + y) * width + left) * 3:((top + y) * width + left + size) * 3]
                    for y in range(size))


homes = {square(home, cell): ("empty" if cell == 15 else str(cell + 1)) for cell in range(16)}
cells = [homes.get(square(shot, cell), "?") for cell in range(16)]
print(" ".join(f"Row {r + 1}: " + ", ".join(cells[r * 4:r * 4 + 4]) + "." for r in range(4)))
EOF
}

# seconds_of TIME: the seconds a time text such as "1 hrs 2 min 3 sec" counts; empty for none.
seconds_of() {
    local -a words
    read -r -a words <<<"$1"
    [[ ${#words[@]} -gt 0 ]] || return 0
    local total=0 i
    for ((i = 0; i + 1 < ${#words[@]}; i += 2)); do
        case ${words[i + 1]} in
            hrs) total=$((total + words[i] * 3600)) ;;
            min) total=$((total + words[i] * 60)) ;;
            sec) total=$((total + words[i])) ;;
        esac
    done
    echo "$total"
}
