#pragma once

#include <linux/input.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "device_identities.h"
#include "event_batch.h"
#include "keyboard_device.h"
#include "unique_fd.h"

struct libevdev;

// One keyboard's event node, opened for reading only: the keys typed on it
// reach the system as before, unless it is grabbed for the program alone.
// It reads, and hands what it reads on; what becomes of its keys, and
// whether it is grabbed, is the route's to keep. Reads wait on the device,
// so that a key event costs one wake-up and one read.
class InputKeyboard final : public KeyboardDevice {
 public:
  enum class OpenResult {
    Opened,
    NotWanted,    // the program's own keyboard, or open already
    Denied,       // no permission to read it (yet: udev may grant it a moment later)
    NotKeyboard,  // a device, but no keyboard
    Failed,       // gone meanwhile, or no event device
  };

  ~InputKeyboard();
  InputKeyboard(const InputKeyboard&) = delete;
  InputKeyboard& operator=(const InputKeyboard&) = delete;

  // Opens `path` when `shouldOpen(context, node)` says its device number is
  // wanted.
  static OpenResult Open(const std::string& path, bool (*shouldOpen)(void* context, dev_t node), void* context,
                         std::unique_ptr<InputKeyboard>& keyboard);

  dev_t Node() const { return node_; }
  const std::string& Path() const { return path_; }
  KeyboardIdentity Identity() const;
  // What it has besides its keys ("moves a pointer", "has a wheel"), or
  // "": grabbing it would take those from the system too.
  const std::string& ControlsBesideKeys() const { return controls_; }

  // Reads the device and hands each read to `next`, until the device is
  // gone, its reading was ended (Revoke) or `next` says it is gone.
  void ReadInto(BatchHandler& next);
  // Ends the reading for good: a read waiting on the device returns, and
  // every later one fails. The grab ends with it.
  void Revoke();
  // Whether its device is still there: a device gone while the program was
  // stopped may not have ended its reading yet.
  bool Present() const;

  bool KeysDown(uint8_t (&bits)[KeyState::ByteCount]) override;
  bool Resync(const KeyState& noted, void (*changed)(void* context, uint16_t code, int32_t value),
              void* context) override;
  bool Grab(GrabWitness& witness) override;
  void Ungrab() override;

 private:
  InputKeyboard(UniqueFd fd, dev_t node, std::string path, libevdev* device);
  // Waits for the device's next events and takes what it has. False when
  // the device is gone, or was revoked.
  bool Read(EventBatch& batch);

  UniqueFd fd_;
  dev_t node_;
  std::string path_;
  libevdev* device_;
  std::string controls_;
};
