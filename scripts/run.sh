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
if [[ ! -e /dev/uinput ]]; then
  why_not_here="this machine has no /dev/uinput (no uinput in its kernel)"
elif [[ ! -w /dev/uinput ]]; then
  why_not_here="this user may not write to /dev/uinput (see dist/60-keyforker.rules)"
elif ! readable_keyboard; then
  why_not_here="this user may read no keyboard in /dev/input (group \"input\", dist/60-keyforker.rules)"
fi

if [[ -z "$why_not_here" ]]; then
  "$root/scripts/install-deps.sh" run
  build="$root/build/linux"
  cmake -S "$root" --preset program -B "$build" >/dev/null
  cmake --build "$build" -j "$(nproc)" --target keyforker >/dev/null
  program="$build/linux/keyforker"
  echo "starting $program (settings: $program.ini); press Ctrl+C to end"
  exec "$program"
fi

echo "Keyforker cannot start here: $why_not_here."
echo "It is shown at work in a virtual machine instead."
"$root/scripts/install-deps.sh" demo
build="$root/build/demo"
cmake -S "$root" --preset demo -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target keyforker vm_demo >/dev/null

source "$root/scripts/vm-env.sh"
fetch_vm_kernel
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

On a computer with keyboards, as a player in the group "input" (see
"Permissions, once" in README.md), run bash scripts/run.sh there: it builds
and starts build/linux/linux/keyforker, which asks each player to press RETURN on
their own keyboard and then sends, for each key a player types, the key of
that player's table in the settings file. Press Ctrl+C to end it.
TEXT
