# Sourced by the scripts that run Windows programs: a quiet Wine with a
# prefix of the build tree's own (or at KF_WINEPREFIX), and an X display (a virtual one when none
# is set). Call stop_virtual_display when done.
# Usage: source wine-env.sh <build-dir>

# Absolute: Wine takes a relative prefix from the folder it is started in.
export WINEPREFIX="$(realpath -m "${KF_WINEPREFIX:-$1/wineprefix}")"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

virtual_display_pid=""

# Wine runs a 32-bit Windows program as a 32-bit Linux process. A kernel
# without IA-32 emulation (or a virtual machine that offers none) starts no
# such process: every Windows program then fails with "Exec format error".
can_run_32bit_programs() {
  /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

start_virtual_display() {
  if [[ -n "${DISPLAY:-}" ]]; then return 0; fi
  local n
  for n in $(seq 90 140); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    virtual_display_pid=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do
      [[ -e /tmp/.X11-unix/X$n ]] && { echo "no display set: using virtual display :$n (Xvfb)"; return 0; }
      sleep 0.1
    done
    kill "$virtual_display_pid" 2>/dev/null || true
    virtual_display_pid=""
    unset DISPLAY
  done
  echo "could not start a virtual display" >&2
  return 1
}

stop_virtual_display() {
  if [[ -n "$virtual_display_pid" ]]; then
    kill "$virtual_display_pid" 2>/dev/null || true
    wait "$virtual_display_pid" 2>/dev/null || true
    virtual_display_pid=""
  fi
}

# A new prefix takes Wine seconds here and minutes on an emulated machine:
# one is made once per version of Wine, kept untouched, and copied into each
# build tree.
wine_prefix_cache="${KF_WINE_CACHE:-/var/cache/keyforker-wine}"

# Makes a new prefix in the empty or missing folder <dir>.
make_wine_prefix() {  # make_wine_prefix <dir>
  mkdir -p "$1" || return 1
  WINEPREFIX="$1" wineboot -i >/dev/null 2>&1
  WINEPREFIX="$1" wineserver -w
  [[ -f "$1/system.reg" ]] || { echo "Wine could not make a prefix" >&2; return 1; }
}

prepare_wine_prefix() {
  [[ -f "$WINEPREFIX/system.reg" ]] && return 0
  # Not root: a prefix of the tree's own, made anew.
  mkdir -p "$wine_prefix_cache" 2>/dev/null || { make_wine_prefix "$WINEPREFIX"; return; }
  local version kept
  version="$(dpkg-query -W -f '${Version}' wine 2>/dev/null || echo unknown)"
  kept="$wine_prefix_cache/prefix-$version"
  rm -rf "$WINEPREFIX" && mkdir -p "$(dirname "$WINEPREFIX")" || return 1
  if [[ -f "$kept/system.reg" ]]; then
    cp -a "$kept" "$WINEPREFIX"
    return
  fi
  # Made where it is used (in the virtual machine that is in its memory,
  # where Wine's many small writes are quick), then kept.
  echo "making a Wine prefix (once; kept in $wine_prefix_cache)"
  make_wine_prefix "$WINEPREFIX" || return 1
  local fresh="$kept.new.$$"
  rm -rf "$fresh"
  cp -a "$WINEPREFIX" "$fresh" && rm -rf "$kept" && mv "$fresh" "$kept" || rm -rf "$fresh"
}

# Keeps one Wine server and its services running across many short Wine
# processes, which then start in a tenth of a second instead of seconds.
# They are started here, detached from this shell's output, because services
# started by a test would hold the test runner's output pipes open.
start_wine_services() {
  wineserver -p </dev/null >/dev/null 2>&1
  # Xvfb runs no window manager; a managed window makes Wine wait for one
  # on every hide and close.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
}

stop_wine_services() {
  wineserver -k 2>/dev/null || true
}
