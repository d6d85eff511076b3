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
  if (event.Keyboard == state_.Player1Keyboard) {
    player = Player::One;
    table = &player1_;
    padTable = &padTables_.Pad1;
  } else if (!state_.AskPlayer2 || event.Keyboard == state_.Player2Keyboard) {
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
