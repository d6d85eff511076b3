#pragma once

#include <cstddef>
#include <cstdint>

// Whose a key event of a grabbed keyboard is.
enum class GrabbedEvent : uint8_t {
  ProgramsAlone,  // the system gets it only if the program passes it on
  SystemHad,      // the system had it already
};

// What the system had of a keyboard's events around the moment the program
// grabbed it: every event before `From`, a time read before the grab; and,
// from a moment before that time to the grab, the key events that a second
// reader of the keyboard, opened then and read once the grab was done, had.
// The system's readers had exactly what that reader had, so every later
// event is one or the other: by its time alone, an event of the instant of
// the grab could have been the system's or nobody's.
class GrabWitness {
 public:
  // More than a keyboard sends in the moment of a grab; a grab that saw
  // more does not count.
  static constexpr std::size_t Capacity = 32;

  void Start(int64_t fromMicroseconds);
  // A key event the second reader had, in the order it had them. False
  // when there is no room left.
  bool Add(int64_t microseconds, uint16_t code, int32_t value);
  // Whether those events leave a key down for the system, when none was
  // down as the second reader began: the system would never see its
  // release, and the grab must not hold.
  bool LeavesAKeyDown() const;

  // Whose a key event of the grabbed keyboard is, by the kernel's time of
  // the event (microseconds of the clock of `From`). An event that the
  // second reader had is crossed off: the kernel gives each only once.
  GrabbedEvent Classify(int64_t microseconds, uint16_t code, int32_t value);

 private:
  struct Had {
    int64_t Microseconds;
    uint16_t Code;
    int32_t Value;
  };

  int64_t from_ = 0;
  Had had_[Capacity] = {};
  std::size_t count_ = 0;
};
