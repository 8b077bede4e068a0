# shellcheck shell=bash disable=SC2154
# driver-windows.sh: the verbs of the player-level cases for the Windows program (PROGRAM,
# tavlora.exe in its ready folder) under Wine, on the private X server of DISPLAY with no
# window manager: Wine draws no frame then, so the X window of each of the game's windows is its
# client area (the game window's with the menu bar over it). Sourced by play-cases after
# verbs.sh, which holds the verbs written on top of these.

driver_begin() {
    for tool in wine wineserver xdotool xwininfo xprop xev import convert; do
        command -v "$tool" >/dev/null || { echo "driver-windows: $tool is missing (tools/install-deps)" >&2; return 1; }
    done
    [[ -n $accessible_names ]] || { echo "driver-windows: --accessible-names is needed" >&2; return 1; }
    # The prefix the run's groups share, else one of this run's own.
    local place=$wine_prefix
    if [[ -z $place ]]; then
        place=$run_dir/wine
        "$here/wine-prefix" make "$place" || return 1
    fi
    source "$here/wine-environment.sh"
    wine_environment "$place"
    dpi_file=$place/dpi
    [[ -s $dpi_file ]] || echo 96 >"$dpi_file"
    # One Wine session for the run's games: its server and services started once, not per game,
    # and kept till driver_end, so that no game starts while an idle server is going away.
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1
}
driver_end() {
    # Whatever still runs in the prefix, and the desktop's dpi as it was.
    [[ -n ${WINEPREFIX:-} ]] || return 0
    if [[ -s ${dpi_file:-} && $(cat "$dpi_file") != 96 ]]; then
        set_desktop_dpi 96
    fi
    wineserver -k 2>/dev/null || true
}

# The solving_keys program's answers, asked once a run.
run_solver() {
    local answer="$run_dir/solver-${*// /-}"
    [[ -s $answer ]] || wine "$solver" "$@" 2>/dev/null | tr -d '\r' >"$answer"
    cat "$answer"
}

# fresh_copy [FOLDER]: a fresh copy of the game's ready folder (tavlora.exe, sound\,
# highscores\) as FOLDER (default "game") in the case's scratch folder: $game_folder.
fresh_copy() {
    game_folder=$case_dir/${1:-game}
    mkdir -p "$(dirname "$game_folder")"
    cp -r "$(dirname "$program")" "$game_folder"
}
table_file() { echo "$game_folder/highscores/highscores.dat"; }
sound_folder() { echo "$game_folder/sound"; }

# The desktop's dots per inch, Windows' LogPixels: what its scaling setting changes.
set_desktop_dpi() {
    [[ $(cat "$dpi_file") == "$1" ]] && return 0
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    echo "$1" >"$dpi_file"
}

# launch_game DIR: starts the copy in $game_folder from the working folder DIR and waits for its
# window: $game_pid, $window.
launch_game() {
    local from=$1 earlier_gone=no _
    # Wine takes the windows of an earlier case's game away in its own time, and this game's
    # window is found by its title: the earlier one must be gone first.
    for _ in $(seq 100); do
        [[ -z $(game_windows) ]] && { earlier_gone=yes; break; }
        sleep 0.1
    done
    [[ $earlier_gone == yes ]] || abandon "an earlier game's window was still on show 10 s after its end"
    status_file=$case_dir/status
    rm -f "$status_file"
    # Wine's errors go to the case's log, told should the case fail.
    (cd "$from" && WINEDEBUG=-all,err+all wine "$game_folder/tavlora.exe"; echo $? >"$status_file") \
        >>"$case_dir/game.log" 2>&1 &
    game_pid=$!
    game_runs=yes
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tavlora$' 2>/dev/null | head -1) || true
    if [[ -z $window ]]; then
        echo "    Wine's programs running: $(pgrep -a 'exe$|wineserver' | awk '{ print $2 }' | paste -sd ' ')"
        abandon "no window titled Tavlora appeared within 30 s of the start"
    fi
}

# The visible windows of the game, its menus among them.
game_windows() { xdotool search --onlyvisible --classname '^tavlora\.exe$' 2>/dev/null; }

# Wine's own desktop hands the keyboard to a window as it maps: nothing to start.
with_window_manager() { :; }

# Gives the keyboard to the game: a click on its status line, which plays nothing, the first
# time; Wine gives it to the window shown last itself.
focus_game() {
    [[ ${focused:-} == "$window" ]] && return 0
    rest_pointer
    xdotool click 1
    sleep 0.3
    focused=$window
}
send_keys() { focus_game; xdotool key --delay "${key_delay:-40}" "$@"; }
key_down() { focus_game; xdotool keydown "$1"; }
key_up() { xdotool keyup "$1"; }

# What a screen reader is told of the window titled TITLE, one line a thing shown:
# name, kind (window, text, box, button or other), value, description and states ("read-only",
# "editable"), tab-separated.
# Wine's accessible objects of the system's controls give no role of their own: the kind is
# their window's class.
told() {
    local title=${1:-Tavlora} lines
    lines=$(wine "$accessible_names" "$title" 2>/dev/null | tr -d '\r') ||
        { echo "told: no window titled $title" >&2; return 1; }
    awk -F'\t' -v OFS='\t' '$5 ~ /^shown/ {
        kind = "other"
        if ($6 ~ /^(#32770|TavloraGame|TavloraHighScores)$/) kind = "window"
        else if ($6 == "Static") kind = "text"
        else if ($6 == "Edit") kind = "box"
        else if ($6 == "Button") kind = "button"
        sub(/^shown ?/, "", $5)
        print $1, kind, $4, $2, $5 }' <<<"$lines"
}

# game_ended [SECONDS]: waits for the game to end (default 20 s) and prints its exit status;
# false when it is still running.
game_ended() {
    local waited=0 limit=$((${1:-20} * 10))
    while [[ ! -s $status_file && $waited -lt $limit ]]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    [[ -s $status_file ]] || return 1
    wait "$game_pid" 2>/dev/null
    game_runs=no
    cat "$status_file"
}
game_running() { [[ $game_runs == yes && ! -s $status_file ]]; }
# Ends a game the case left running: its Windows process, whose windows Wine then takes away.
end_game() {
    if [[ ${game_runs:-no} == yes ]]; then
        pkill -KILL -P "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_runs=no
    fi
}
