#pragma once

#include <linux/input.h>

#include <optional>
#include <string>

#include "grab_witness.h"
#include "keyboard_device.h"
#include "line_sink.h"
#include "player.h"
#include "routing_state.h"

// The player who made `keyboard` their own by pressing RETURN on it;
// nothing for a keyboard no one claimed. With askplayer2 off every other
// keyboard also counts for player 2, but none of them is claimed.
std::optional<Player> ClaimedBy(const RoutingState& state, uint32_t keyboard);

// One keyboard held for the program alone (grab=1 or --grab): grabbed once
// its player has claimed it and it may be, and what the system had of its
// events in the moment of the grab. The route asks it whose an event is;
// it grabs and gives back through the keyboard's device. A keyboard that
// moves a pointer too, or has a wheel or a dial, is left to the system,
// with one line that says what it has.
class KeyboardGrab {
 public:
  // `controls`: what the keyboard has beside its keys, as a line says it
  // ("moves a pointer"), or "" for keys alone.
  KeyboardGrab(KeyboardDevice& device, std::string controls) : device_(device), controls_(std::move(controls)) {}

  // What the grab's tests read; the route asks ProgramsAlone instead.
  bool Grabbed() const { return grabbed_; }

  // Grabs the keyboard that `player` claimed (nothing: no one did) once it
  // may be: not while a key is down (`anyKeyDown`), since the system saw it
  // go down, would never see it come up and would keep it held (the
  // claiming RETURN among them), and not while events wait unread
  // (`eventsWaiting`), which the system had. A keyboard with other controls
  // is told of on `notices`, once.
  void Consider(std::optional<Player> player, bool anyKeyDown, bool eventsWaiting, LineSink& notices);

  // Whether an event of the keyboard is the program's alone: only while it
  // is grabbed, and only one the system did not have.
  bool ProgramsAlone(const input_event& event);

  // Gives it back to the system: the program stops, or ends.
  void Release();

 private:
  KeyboardDevice& device_;
  std::string controls_;
  bool grabbed_ = false;
  bool told_ = false;
  GrabWitness witness_;
};
