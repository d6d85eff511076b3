# Sourced by the scripts that run Windows programs: a quiet Wine with a
# prefix of the build tree's own, and an X display (a virtual one when none
# is set). Call stop_virtual_display when done.
# Usage: source wine-env.sh <build-dir>

export WINEPREFIX="$1/wineprefix"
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

prepare_wine_prefix() {
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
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
