# shellcheck shell=bash disable=SC2154
# verbs.sh: the verbs of the player-level cases that are the same on both programs, written on
# top of what each platform's driver gives: fresh_copy, table_file, sound_folder,
# set_desktop_dpi, launch_game, game_windows, focus_game, send_keys, key_down, key_up, told,
# run_solver, game_ended, game_running and end_game, with $window (the game's X window), $bar
# (its menu bar's height) and $scale (device pixels per 96-dpi pixel). Places are in the game
# window's client area at 96 dpi, scaled. Sourced by play-cases, and by tests/windows/wine-play.sh
# for its waits.

# The status line's texts.
start_status="Press File then New Game to start the game."
playing_status="Use the arrow keys to move the relevant block into empty space"
finished_status="Press File then New Game to start another game."

# scale_for DPI: $scale, and px TWIPS-PIXELS turns a 96-dpi pixel count into device pixels.
scale_for() { scale=$(awk -v d="$1" 'BEGIN { print d / 96 }'); }
px() { awk -v n="$1" -v s="${scale:-1}" 'BEGIN { printf "%d", n * s + 0.5 }'; }
width_of() { xwininfo -id "$1" | sed -nE 's/^ *Width: *([0-9]+)$/\1/p'; }
height_of() { xwininfo -id "$1" | sed -nE 's/^ *Height: *([0-9]+)$/\1/p'; }

# The height of the menu bar over the game window's client area: the rows above the first of the
# light blue ground, down the window's right edge (the ground beside the board's top line).
menu_bar_height() {
    local width height
    width=$(width_of "$window") height=$(height_of "$window")
    import -window "$window" -crop "1x$height+$((width - 1))+0" +repage -depth 8 "rgb:$case_dir/edge.rgb"
    python3 -c '
import sys
edge = open(sys.argv[1], "rb").read()
rows = [y for y in range(len(edge) // 3) if edge[y * 3:y * 3 + 3] == bytes((128, 128, 255))]
sys.exit(1) if not rows else print(rows[0])' "$case_dir/edge.rgb"
}
# capture FILE [WxH+X+Y]: the game window's client area, or the part of it given in 96-dpi
# pixels of the client area, as the X server holds it.
capture() {
    local file=$1 part=${2:-}
    if [[ -z $part ]]; then
        import -window "$window" -crop "$(width_of "$window")x$(px 213)+0+$bar" +repage "$file"
        return
    fi
    [[ $part =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 2
    import -window "$window" -crop "$(px "${BASH_REMATCH[1]}")x$(px "${BASH_REMATCH[2]}")+$(px "${BASH_REMATCH[3]}")+$((bar + $(px "${BASH_REMATCH[4]}")))" +repage "$file"
}
# The colour of a pixel of a picture, as "R,G,B".
pixel() {  # FILE X Y
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
same_pixels() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1)" == 0 ]]; }
pictures_differ() { ! same_pixels "$1" "$2"; }
# matches TEXT PATTERN: the text matches the extended regular expression.
matches() { [[ $1 =~ $2 ]]; }
# told_a_text TITLE TEXT: a screen reader is told TEXT as the name of a thing in the window.
told_a_text() { told "$1" | cut -f1 | grep -qxF -- "$2"; }

# The board area, 163 x 163 pixels at 96 dpi.
board_area="163x163+0+0"
# Waits until the board stands still (a glide has ended): two looks 0.15 s apart agree.
settle() {
    local _
    capture "$case_dir/settle-a.png" "$board_area"
    for _ in $(seq 30); do
        sleep 0.15
        capture "$case_dir/settle-b.png" "$board_area"
        same_pixels "$case_dir/settle-a.png" "$case_dir/settle-b.png" && return 0
        mv "$case_dir/settle-b.png" "$case_dir/settle-a.png"
    done
    echo "settle: the board still moves after 4.5 s" >&2
    return 1
}

# True when the game window is painted under a menu bar of $bar: inside tile 1 white, the ground
# over the board's top line light blue.
painted() {
    capture "$case_dir/painted.png" 110x10+0+0 2>/dev/null &&
        [[ $(pixel "$case_dir/painted.png" "$(px 5)" "$(px 6)") == 255,255,255 &&
            $(pixel "$case_dir/painted.png" "$(px 100)" 0) == 128,128,255 ]]
}
# True when the whole of a window is on the screen.
on_the_screen() {
    eval "$(xdotool getwindowgeometry --shell "$1")"  # X, Y, WIDTH, HEIGHT
    local screen_width screen_height
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
    ((X >= 0 && Y >= 0 && X + WIDTH <= screen_width && Y + HEIGHT <= screen_height))
}
# start_game [--from DIR] [--dpi N]: starts the copy in $game_folder (a fresh one when there is
# none) from the working folder DIR (default the case's folder), at N dots per inch (default 96),
# and waits until its window shows: $window, its menu bar's height $bar, $scale.
start_game() {
    local from=$case_dir dpi=96
    while [[ $# -gt 0 ]]; do
        case $1 in
            --from) from=$2; shift 2 ;;
            --dpi) dpi=$2; shift 2 ;;
            *) echo "start_game: unknown option $1" >&2; return 2 ;;
        esac
    done
    [[ -n $game_folder ]] || fresh_copy
    set_desktop_dpi "$dpi"
    launch_game "$from"
    game_started "$dpi"
}
# game_started DPI: once the window shows, its scale, its menu bar's height, its first paint
# waited for, the keys given to it, and the home layout's board, the reference for board_seen.
game_started() {
    scale_for "$1"
    # A window may show before its first paint, the more so on a busy machine: its menu bar is
    # measured again until the board under it is painted.
    local _ shown=no
    for _ in $(seq 100); do
        bar=$(menu_bar_height) && painted && { shown=yes; break; }
        sleep 0.1
    done
    [[ $shown == yes ]] || abandon "the game window was not painted within 10 s of showing"
    focus_game
    capture "$case_dir/home.png" "$board_area"
    convert "$case_dir/home.png" -depth 8 "rgb:$case_dir/home.rgb"
}
# The board as the player sees it, in solving_keys --board's words, read from the board's pixels.
board_seen() {
    settle
    capture "$case_dir/seen.png" "$board_area"
    convert "$case_dir/seen.png" -depth 8 "rgb:$case_dir/seen.rgb"
    board_in_pixels "$case_dir/home.rgb" "$case_dir/seen.rgb" "$scale"
}
# The board as a screen reader is told it: the tiles' and the empty cell's names placed.
board_told() {
    told Tavlora | cut -f1 | python3 -c '
import re, sys
grid = {}
for line in sys.stdin:
    match = re.fullmatch(r"(\d+|Empty), row (\d), column (\d)", line.strip())
    if match:
        grid[(int(match[2]), int(match[3]))] = "empty" if match[1] == "Empty" else match[1]
print(" ".join(f"Row {r}: " + ", ".join(grid.get((r, c), "?") for c in range(1, 5)) + "."
               for r in range(1, 5)))'
}
# The time and the status line as a screen reader is told them: the texts after "Time :".
time_told() { told Tavlora | awk -F'\t' '$2 == "text" { if (seen) { print $1; exit } if ($1 == "Time :") seen = 1 }'; }
status_told() { told Tavlora | awk -F'\t' '$2 == "text" { if (seen == 2) { print $1; exit } if (seen) seen++; if ($1 == "Time :") seen = 1 }'; }
# The texts (those that say something) and the buttons of a window, one a line.
texts_told() { told "$1" | awk -F'\t' '$2 == "text" && $1 != "" { print $1 }'; }
buttons_told() { told "$1" | awk -F'\t' '$2 == "button" { print $1 }'; }
# The values of the text boxes of a window, one a line: the table's ten boxes, the five names
# first, then the five times.
boxes_told() { told "$1" | awk -F'\t' '$2 == "box" { print $3 }'; }

# window_titled TITLE: the id of the visible window so titled that is not the game window.
window_titled() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$window" | head -1
}
# wait_window TITLE [SECONDS]: waits for such a window (default 30 s, for a busy machine) and
# prints its id.
wait_window() {
    local found="" waited=0 limit=$((${2:-30} * 10))
    while [[ -z $found && $waited -lt $limit ]]; do
        found=$(window_titled "$1")
        [[ -n $found ]] || { sleep 0.1; waited=$((waited + 1)); }
    done
    [[ -n $found ]] && echo "$found"
}
# gone WINDOW: true once it is no longer on show, within 30 s.
gone() {
    local waited=0
    while xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"; do
        sleep 0.1
        waited=$((waited + 1))
        [[ $waited -lt 300 ]] || return 1
    done
}
# With SCREENSHOTS set to a folder, a window is kept there as PLATFORM-NAME.png.
keep_screenshot() {  # NAME WINDOW
    [[ -z ${SCREENSHOTS:-} ]] || import -window "$2" "$SCREENSHOTS/$platform-$1.png"
}
# The titles of the window on the X server, as a window manager and a taskbar read them.
titles_on_server() {
    xprop -id "$1" _NET_WM_NAME WM_NAME | sed -E 's/^([A-Z_]+)\([A-Z0-9_]+\) = /\1 = /'
}
# What the player sees when a case cannot go on, told for the log: the windows on show, the
# board, the time and the status line.
what_shows() {
    echo "    windows on show besides the game's: $(other_windows | paste -sd '|')"
    echo "    board told: $(board_told 2>&1)"
    echo "    time told: $(time_told 2>&1); status told: $(status_told 2>&1)"
}
# The game's windows on show, the game window and its menus among them.
windows_shown() { game_windows | wc -l; }
# The titles of the windows on show besides the game's, one a line.
other_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [[ $id == "$window" ]] || xdotool getwindowname "$id"
    done
}

# press KEY...: X key names (with modifiers, "shift+Left"), pressed one after another as a player
# types them; returns once the board stands still.
press() {
    send_keys "$@"
    settle
}
# Another program's window takes the keyboard, as a player's click on it does, and goes; then the
# player comes back to the game.
leave_the_game_for_another_window() {
    local other pid
    xev -name "Another program" >/dev/null 2>&1 &
    pid=$!
    other=$(wait_window "Another program" 10) || { kill "$pid"; return 1; }
    xdotool windowfocus --sync "$other" 2>/dev/null
    sleep 0.5
    kill "$pid"
    wait "$pid" 2>/dev/null
    gone "$other"
    focused=""
    focus_game
}
# while_game_busy COMMAND...: runs the command while the game's process is held still, as a busy
# machine holds it: keys it sends wait in the game's queue until the game goes on.
while_game_busy() {
    local pid status=0
    pid=$(xdotool getwindowpid "$window") || { echo "while_game_busy: no process for the window" >&2; return 1; }
    kill -STOP "$pid"
    "$@" || status=$?
    kill -CONT "$pid"
    return "$status"
}
# repeats_reach WINDOW COUNT: waits (30 s at most) until the held key's repeats have reached the
# window COUNT times: the window has the keyboard and the X server goes on repeating the key.
repeats_reach() {
    local listener seen=0 _
    xev -id "$1" -event keyboard >"$case_dir/repeats-$1" 2>/dev/null &
    listener=$!
    for _ in $(seq 300); do
        seen=$(grep -c '^KeyPress event' "$case_dir/repeats-$1")
        [[ $seen -ge $2 ]] && break
        sleep 0.1
    done
    kill "$listener" 2>/dev/null
    wait "$listener" 2>/dev/null
    [[ $seen -ge $2 ]]
}
# hold KEY SECONDS: holds the key down, letting the X server repeat it, and prints the number of
# key presses the game's window was sent, the first and every repeat.
hold() {
    local key=$1 seconds=$2 listener
    xev -id "$window" -event keyboard >"$case_dir/keys-sent" 2>/dev/null &
    listener=$!
    sleep 0.3
    key_down "$key"
    sleep "$seconds"
    key_up "$key"
    sleep 0.3
    kill "$listener" 2>/dev/null
    wait "$listener" 2>/dev/null
    settle
    grep -c '^KeyPress event' "$case_dir/keys-sent"
}
# hold_until KEY PRESSES: holds the key down until the X server has sent the game's window
# PRESSES key presses (the first and its repeats), lets it go, and prints how many were sent in
# all (the repeat that came while it was let go included).
hold_until() {
    local key=$1 presses=$2 listener _
    xev -id "$window" -event keyboard >"$case_dir/keys-sent" 2>/dev/null &
    listener=$!
    sleep 0.3
    key_down "$key"
    for _ in $(seq 300); do
        [[ $(grep -c '^KeyPress event' "$case_dir/keys-sent") -ge $presses ]] && break
        sleep 0.01
    done
    key_up "$key"
    sleep 0.3
    kill "$listener" 2>/dev/null
    wait "$listener" 2>/dev/null
    settle
    grep -c '^KeyPress event' "$case_dir/keys-sent"
}
# click_at X Y: a click at a place of the client area; click_cell ROW COLUMN: on a cell's middle.
click_at() {
    xdotool mousemove --window "$window" "$(px "$1")" $((bar + $(px "$2"))) click 1
}
click_cell() {
    click_at $((2 + 41 * ($2 - 1) + 18)) $((3 + 40 * ($1 - 1) + 18))
    settle
}
# Moves the pointer to the status line, where it rests on nothing the player plays.
rest_pointer() { xdotool mousemove --window "$window" "$(px 80)" $((bar + $(px 195))); }

# The menus and their items, in order.
menu_items_File=("New Game" "High Scores" "Exit")
menu_items_Help=("Overview of the game")
# The middle of a menu title on the menu bar.
title_x() {
    case $1 in
        File) px 14 ;;
        Help) px 45 ;;
    esac
}
# A menu is a window the window system leaves alone (override-redirect), shown over the game.
is_menu() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
# The id of an open menu of the game's.
open_menu() {
    local id
    for id in $(game_windows); do
        [[ $id != "$window" ]] && is_menu "$id" && { echo "$id"; return 0; }
    done
    return 1
}
# wait_menu: true once a menu is open, within 3 s.
wait_menu() {
    local _
    for _ in $(seq 30); do
        open_menu >/dev/null && return 0
        sleep 0.1
    done
    return 1
}
# choose MENU ITEM [--by-mouse]: chooses a menu item as a player does: from the keyboard, F10
# selects File, Right goes to Help, Down opens the menu, Down walks to the item and Return
# chooses it; by the mouse, a click on the title opens the menu and a click on the item chooses
# it. False, told, when no menu opened.
choose() {
    local menu=$1 item=$2 how=${3:-} index=-1 i
    local -n items="menu_items_$menu"
    for i in "${!items[@]}"; do
        [[ ${items[$i]} == "$item" ]] && index=$i
    done
    [[ $index -ge 0 ]] || { echo "choose: no item $item in $menu" >&2; return 2; }
    if [[ $how == --by-mouse ]]; then
        xdotool mousemove --window "$window" "$(title_x "$menu")" $((bar / 2)) click 1
        wait_menu || { echo "choose: a click on $menu opened no menu" >&2; return 1; }
        sleep 0.2
        local popup
        popup=$(open_menu)
        eval "$(xdotool getwindowgeometry --shell "$popup")"  # WIDTH, HEIGHT
        xdotool mousemove --window "$popup" $((WIDTH / 2)) $((HEIGHT * (2 * index + 1) / (2 * ${#items[@]}))) click 1
    else
        send_keys F10
        sleep 0.2
        [[ $menu == Help ]] && { xdotool key Right; sleep 0.2; }
        xdotool key Down
        wait_menu || { echo "choose: F10 and Down opened no $menu menu" >&2; return 1; }
        sleep 0.1
        for ((i = 0; i < index; i++)); do
            xdotool key Down
            sleep 0.05
        done
        xdotool key Return
    fi
    sleep 0.3
}

# enter_name NAME: the NAME prompt answered: its default text replaced by NAME (nothing for an
# empty name) and sent by Return. False, told, when no prompt came or it did not close.
enter_name() {
    local prompt
    prompt=$(wait_window NAME) || { echo "enter_name: no NAME prompt came" >&2; return 1; }
    focus_game
    xdotool key End shift+Home BackSpace
    [[ -z $1 ]] || xdotool type --delay 20 "$1"
    xdotool key Return
    gone "$prompt" || { echo "enter_name: Return did not close the NAME prompt" >&2; return 1; }
}
# cancel_name: the NAME prompt cancelled, by Escape.
cancel_name() {
    local prompt
    prompt=$(wait_window NAME) || { echo "cancel_name: no NAME prompt came" >&2; return 1; }
    focus_game
    xdotool key Escape
    gone "$prompt" || { echo "cancel_name: Escape did not close the NAME prompt" >&2; return 1; }
}
# close_by KEY WINDOW: the window closed by a key (Return on its default button, Escape).
close_by() {
    focus_game
    xdotool key "$1"
    gone "$2"
}

# new_game: File > New Game from the keyboard, and the game's first board on show; the case
# cannot go on without it.
new_game() {
    choose File "New Game" "$@" || abandon "File > New Game could not be chosen"
    settle
}
# The keys that solve the N-th game of a run, in the array solving, up to the one that solves it.
solving_keys_of() {
    local n=${1:-1} keys
    mapfile -t solving < <(run_solver "$n")
    keys=$(keys_up_to_solved "$(run_solver --board "$n" 0)" "${solving[@]}") || return 1
    mapfile -t solving <<<"$keys"
}
# The board of the N-th game of a run right after its shuffle.
shuffled_board() { run_solver --board "${1:-1}" 0; }
