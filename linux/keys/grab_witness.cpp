/*
 * Sorts a grabbed keyboard's events by whether the system had them. Start empties the list, Add
 * fills it and Classify removes each match, so LeavesAKeyDown judges only what remains.
 */
#include "grab_witness.h"

void GrabWitness::Start(int64_t fromMicroseconds) {
  from_ = fromMicroseconds;
  count_ = 0;
}

bool GrabWitness::Add(int64_t microseconds, uint16_t code, int32_t value) {
  if (count_ == Capacity) return false;
  had_[count_++] = {microseconds, code, value};
  return true;
}

bool GrabWitness::LeavesAKeyDown() const {
  for (std::size_t i = 0; i < count_; ++i) {
    bool laterOfTheSameKey = false;
    for (std::size_t later = i + 1; later < count_ && !laterOfTheSameKey; ++later)
      laterOfTheSameKey = had_[later].Code == had_[i].Code;
    // Only a key's last event counts: 1 then 0 leaves it up, 1 then 2 leaves it down.
    if (!laterOfTheSameKey && had_[i].Value != 0) return true;
  }
  return false;
}

GrabbedEvent GrabWitness::Classify(int64_t microseconds, uint16_t code, int32_t value) {
  // An event at exactly from_ is not settled by time but looked up in the list.
  if (microseconds < from_) return GrabbedEvent::SystemHad;
  for (std::size_t i = 0; i < count_; ++i) {
    const Had& had = had_[i];
    if (had.Microseconds != microseconds || had.Code != code || had.Value != value) continue;
    // In order, so that LeavesAKeyDown reads what is left.
    for (std::size_t next = i + 1; next < count_; ++next) had_[next - 1] = had_[next];
    --count_;
    return GrabbedEvent::SystemHad;
  }
  return GrabbedEvent::ProgramsAlone;
}
