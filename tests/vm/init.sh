#!/bin/sh
# First process of the test machine: the kernel's filesystems, the two input
# modules that Debian builds as modules, then the suite, then power off.
# The host reads the serial console; the last line tells the suite's status.
export PATH=/bin:/sbin
mount -t devtmpfs dev /dev
mount -t proc proc /proc
mount -t sysfs sys /sys
# Terminals of their own for the cases that type on one.
mkdir -p /dev/pts
mount -t devpts -o ptmxmode=0666 devpts /dev/pts
mount -t tmpfs run /run
mount -t tmpfs tmp /tmp
chmod 1777 /tmp
insmod /modules/evdev.ko
insmod /modules/uinput.ko
cd /
sh /suite.sh
echo "kf-vm: suite ended with status $?"
poweroff -f
