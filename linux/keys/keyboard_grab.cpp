/*
 * Takes one keyboard from the system once a player has claimed it, then tells which of its events
 * are the program's alone. Consider can be called again and again: a refused grab leaves grabbed_
 * false, so the next call that meets the conditions tries anew.
 */
#include "keyboard_grab.h"

#include "event_batch.h"

std::optional<Player> ClaimedBy(const RoutingState& state, uint32_t keyboard) {
  // 0 stands for no keyboard; unchecked, it would match a seat whose Keyboard is 0.
  if (keyboard == 0) return std::nullopt;
  for (std::size_t i = 0; i < ClaimingPlayers(state); ++i)
    if (state.Seats[i].Keyboard == keyboard) return PlayerAt(i);
  return std::nullopt;
}

void KeyboardGrab::Consider(std::optional<Player> player, bool anyKeyDown, bool eventsWaiting, LineSink& notices) {
  if (grabbed_ || !player || anyKeyDown || eventsWaiting) return;
  if (controls_.empty()) {
    grabbed_ = device_.Grab(witness_);
    return;
  }
  if (told_) return;
  told_ = true;
  notices.WriteLine("Player " + std::to_string(NumberOf(*player)) + "'s keyboard " + controls_ +
                    " too: it is left to the system, which gets its keys as typed.");
}

bool KeyboardGrab::ProgramsAlone(const input_event& event) {
  return grabbed_ &&
         witness_.Classify(EventMicroseconds(event), event.code, event.value) == GrabbedEvent::ProgramsAlone;
}

void KeyboardGrab::Release() {
  if (!grabbed_) return;
  device_.Ungrab();
  grabbed_ = false;
}
