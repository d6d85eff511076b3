#include "router.h"

void Router::Use(const RoutingSettings& settings) {
  state_.AskPlayer2 = settings.AskPlayer2;
  player1_ = settings.Player1;
  player2_ = settings.Player2;
}

void Router::UsePads(const PadTables& tables) { padTables_ = tables; }

void Router::ShowStart() { labels_.ShowLabel(PromptLabel::text0); }

void Router::Arm() {
  labels_.HideLabel(PromptLabel::text0);
  labels_.ShowLabel(PromptLabel::text1a);
  labels_.ShowLabel(PromptLabel::text1b);
  state_.InputArmed = true;
}

void Router::AssignPlayer1(uint32_t keyboard) {
  state_.Player1Keyboard = keyboard;
  labels_.HideLabel(PromptLabel::text1a);
  labels_.HideLabel(PromptLabel::text1b);
  if (state_.AskPlayer2) {
    labels_.ShowLabel(PromptLabel::text2a);
    labels_.ShowLabel(PromptLabel::text2b);
  } else {
    labels_.ShowLabel(PromptLabel::text3);
  }
}

void Router::AssignPlayer2(uint32_t keyboard) {
  state_.Player2Keyboard = keyboard;
  labels_.HideLabel(PromptLabel::text2a);
  labels_.HideLabel(PromptLabel::text2b);
  labels_.ShowLabel(PromptLabel::text3);
}

Router::Players Router::PlayingOn(uint32_t keyboard) const {
  Players players;
  players.One = keyboard != 0 && keyboard == state_.Player1Keyboard && !state_.Player1Lost;
  players.Two = keyboard != 0 && keyboard == state_.Player2Keyboard && !state_.Player2Lost;
  return players;
}

Router::Players Router::AwaitingBack(uint32_t keyboard) const {
  Players players;
  players.One = keyboard != 0 && keyboard == state_.Player1Keyboard && state_.Player1Lost;
  players.Two = keyboard != 0 && keyboard == state_.Player2Keyboard && state_.Player2Lost;
  return players;
}

void Router::ReleaseKeysOf(uint32_t keyboard) {
  sink_.ReleaseKeysOf(keyboard);
  if (pads_ != nullptr) pads_->ReleaseControlsOf(keyboard);
}

Router::Players Router::KeyboardGone(uint32_t keyboard) {
  ReleaseKeysOf(keyboard);
  const Players lost = PlayingOn(keyboard);
  if (!lost.Any()) return lost;
  state_.Player1Lost = state_.Player1Lost || lost.One;
  state_.Player2Lost = state_.Player2Lost || lost.Two;
  ShowPrompt();
  return lost;
}

Router::Players Router::KeyboardBack(uint32_t keyboard) {
  const Players back = AwaitingBack(keyboard);
  if (!back.Any()) return back;
  state_.Player1Lost = state_.Player1Lost && !back.One;
  state_.Player2Lost = state_.Player2Lost && !back.Two;
  ShowPrompt();
  return back;
}

bool Router::Reclaim(const KeyEvent& event) {
  if (PlayingOn(event.Keyboard).Any()) return false;
  if (state_.Player1Lost) {
    state_.Player1Keyboard = event.Keyboard;
    state_.Player1Lost = false;
  } else if (state_.Player2Lost) {
    state_.Player2Keyboard = event.Keyboard;
    state_.Player2Lost = false;
  } else {
    return false;
  }
  // Without player 2's own keyboard, this one played as player 2 until now:
  // what it holds that way must not stay down.
  ReleaseKeysOf(event.Keyboard);
  ShowPrompt();
  return true;
}

void Router::ShowPrompt() {
  // Only a keyboard that comes and goes leads here; the start walks the
  // prompts on its own, one label at a time.
  const bool askPlayer1 = state_.Player1Lost;
  const bool askPlayer2 = !askPlayer1 && state_.AskPlayer2 && (state_.Player2Lost || state_.Player2Keyboard == 0);
  const bool playing = !askPlayer1 && !askPlayer2;
  const struct {
    PromptLabel Label;
    bool Shown;
  } labels[] = {{PromptLabel::text1a, askPlayer1}, {PromptLabel::text1b, askPlayer1}, {PromptLabel::text2a, askPlayer2},
                {PromptLabel::text2b, askPlayer2}, {PromptLabel::text3, playing}};
  for (const auto& label : labels)
    if (!label.Shown) labels_.HideLabel(label.Label);
  for (const auto& label : labels)
    if (label.Shown) labels_.ShowLabel(label.Label);
}

bool Router::Route(const KeyEvent& event) {
  if (!state_.InputArmed) return false;

  // A release that names no keyboard would store "not assigned" and move
  // the prompt on regardless; such an event assigns nothing. The claim is
  // the release, so that the key goes up before its keyboard counts.
  if (event.VirtualKey == VK_RETURN_CODE && event.Released && event.Keyboard != 0) {
    if (state_.Player1Keyboard == 0) {
      AssignPlayer1(event.Keyboard);
      return false;
    }
    // A player whose keyboard went away is asked first.
    if (Reclaim(event)) return false;
    if (state_.Player2Keyboard == 0 && state_.AskPlayer2) {
      AssignPlayer2(event.Keyboard);
      return false;
    }
  }

  if (state_.Player1Keyboard == 0) return false;
  if (state_.AskPlayer2 && state_.Player2Keyboard == 0) return false;

  Player player;
  const PlayerKeyMap* table;
  const PlayerPadMap* padTable;
  if (event.Keyboard == state_.Player1Keyboard && !state_.Player1Lost) {
    player = Player::One;
    table = &player1_;
    padTable = &padTables_.Pad1;
  } else if (!state_.AskPlayer2 || (event.Keyboard == state_.Player2Keyboard && !state_.Player2Lost)) {
    player = Player::Two;
    table = &player2_;
    padTable = &padTables_.Pad2;
  } else {
    return false;
  }
  const uint16_t target = LookupMappedKey(*table, event.VirtualKey);
  if (target != 0) sink_.SendTarget(event, player, target);
  if (pads_ == nullptr) return target != 0;
  const PadControl control = LookupPadControl(*padTable, event.VirtualKey);
  if (control != PadControl::None) pads_->SendPadControl(event, player, control);
  return target != 0 || control != PadControl::None;
}
