# Shared by the tests that play the real program: counted checks and a copy of the game that
# runs in place. Sourced, not run.

failures=0
# check DESCRIPTION COMMAND...: runs the command, reports and counts a failure.
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

# copy_of_the_game PROGRAM FOLDER: the program with the shipped sound and table beside it.
copy_of_the_game() {
    local program=$1 folder=$2
    mkdir -p "$folder"
    cp "$program" "$folder/tavlora"
    cp -r "$source_dir/sound" "$source_dir/highscores" "$folder/"
}

# copy_of_the_game_with_swish PROGRAM FOLDER: the same, and the swish plugin built beside the
# program when there is one, so that the copy plays its swish (without it, it plays silent).
copy_of_the_game_with_swish() {
    copy_of_the_game "$1" "$2"
    local plugin
    plugin="$(dirname "$1")/tavlora-swish.so"
    if [[ -e "$plugin" ]]; then cp "$plugin" "$2/"; fi
}

# name_in TABLE OFFSET: the name stored at a byte offset, trailing blanks dropped.
name_in() {
    dd if="$1" bs=1 skip="$2" count=20 status=none | sed 's/ *$//'
}

# The summary line and the status: 0 when every check passed.
finish_checks() {
    if [[ $failures -ne 0 ]]; then
        echo "$1: $failures checks failed"
        exit 1
    fi
    echo "$1: every check passed"
}
