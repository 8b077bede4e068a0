# shellcheck shell=bash
# wine_environment PLACE: Wine's environment for the prefix in PLACE/prefix, with a home of its
# own in PLACE/home: 64-bit, quiet, no Mono or Gecko prompts and no menu entries for the host's
# desktop. Sourced by wine-prefix and driver-windows.sh.
wine_environment() {
    export WINEPREFIX=$1/prefix WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
    export HOME=$1/home XDG_DATA_HOME=$1/home/.local/share XDG_CONFIG_HOME=$1/home/.config
}
