#!/bin/sh
# First process of the virtual machine that in-vm.sh boots: mounts this
# machine's own root, which qemu shares over 9p, gives it the kernel's
# filesystems (with /dev/uinput and evdev's nodes, its modules loaded) and a
# /tmp and /run of its own, runs the job in it as its root
# and powers off. The host reads the serial console between "kf-vm: start"
# and "kf-vm: exit N".
export PATH=/bin:/sbin
mount -t devtmpfs dev /dev
mount -t proc proc /proc
mount -t sysfs sys /sys
for module in $(cat /modules/order); do
  insmod "/modules/$module" || echo "kf-vm: could not load $module"
done
job="$(sed -n 's/.*kfjob=\([^ ]*\).*/\1/p' /proc/cmdline)"
mkdir -p /host
if mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000,cache=loose host /host; then
  mount -t proc proc /host/proc
  mount -t sysfs sys /host/sys
  mount -t devtmpfs dev /host/dev
  mkdir -p /host/dev/pts /host/dev/shm
  mount -t devpts devpts /host/dev/pts
  ln -s /proc/self/fd /host/dev/fd
  mount -t tmpfs shm /host/dev/shm
  # /tmp is the virtual machine's own (Wine's and X's sockets live there and
  # cannot on 9p), but for the one folder of this machine's /tmp that the
  # job works in, if any.
  mkdir -p /shared-tmp
  mount -o bind /host/tmp /shared-tmp
  mount -t tmpfs tmp /host/tmp
  chmod 1777 /host/tmp
  if [ -s "/host${job%/*}/tmp-entry" ]; then
    entry="$(cat "/host${job%/*}/tmp-entry")"
    mkdir -p "/host/tmp/$entry"
    mount -o bind "/shared-tmp/$entry" "/host/tmp/$entry"
  fi
  mount -t tmpfs run /host/run
  echo "kf-vm: start"
  # Through a pipe, not the console itself: on a terminal, Wine's console
  # draws its output with cursor movements.
  {
    chroot /host /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      /bin/bash "$job" </dev/null
    echo $? >/job-status
  } 2>&1 | cat
  status="$(cat /job-status)"
  sync
  echo "kf-vm: exit $status"
else
  echo "kf-vm: could not mount this machine's files"
fi
poweroff -f
