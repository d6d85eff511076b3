#!/usr/bin/env bash
# Runs a command in a throwaway virtual machine on this machine's own files:
# Debian's kernel under qemu, with this machine's root shared over 9p as the
# virtual machine's root (its /tmp and /run are its own, but for the
# folder in /tmp that the command is started from). For programs that
# this machine's kernel cannot start, such as Wine's 32-bit ones where the
# kernel offers no IA-32 emulation.
# The command runs as root in the current folder with the KF_* and CI
# variables of the caller; its output comes to standard output, and its exit
# status is this script's (124 when the machine did not end in time).
# Usage: in-vm.sh <seconds> <command> [args...]
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/vm-env.sh"

if [[ $# -lt 2 ]]; then
  echo "usage: in-vm.sh <seconds> <command> [args...]" >&2; exit 2
fi
seconds="$1"; shift
fetch_vm_kernel || { echo "no kernel for the virtual machine" >&2; exit 1; }

# The job file and the initramfs must be seen from inside, where /tmp is
# not this machine's.
work="$(mktemp -d /var/tmp/keyforker-vm.XXXXXX)" || exit 1
trap 'rm -rf "$work"' EXIT

{
  echo "cd $(printf '%q' "$PWD") || exit 1"
  compgen -e | grep -E '^(KF_|CI$)' | while read -r name; do
    printf 'export %s=%q\n' "$name" "${!name}"
  done
  printf 'exec'; printf ' %q' "$@"; echo
} >"$work/job.sh"
# The virtual machine has a /tmp of its own: a job in this machine's /tmp
# gets its folder there.
if [[ "$PWD" == /tmp/* ]]; then
  entry="${PWD#/tmp/}"
  echo "${entry%%/*}" >"$work/tmp-entry"
fi

stage="$work/stage"
mkdir -p "$stage/modules"
# The input modules after the share modules: a job may make uinput
# devices (a keyboard, a pad) and read them through evdev.
for module in "${vm_share_modules[@]}" "${vm_input_modules[@]}"; do
  cp "$vm_modules/kernel/$module" "$stage/modules/"
  basename "$module" >>"$stage/modules/order"
done
pack_initramfs "$stage" "$root/scripts/in-vm-init.sh" "$work/initrd.gz" \
  sh mount insmod poweroff mkdir cat chmod chroot sed sync echo || exit 1

# Passes on the job's lines of the serial console, as they come, and writes
# its exit status to <file>.
console_to_output() {  # console_to_output <file>
  local line on=""
  while IFS= read -r line; do
    line="${line%$'\r'}"
    # The console clears the screen just before the first line.
    if [[ "$line" == *"kf-vm: start" ]]; then on=1
    elif [[ "$line" =~ ^kf-vm:\ exit\ ([0-9]+)$ ]]; then echo "${BASH_REMATCH[1]}" >"$1"; on=""
    elif [[ "$line" == "kf-vm: "* || -n "$on" ]]; then printf '%s\n' "$line"
    fi
  done
}

# TCG: KVM is not offered to these machines. Wine needs far more memory than
# the Linux suite; 9p's multidevs=remap keeps inode numbers unique across the
# shared filesystems.
timeout --foreground -k 5 "$seconds" qemu-system-x86_64 -accel tcg -smp 2 -m 6G \
  -kernel "$vm_kernel" -initrd "$work/initrd.gz" \
  -append "console=ttyS0 panic=-1 quiet kfjob=$work/job.sh" \
  -virtfs local,path=/,mount_tag=host,security_model=passthrough,multidevs=remap \
  -nic none -nographic -no-reboot -monitor none -serial stdio </dev/null 2>&1 |
  console_to_output "$work/status"
qemu_status="${PIPESTATUS[0]}"
if [[ "$qemu_status" -eq 124 ]]; then
  echo "the virtual machine did not end within $seconds s" >&2
  exit 124
fi
[[ -f "$work/status" ]] || { echo "the virtual machine ended without running the command" >&2; exit 1; }
exit "$(cat "$work/status")"
