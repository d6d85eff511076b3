#pragma once

#include <string>

// A uinput keyboard that plays a physical one: the program under test sees
// it as one more evdev keyboard. Unless it repeats as real keyboards do, it
// has no EV_REP, so the kernel adds no repeats of its own; a test sends
// value 2 itself. Destroying the object unplugs the keyboard.
class VirtualKeyboard {
 public:
  // Without RETURN the device is a keypad of letters, which the program
  // does not take for a keyboard and never opens. With a pointer it is one
  // device with a touchpad's buttons and motion, as such keyboards are.
  enum class Keys { Full, NoReturn, WithPointer };
  // With EV_REP the kernel repeats a held key as it does a real keyboard's:
  // after 250 ms, every 33 ms.
  enum class Repeats { No, AsRealKeyboards };
  // `phys` is the place it says it is plugged into, as a USB keyboard's
  // "usb-0000:00:14.0-2/input0"; by it the program knows a keyboard that
  // comes back.
  explicit VirtualKeyboard(const std::string& name, Keys keys = Keys::Full, const std::string& phys = "",
                           Repeats repeats = Repeats::No);
  ~VirtualKeyboard();
  VirtualKeyboard(const VirtualKeyboard&) = delete;
  VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

  void Press(int code) { Send(code, 1); }
  void Repeat(int code) { Send(code, 2); }
  void Release(int code) { Send(code, 0); }
  void Tap(int code) {
    Press(code);
    Release(code);
  }
  // Writes one key event and its SYN_REPORT.
  void Send(int code, int value);
  // Moves its pointer (a keyboard WithPointer): one motion and its report.
  void Move(int dx, int dy);
  void Unplug();

  // Its evdev node, /dev/input/eventN.
  const std::string& Node() const { return node_; }

 private:
  int fd_ = -1;
  std::string node_;
};
