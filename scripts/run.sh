#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it: the Linux
# program, with the sample settings beside it, on this machine's keyboards.
# Where this machine has no keyboard this user may read or no /dev/uinput to
# write to (a server, a container, a build machine), it shows the real
# program at work in a virtual machine instead, with Debian's own kernel:
# two virtual keyboards type a short session while this terminal shows what
# the program prints and, for each player, the keys typed and the keys it
# sent; then it says how to run it on a computer with keyboards.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Bits of KEY_ENTER and of every letter in the lowest word of a device's key
# capabilities in sysfs: the test the program makes for a keyboard.
keyboard_bits=0
for bit in 28 {16..25} {30..38} {44..50}; do keyboard_bits=$((keyboard_bits | (1 << bit))); done

readable_keyboard() {
  local node caps
  for node in /dev/input/event*; do
    [[ -r "$node" ]] || continue
    caps="/sys/class/input/$(basename "$node")/device/capabilities/key"
    [[ -r "$caps" ]] || continue
    read -r -a words < "$caps"
    (( ${#words[@]} > 0 )) || continue
    if (( (16#${words[-1]} & keyboard_bits) == keyboard_bits )); then return 0; fi
  done
  return 1
}

why_not_here=""
modules="/lib/modules/$(uname -r)"
if [[ ! -e /dev/uinput ]] && grep -qs 'uinput\.ko' "$modules/modules.dep" "$modules/modules.builtin"; then
  why_not_here="this machine has no /dev/uinput (as root: modprobe uinput)"
elif [[ ! -e /dev/uinput ]]; then
  why_not_here="this machine has no /dev/uinput (its kernel has no uinput)"
elif [[ ! -w /dev/uinput ]]; then
  why_not_here="this user may not write to /dev/uinput (see dist/60-keyforker.rules)"
elif ! readable_keyboard; then
  why_not_here="this user may read no keyboard in /dev/input (group \"input\", dist/60-keyforker.rules)"
fi

# Each long step says what it does first, and the build shows its progress,
# so that no minute passes in silence.
step() { echo "== $*"; }

# configure_and_build <preset> <build-dir> <targets...>
configure_and_build() {
  local preset="$1" dir="$2"
  shift 2
  step "configuring $dir"
  cmake -S "$root" --preset "$preset" -B "$dir" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
  step "building ${*} (a few minutes the first time)"
  cmake --build "$dir" -j "$(nproc)" --target "$@"
}

mkdir -p "$root/build"
if [[ -z "$why_not_here" ]]; then
  step "checking the packages the Linux program needs"
  "$root/scripts/install-deps.sh" run
  build="$root/build/linux"
  configure_and_build program "$build" keyforker
  program="$build/linux/keyforker"
  # The program's own order: the player's own settings, else the sample
  # beside it.
  settings="$program.ini"
  config_home="${XDG_CONFIG_HOME:-}"
  [[ "$config_home" == /* ]] || config_home="${HOME:-}/.config"
  [[ -e "$config_home/keyforker/keyforker.ini" ]] && settings="$config_home/keyforker/keyforker.ini"
  echo "starting $program (settings: $settings); press Ctrl+C to end"
  exec "$program"
fi

echo "Keyforker cannot start here: $why_not_here."
echo "It is shown at work in a virtual machine instead."
step "checking the packages the program and the virtual machine need"
"$root/scripts/install-deps.sh" demo
build="$root/build/demo"
configure_and_build demo "$build" keyforker vm_demo

source "$root/scripts/vm-env.sh"
step "getting the virtual machine's kernel, Debian's own"
fetch_vm_kernel
step "packing the program and the session for the virtual machine"
stage="$build/stage-demo"
rm -rf "$stage" && mkdir -p "$stage/opt"
stage_program "$build" "$stage"
cp "$build/tests/vm/vm_demo" "$stage/bin/"
cp "$root/dist/keyforker.ini" "$stage/opt/keyforker.ini"
echo '/bin/vm_demo /bin/keyforker /opt/keyforker.ini 2>&1' >"$stage/suite.sh"
make_vm_initramfs "$stage" "$build/demo.initrd.gz"

# The session's lines as they come: the machine writes its console to the
# log, which is shown from the session's first line to its end.
log="$build/demo.serial.log"
: >"$log"
echo "starting the virtual machine (about 10 s under emulation)"
boot_vm "$build/demo.initrd.gz" "$log" 300 &
machine=$!
# The console's first line may begin with the firmware's terminal codes.
tail -n +1 -f --pid="$machine" "$log" |
  sed -un '/Two keyboards are plugged in/,/^kf-vm: suite ended/{s/^.*\(Two keyboards\)/\1/;/^kf-vm:/!p}'
wait "$machine" || true

cat <<'TEXT'

That was the real program. To play, run bash scripts/run.sh on a computer
with keyboards, as a player in the group "input" (see "Permissions, once"
in README.md): it builds build/linux/linux/keyforker and starts it in the
terminal with the sample settings beside it (or your own,
~/.config/keyforker/keyforker.ini). Each player presses RETURN on their own
keyboard; then, for each key a player types, it also sends the key of that
player's table. Press Ctrl+C to end it.
TEXT
