# Sourced by the scripts that run programs in a throwaway virtual machine:
# Debian's own kernel (downloaded once, unpacked, never installed), an
# initramfs with busybox, and a boot under qemu that ends by itself.
# Functions: fetch_vm_kernel, make_vm_initramfs, boot_vm.

vm_cache="${KF_VM_CACHE:-/var/cache/keyforker-vm}"

# The modules kept from the kernel package, in the order they load: the two
# input devices of the Linux suite, and what mounts this machine's own files
# in the virtual machine (virtio and 9p).
vm_input_modules=(drivers/input/evdev.ko drivers/input/misc/uinput.ko)
vm_share_modules=(drivers/virtio/virtio_ring.ko drivers/virtio/virtio.ko
  drivers/virtio/virtio_pci_modern_dev.ko drivers/virtio/virtio_pci_legacy_dev.ko
  drivers/virtio/virtio_pci.ko fs/netfs/netfs.ko fs/fscache/fscache.ko
  net/9p/9pnet.ko net/9p/9pnet_virtio.ko fs/9p/9p.ko)

# The versioned kernel package that linux-image-amd64 depends on.
kernel_package() {
  apt-cache depends linux-image-amd64 2>/dev/null |
    sed -nE 's/^ *Depends: (linux-image-[0-9][^ ]*)$/\1/p' | head -1
}

# Whether <dir> holds the kernel <version> and every module kept.
vm_kernel_complete() {  # vm_kernel_complete <dir> <version>
  local module
  [[ -f "$1/boot/vmlinuz-$2" ]] || return 1
  for module in "${vm_input_modules[@]}" "${vm_share_modules[@]}"; do
    [[ -f "$1/lib/modules/$2/kernel/$module" ]] || return 1
  done
}

# Sets vm_kernel (the vmlinuz) and vm_modules (its lib/modules/<version>),
# downloading the kernel package when this machine has not unpacked it yet.
# Only the kernel and the modules above are kept.
fetch_vm_kernel() {
  local package version dir
  package="$(kernel_package)"
  if [[ -z "$package" ]]; then
    # A machine whose package lists were never fetched.
    apt-get update -qq >/dev/null 2>&1
    package="$(kernel_package)"
  fi
  if [[ -z "$package" ]]; then
    echo "cannot tell which kernel package linux-image-amd64 depends on" >&2
    return 1
  fi
  version="${package#linux-image-}"
  dir="$vm_cache/$package"
  if ! vm_kernel_complete "$dir" "$version"; then
    echo "downloading $package (once; kept in $vm_cache)"
    local work
    mkdir -p "$vm_cache" && work="$(mktemp -d "$vm_cache/.download.XXXXXX")" || return 1
    # apt-get download writes into the current folder and drops privileges
    # to _apt, which must be able to write there.
    chmod 755 "$work"
    # Stale package lists name a version the mirror no longer has: fetch
    # them anew and try once more.
    if ! (cd "$work" && apt-get download -qq "$package" >/dev/null 2>&1 ||
          { apt-get update -qq >/dev/null 2>&1 && apt-get download -qq "$package" >/dev/null 2>&1; }) ||
       ! (cd "$work" && dpkg -x ./*.deb unpacked); then
      echo "could not download or unpack $package" >&2
      rm -rf "$work"; return 1
    fi
    local kept="$work/kept" modules="lib/modules/$version/kernel" module
    mkdir -p "$kept/boot" && mv "$work/unpacked/boot/vmlinuz-$version" "$kept/boot/" ||
      { rm -rf "$work"; return 1; }
    for module in "${vm_input_modules[@]}" "${vm_share_modules[@]}"; do
      mkdir -p "$kept/$modules/$(dirname "$module")" &&
        mv "$work/unpacked/$modules/$module" "$kept/$modules/$module" || { rm -rf "$work"; return 1; }
    done
    rm -rf "$dir"
    mv "$kept" "$dir" && rm -rf "$work" || return 1
  fi
  vm_kernel="$dir/boot/vmlinuz-$version"
  vm_modules="$dir/lib/modules/$version"
}

# Copies a dynamically linked program's shared libraries (as ldd names
# them, with the loader) into the tree at <root>, at the same paths.
copy_shared_libraries() {  # copy_shared_libraries <root> <program>
  local root="$1" lib
  for lib in $(ldd "$2" 2>/dev/null | grep -oE '/[^ ]+'); do
    mkdir -p "$root$(dirname "$lib")"
    cp -L "$lib" "$root$lib"
  done
}

# Packs <stage> (a folder with the suite's files and a suite.sh) with busybox,
# the input modules and the suite's init script into a gzip'd initramfs at
# <out>.
make_vm_initramfs() {  # make_vm_initramfs <stage> <out>
  local stage="$1" out="$2" root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  mkdir -p "$stage"/{sbin,tmp,run,etc,modules}
  cp "$vm_modules/kernel/drivers/input/evdev.ko" "$stage/modules/"
  cp "$vm_modules/kernel/drivers/input/misc/uinput.ko" "$stage/modules/"
  printf 'root:x:0:0:root:/:/bin/sh\nplayer:x:1000:1000:player:/tmp:/bin/sh\n' >"$stage/etc/passwd"
  printf 'root:x:0:\ninput:x:101:\nplayer:x:1000:\n' >"$stage/etc/group"
  pack_initramfs "$stage" "$root/tests/vm/init.sh" "$out" \
    sh mount insmod poweroff mkdir cat chmod chown ls sleep tar gzip rm cp env id echo dpkg
}

# Packs <stage> with busybox (and links for the <applets> named) and <init>
# as its first process into a gzip'd initramfs at <out>.
pack_initramfs() {  # pack_initramfs <stage> <init> <out> <applets...>
  local stage="$1" init="$2" out="$3" applet
  shift 3
  mkdir -p "$stage"/{bin,dev,proc,sys,modules}
  cp /bin/busybox "$stage/bin/busybox"
  for applet in "$@"; do
    ln -sf busybox "$stage/bin/$applet"
  done
  cp "$init" "$stage/init" && chmod 755 "$stage/init" &&
    (cd "$stage" && find . | cpio -o -H newc --quiet | gzip -1) >"$out"
}

# Boots the kernel with <initrd>, writes the serial console to <log> without
# carriage returns, and gives up after <seconds>. Returns qemu's status (124
# on time-out). One processor, unless KF_VM_CPUS says more: races between
# the program's threads show more often on several.
boot_vm() {  # boot_vm <initrd> <log> <seconds>
  local initrd="$1" log="$2" seconds="$3" status
  # TCG: KVM hangs in nested virtualisation on these machines.
  timeout --foreground -k 5 "$seconds" qemu-system-x86_64 -accel tcg -m 512 -smp "${KF_VM_CPUS:-1}" \
    -kernel "$vm_kernel" -initrd "$initrd" \
    -append "console=ttyS0 panic=-1 quiet" \
    -nic none -nographic -no-reboot -monitor none -serial stdio </dev/null 2>&1 | stdbuf -oL tr -d '\r' >"$log"
  status="${PIPESTATUS[0]}"
  return "$status"
}

# Builds the program and the programs that run beside it in the test machine
# into <build-dir>, the tree of the preset "release" (the benchmarks too).
build_vm_programs() {  # build_vm_programs <build-dir>
  local root dir="$1"
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  mkdir -p "$dir"
  cmake -S "$root" --preset release -B "$dir" >"$dir/configure.log" 2>&1 &&
    cmake --build "$dir" -j "$(nproc)" >"$dir/build.log" 2>&1 || {
      tail -n 30 "$dir/configure.log" "$dir/build.log"; return 1; }
  [[ -x "$dir/linux/keyforker" ]] || { echo "no program at $dir/linux/keyforker" >&2; return 1; }
}

# Puts the program, with its shared libraries, at /bin/keyforker in <stage>.
stage_program() {  # stage_program <build-dir> <stage>
  mkdir -p "$2/bin"
  cp "$1/linux/keyforker" "$2/bin/keyforker"
  copy_shared_libraries "$2" "$1/linux/keyforker"
}

# The outcome of the suite of a boot, for count_test_reports: it passes when
# it ended, with status 0, before the machine powered off; and its report,
# which the suite prints between two marker lines, kept as
# <results>/<name>.xml.
vm_suite_outcome() {  # vm_suite_outcome <log> <name> <results>
  local log="$1" name="$2" results="$3" status
  mkdir -p "$results"
  sed -n '/^kf-vm: report begins$/,/^kf-vm: report ends$/{//!p}' "$log" >"$results/$name.xml"
  [[ -s "$results/$name.xml" ]] || rm -f "$results/$name.xml"
  status="$(sed -nE 's/^kf-vm: suite ended with status ([0-9]+)$/\1/p' "$log" | tail -1)"
  if [[ -z "$status" ]]; then
    echo "the suite did not finish in the virtual machine" >&2
    echo "$name Failed"
  elif [[ "$status" -eq 0 ]]; then
    echo "$name Passed"
  else
    echo "$name Failed"
  fi
}
