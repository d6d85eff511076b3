#pragma once

#include <linux/input.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "key_passage.h"
#include "keyboard_identity.h"
#include "unique_fd.h"

struct libevdev;
class Router;

// One keyboard's event node, opened for reading only: the keys typed on it
// reach the system as before, unless it is taken for the program alone.
// Reads wait on the device, so that a key event costs one wake-up and one
// read.
class InputKeyboard {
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

  int Fd() const { return fd_.Get(); }
  dev_t Node() const { return node_; }
  uint32_t Id() const { return id_; }
  KeyboardIdentity Identity() const;
  void SetId(uint32_t id) { id_ = id; }

  // What one read of the device gave.
  struct Batch {
    input_event Events[64];
    std::size_t Count = 0;
  };

  // Waits for the device's next events and takes what it has. False when
  // the device is gone, or was revoked.
  bool Read(Batch& batch);
  // Hands the key events read to the router. False when the device is gone.
  bool Hand(const Batch& batch, Router& router);
  // Ends the reading for good: a read waiting on the device returns, and
  // every later one fails. The taking ends with it.
  void Revoke();

  // Takes the keyboard for the program alone (EVIOCGRAB): from then on the
  // keys that no table of its player takes go to `passage`. False when
  // another program holds it.
  bool Take(KeyPassage& passage);
  bool Taken() const { return passage_ != nullptr; }
  // Any of its keys down, as its events read so far tell.
  bool AnyKeyDown() const;
  // The last read took every event there was.
  bool ReadAll() const { return readAll_; }

 private:
  bool Resync(Router& router);
  bool SyncKeys(Router& router);
  void Route(Router& router, uint16_t code, int32_t value);
  void Note(uint16_t code, int32_t value);
  bool IsDown(unsigned code) const { return (keysDown_[code / 8] >> (code % 8) & 1) != 0; }

  InputKeyboard(UniqueFd fd, dev_t node, libevdev* device);

  UniqueFd fd_;
  dev_t node_;
  libevdev* device_;
  uint32_t id_ = 0;
  KeyPassage* passage_ = nullptr;
  bool readAll_ = true;
  // The keys as its events read so far leave them; libevdev learns them
  // only when it must resync, so that a key event makes no call into it.
  uint8_t keysDown_[KEY_MAX / 8 + 1] = {};
};
