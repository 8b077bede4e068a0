# shellcheck shell=bash disable=SC2154
# driver-linux.sh: the verbs of the player-level cases for the Qt program (PROGRAM, build/tavlora)
# on the private X server of DISPLAY, with no window manager unless a case asks for one
# (with_window_manager): the X window of each of the game's
# windows is its client area (the game window's with the menu bar over it). Sourced by
# play-cases after verbs.sh, which holds the verbs written on top of these.

driver_begin() {
    for tool in xdotool xwininfo xprop xev import convert python3; do
        command -v "$tool" >/dev/null || { echo "driver-linux: $tool is missing (tools/install-deps)" >&2; return 1; }
    done
    # The accessibility bus comes up when first asked for: asked now, before any game starts.
    "$here/atspi-names" Tavlora >/dev/null 2>&1 || true
}
driver_end() { :; }

# The solving_keys program's answers, asked once a run.
run_solver() {
    local answer="$run_dir/solver-${*// /-}"
    [[ -s $answer ]] || "$solver" "$@" >"$answer"
    cat "$answer"
}

# fresh_copy [FOLDER]: a fresh copy of the game's folder (the program, sound/, highscores/ and
# the swish plugin) as FOLDER (default "game") in the case's scratch folder: $game_folder.
fresh_copy() {
    game_folder=$case_dir/${1:-game}
    copy_of_the_game_with_swish "$program" "$game_folder"
}
table_file() { echo "$game_folder/highscores/highscores.dat"; }
sound_folder() { echo "$game_folder/sound"; }

# The desktop's dots per inch, as Qt reads them from the X server's resources (Xft.dpi): what a
# desktop's scaling setting changes.
set_desktop_dpi() {
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1"
}

# launch_game DIR: starts the copy in $game_folder from the working folder DIR and waits for its
# window: $game_pid, $window.
launch_game() {
    local from=$1
    (cd "$from" && exec env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$game_folder/tavlora") \
        >>"$case_dir/game.log" 2>&1 &
    game_pid=$!
    game_runs=yes
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^Tavlora$' 2>/dev/null | head -1)
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || abandon "the game's window never showed"
}

# The visible windows of the game, its menus among them.
game_windows() { xdotool search --onlyvisible --classname '^tavlora$' 2>/dev/null; }
# Gives the keyboard to the game's topmost window, as a window manager does to the window
# shown last: a message, a prompt or the table over the game, else the game.
focus_game() {
    local top=$window id
    for id in $(game_windows); do
        is_menu "$id" || top=$id
    done
    xdotool windowfocus --sync "$top" 2>/dev/null
}
# Keys go to the window that has the keyboard; with no window manager here, that is the one
# last given it.
send_keys() { focus_game; xdotool key --delay "${key_delay:-40}" "$@"; }
key_down() { focus_game; xdotool keydown "$1"; }
key_up() { xdotool keyup "$1"; }

# What a screen reader is told of the window titled TITLE, one line a thing shown:
# name, kind (window, text, box, button or other), value, description and states ("read-only",
# "editable"), tab-separated.
told() {
    local title=${1:-Tavlora} lines="" _
    for _ in $(seq 30); do
        lines=$("$here/atspi-names" "$title" 2>/dev/null) && break
        sleep 0.3
    done
    [[ -n $lines ]] || { echo "told: no window titled $title in the accessibility tree" >&2; return 1; }
    awk -F'\t' -v OFS='\t' '$5 ~ /^shown/ {
        kind = "other"
        if ($3 ~ /^(frame|dialog|alert|window)$/) kind = "window"
        else if ($3 == "label") kind = "text"
        else if ($3 ~ /^(text|entry|password text)$/) kind = "box"
        else if ($3 == "push button") kind = "button"
        sub(/^shown ?/, "", $5)
        print $1, kind, $4, $2, $5 }' <<<"$lines"
}

# game_ended [SECONDS]: waits for the game to end (default 20 s) and prints its exit status;
# false when it is still running.
game_ended() {
    local waited=0 limit=$((${1:-20} * 10))
    while kill -0 "$game_pid" 2>/dev/null && [[ $waited -lt $limit ]]; do
        [[ "$(ps -o stat= -p "$game_pid" 2>/dev/null)" == Z* ]] && break
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$game_pid" 2>/dev/null && [[ "$(ps -o stat= -p "$game_pid" 2>/dev/null)" != Z* ]]; then
        return 1
    fi
    game_runs=no
    wait "$game_pid"
    echo $?
}
game_running() {
    [[ $game_runs == yes ]] && kill -0 "$game_pid" 2>/dev/null &&
        [[ "$(ps -o stat= -p "$game_pid" 2>/dev/null)" != Z* ]]
}
# Ends a game the case left running, and the case's window manager.
end_game() {
    if [[ ${game_runs:-no} == yes ]]; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_runs=no
    fi
    if [[ -n ${window_manager_pid:-} ]]; then
        kill "$window_manager_pid" 2>/dev/null
        wait "$window_manager_pid" 2>/dev/null
        window_manager_pid=""
        xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
    fi
}

# with_window_manager: the rest of the case runs under a window manager, as on a desktop: it
# gives the keyboard to a window when the window maps. Ready once it names its check window on
# the root window.
with_window_manager() {
    command -v openbox >/dev/null || abandon "openbox is missing (tools/install-deps)"
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
    openbox --sm-disable >>"$case_dir/window-manager.log" 2>&1 &
    window_manager_pid=$!
    local _
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$window_manager_pid" 2>/dev/null || break
        sleep 0.1
    done
    abandon "the window manager did not come up (log: $case_dir/window-manager.log)"
}
