#pragma once

#include <linux/input.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "device_identities.h"
#include "key_state.h"
#include "taking_witness.h"
#include "unique_fd.h"

struct libevdev;

// One keyboard's event node, opened for reading only: the keys typed on it
// reach the system as before, unless it is taken for the program alone.
// It reads and keeps the state of its keys; what becomes of them is the
// event loop's. Reads wait on the device, so that a key event costs one
// wake-up and one read.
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

  dev_t Node() const { return node_; }
  const std::string& Path() const { return path_; }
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
  // The last read took every event there was.
  bool ReadAll() const { return readAll_; }
  // Ends the reading for good: a read waiting on the device returns, and
  // every later one fails. The taking ends with it.
  void Revoke();

  // The keys as its events read so far leave them: the events handed on
  // note themselves here. False for an event that is not the program's to
  // route: the repeat or release of a key pressed for the system alone
  // (held at the open, or when the program went on after a stop).
  bool Note(uint16_t code, int32_t value) { return keys_.Note(code, value); }
  bool AnyKeyDown() const { return keys_.AnyDown(); }
  // The kernel lost events: what came since is incomplete and is dropped.
  // Calls `changed(context, code, value)` for each key whose state differs
  // now from what was noted, noted already, but for the release of a key
  // pressed for the system alone. False when the device is gone.
  bool Resync(void (*changed)(void* context, uint16_t code, int32_t value), void* context);

  // What it has besides its keys ("moves a pointer", "has a wheel"), or
  // "": taking it would take those from the system too.
  const std::string& ControlsBesideKeys() const { return controls_; }
  // Takes the keyboard for the program alone (EVIOCGRAB). False when
  // another program holds it, or the device is gone.
  bool Take();
  // Gives it back to the system.
  void GiveBack();
  bool Taken() const { return taken_; }
  // What becomes of a key event of the taken keyboard.
  TakenKey AfterTaking(const input_event& event) {
    return taking_.Classify(EventMicroseconds(event), event.code, event.value);
  }

  // The program goes on after a stop: what was queued meanwhile was the
  // system's, and the keys are as the device holds them now.
  void GoOn();
  // An event queued while the program stood still: it is dropped unseen.
  bool QueuedWhileStopped(const input_event& event) const { return EventMicroseconds(event) < goneOnAt_; }

  // Whether its device is still there: a device gone while the program was
  // stopped may not have ended its reading yet.
  bool Present() const;

  static int64_t EventMicroseconds(const input_event& event) {
    return static_cast<int64_t>(event.input_event_sec) * 1000000 + event.input_event_usec;
  }

 private:
  InputKeyboard(UniqueFd fd, dev_t node, std::string path, libevdev* device);

  UniqueFd fd_;
  dev_t node_;
  std::string path_;
  libevdev* device_;
  uint32_t id_ = 0;
  bool readAll_ = true;
  std::string controls_;
  bool taken_ = false;
  TakingWitness taking_;
  int64_t goneOnAt_ = 0;
  // libevdev learns the keys only when it must resync, so that a key event
  // makes no call into it.
  KeyState keys_;
};
