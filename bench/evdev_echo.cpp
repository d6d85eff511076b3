// The floor the Linux program's latency is set beside: reads one evdev
// device and writes each of its key events, with a SYN_REPORT, to a uinput
// device of its own ("Evdev echo") with the same keys. Nothing else: no
// tables, no library.
// Usage: evdev_echo /dev/input/eventN
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: evdev_echo /dev/input/eventN\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  const int out = open("/dev/uinput", O_WRONLY | O_CLOEXEC);
  if (in < 0 || out < 0) {
    std::perror("evdev_echo: open");
    return 1;
  }
  // The echo has the keys of its source, no more: a source that is no
  // keyboard (no RETURN) makes an echo that is none either.
  unsigned char keys[KEY_MAX / 8 + 1] = {};
  ioctl(in, EVIOCGBIT(EV_KEY, sizeof keys), keys);
  ioctl(out, UI_SET_EVBIT, EV_KEY);
  for (int code = 0; code <= KEY_MAX; ++code) {
    if (keys[code / 8] & (1 << (code % 8))) ioctl(out, UI_SET_KEYBIT, code);
  }
  uinput_setup setup{};
  setup.id.bustype = BUS_VIRTUAL;
  std::strncpy(setup.name, "Evdev echo", UINPUT_MAX_NAME_SIZE - 1);
  if (ioctl(out, UI_DEV_SETUP, &setup) != 0 || ioctl(out, UI_DEV_CREATE) != 0) {
    std::perror("evdev_echo: uinput");
    return 1;
  }
  input_event batch[64];
  ssize_t n;
  while ((n = read(in, batch, sizeof batch)) > 0) {
    for (size_t i = 0; i < static_cast<size_t>(n) / sizeof batch[0]; ++i) {
      if (batch[i].type != EV_KEY) continue;
      input_event pair[2] = {};
      pair[0].type = EV_KEY;
      pair[0].code = batch[i].code;
      pair[0].value = batch[i].value;
      pair[1].type = EV_SYN;
      pair[1].code = SYN_REPORT;
      if (write(out, pair, sizeof pair) != static_cast<ssize_t>(sizeof pair)) return 1;
    }
  }
  ioctl(out, UI_DEV_DESTROY);
  return 0;
}
