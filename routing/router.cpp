#include "router.h"

#include <algorithm>
#include <iterator>

void Router::Use(const RoutingSettings& settings) {
  state_.AskPlayer2 = settings.AskPlayer2;
  state_.Players = static_cast<uint8_t>(std::clamp<std::size_t>(settings.Players, 2, MaxPlayers));
  state_.OnePlacePerKeyboard = settings.OnePlacePerKeyboard;
  std::copy(std::begin(settings.Tables), std::end(settings.Tables), std::begin(tables_));
}

void Router::UsePads(const PadTables& tables) { padTables_ = tables; }

void Router::ShowStart() { labels_.ShowLabel(PromptLabel::text0); }

void Router::Arm() {
  labels_.HideLabel(PromptLabel::text0);
  labels_.ShowLabel(PromptLabel::text1a);
  labels_.ShowLabel(PromptLabel::text1b);
  state_.InputArmed = true;
}

void Router::Assign(Player player, uint32_t keyboard) {
  state_.Seats[IndexOf(player)].Keyboard = keyboard;
  // The start walks the players in turn, one prompt at a time: player 1's
  // lines, then the next player's, then the closing line.
  if (player == Player::One) {
    labels_.HideLabel(PromptLabel::text1a);
    labels_.HideLabel(PromptLabel::text1b);
  } else {
    labels_.HideLabel(PromptLabel::text2a);
    labels_.HideLabel(PromptLabel::text2b);
  }
  const std::size_t next = FirstUnclaimed();
  if (next < ClaimingPlayers(state_)) {
    Ask(PlayerAt(next));
    labels_.ShowLabel(PromptLabel::text2a);
    labels_.ShowLabel(PromptLabel::text2b);
  } else {
    labels_.ShowLabel(PromptLabel::text3);
  }
}

PlayerSet Router::SeatsOf(uint32_t keyboard, bool lost) const {
  PlayerSet players;
  for (std::size_t i = 0; i < state_.Players; ++i) {
    const Seat& seat = state_.Seats[i];
    if (keyboard != 0 && seat.Keyboard == keyboard && seat.Lost == lost) players.Add(PlayerAt(i));
  }
  return players;
}

PlayerSet Router::PlayingOn(uint32_t keyboard) const { return SeatsOf(keyboard, false); }

PlayerSet Router::AwaitingBack(uint32_t keyboard) const { return SeatsOf(keyboard, true); }

void Router::MarkLost(PlayerSet players, bool lost) {
  for (std::size_t i = 0; i < state_.Players; ++i)
    if (players.Has(PlayerAt(i))) state_.Seats[i].Lost = lost;
}

std::size_t Router::FirstUnclaimed() const {
  std::size_t i = 1;
  while (i < state_.Players && state_.Seats[i].Keyboard != 0) ++i;
  return i;
}

void Router::ReleaseKeysOf(uint32_t keyboard) {
  sink_.ReleaseKeysOf(keyboard);
  if (pads_ != nullptr) pads_->ReleaseControlsOf(keyboard);
}

void Router::KeyboardGone(uint32_t keyboard) {
  ReleaseKeysOf(keyboard);
  const PlayerSet lost = PlayingOn(keyboard);
  if (!lost.Any()) return;
  MarkLost(lost, true);
  ShowPrompt();
}

void Router::KeyboardBack(uint32_t keyboard) {
  const PlayerSet back = AwaitingBack(keyboard);
  if (!back.Any()) return;
  MarkLost(back, false);
  ShowPrompt();
}

bool Router::Reclaim(const KeyEvent& event) {
  if (PlayingOn(event.Keyboard).Any()) return false;
  // The lowest-numbered player whose keyboard went away first.
  Seat* const end = state_.Seats + state_.Players;
  Seat* const lost = std::find_if(state_.Seats, end, [](const Seat& seat) { return seat.Lost; });
  if (lost == end) return false;
  lost->Keyboard = event.Keyboard;
  lost->Lost = false;
  // Without player 2's own keyboard, this one played as player 2 until now:
  // what it holds that way must not stay down.
  ReleaseKeysOf(event.Keyboard);
  ShowPrompt();
  return true;
}

std::size_t Router::AskedFor() const {
  const std::size_t claiming = ClaimingPlayers(state_);
  for (std::size_t i = 0; i < state_.Players; ++i) {
    const Seat& seat = state_.Seats[i];
    if (seat.Lost || (i > 0 && i < claiming && seat.Keyboard == 0)) return i;
  }
  return state_.Players;
}

void Router::ShowPrompt() {
  // Only a keyboard that comes and goes leads here; the start walks the
  // prompts on its own, one label at a time.
  const std::size_t asked = AskedFor();
  const bool askPlayer1 = asked == 0;
  const bool askAnother = asked > 0 && asked < state_.Players;
  const bool playing = asked == state_.Players;
  const struct {
    PromptLabel Label;
    bool Shown;
  } labels[] = {{PromptLabel::text1a, askPlayer1}, {PromptLabel::text1b, askPlayer1}, {PromptLabel::text2a, askAnother},
                {PromptLabel::text2b, askAnother}, {PromptLabel::text3, playing}};
  for (const auto& label : labels)
    if (!label.Shown) labels_.HideLabel(label.Label);
  if (askAnother && PlayerAt(asked) != asked_) {
    // Another player is asked for in the same lines: they go and come back
    // with the new name, as the start's next prompt does.
    labels_.HideLabel(PromptLabel::text2a);
    labels_.HideLabel(PromptLabel::text2b);
    Ask(PlayerAt(asked));
  }
  for (const auto& label : labels)
    if (label.Shown) labels_.ShowLabel(label.Label);
}

void Router::Ask(Player player) {
  if (player == asked_) return;
  asked_ = player;
  labels_.AskFor(player);
}

std::size_t Router::PlayerOf(uint32_t keyboard) const {
  for (std::size_t i = 0; i < state_.Players; ++i) {
    const Seat& seat = state_.Seats[i];
    if (seat.Keyboard != 0 && seat.Keyboard == keyboard && !seat.Lost) return i;
  }
  // Every other keyboard plays as the first player who claims none: nobody,
  // when every player claims.
  return ClaimingPlayers(state_);
}

bool Router::Route(const KeyEvent& event) {
  if (!state_.InputArmed) return false;

  // A release that names no keyboard would store "not assigned" and move
  // the prompt on regardless; such an event assigns nothing. The claim is
  // the release, so that the key goes up before its keyboard counts.
  if (event.VirtualKey == VK_RETURN_CODE && event.Released && event.Keyboard != 0) {
    if (state_.Seats[0].Keyboard == 0) {
      Assign(Player::One, event.Keyboard);
      return false;
    }
    // A player whose keyboard went away is asked first.
    if (Reclaim(event)) return false;
    const std::size_t unclaimed = FirstUnclaimed();
    if (unclaimed < ClaimingPlayers(state_)) {
      // A keyboard that holds a place already claims no other.
      if (state_.OnePlacePerKeyboard && PlayingOn(event.Keyboard).Any()) return false;
      Assign(PlayerAt(unclaimed), event.Keyboard);
      return false;
    }
  }

  // Until every player asked for has a keyboard, nothing is routed. The
  // players claim in turn, so the last one's keyboard tells, with no search
  // of the seats on every key.
  if (state_.Seats[ClaimingPlayers(state_) - 1].Keyboard == 0) return false;

  const std::size_t player = PlayerOf(event.Keyboard);
  if (player >= state_.Players) return false;
  const uint16_t target = LookupMappedKey(tables_[player], event.VirtualKey);
  if (target != 0) sink_.SendTarget(event, target);
  if (pads_ == nullptr) return target != 0;
  const PadControl control = LookupPadControl(padTables_.Pads[player], event.VirtualKey);
  if (control != PadControl::None) pads_->SendPadControl(event, PlayerAt(player), control);
  return target != 0 || control != PadControl::None;
}
