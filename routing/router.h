#pragma once

#include "key_event.h"
#include "key_maps.h"
#include "key_sink.h"
#include "pad_maps.h"
#include "pad_sink.h"
#include "prompt_labels.h"
#include "routing_settings.h"
#include "routing_state.h"

// The heart of the program, the same on every platform: walks the players
// through the prompts, gives each a keyboard when they press RETURN on it,
// and from then on sends, for every key of a player's keyboard, what that
// player's table names. It owns the routing state and every table; the front
// end hands it key events and carries out what it sends. The players are one
// list: the same path serves each.
class Router {
 public:
  // `pads` is where the pad tables' controls go; the Windows program has
  // none (nullptr).
  Router(PromptLabels& labels, KeySink& sink, PadSink* pads = nullptr) : labels_(labels), sink_(sink), pads_(pads) {}
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // The settings of this run. Taken before the first event is routed.
  void Use(const RoutingSettings& settings);
  // The pad tables of this run, taken like the settings.
  void UsePads(const PadTables& tables);

  // The program has started: "init" shows, and no key counts yet.
  void ShowStart();
  // The start-up wait is over: the prompt asks for player 1 and keys count.
  // Again later, it shows that prompt again, whatever the phase, and leaves
  // the keyboards as they are.
  void Arm();

  // Decides one key event: it gives its keyboard to a player, is sent
  // through a player's table, or is ignored. True when one of the player's
  // tables (keys or pad) sent something for it: a front end that holds the
  // keyboard back from the system passes every other key on as typed.
  bool Route(const KeyEvent& event);

  // The players who play on `keyboard` now.
  PlayerSet PlayingOn(uint32_t keyboard) const;
  // The players whose keyboard `keyboard` was until it went away.
  PlayerSet AwaitingBack(uint32_t keyboard) const;

  // Keyboard `keyboard` went away: what it held is let go, and a player
  // whose keyboard it was is asked for one again, while the others play on.
  // PlayingOn names them beforehand.
  void KeyboardGone(uint32_t keyboard);
  // A keyboard that went away is back under its old id: its players have it
  // again. AwaitingBack names them beforehand.
  void KeyboardBack(uint32_t keyboard);

  const RoutingState& State() const { return state_; }

 private:
  void Assign(Player player, uint32_t keyboard);
  PlayerSet SeatsOf(uint32_t keyboard, bool lost) const;
  void MarkLost(PlayerSet players, bool lost);
  // The first player after player 1 with no keyboard yet; the count of
  // players when every one has one.
  std::size_t FirstUnclaimed() const;
  bool Reclaim(const KeyEvent& event);
  void ReleaseKeysOf(uint32_t keyboard);
  // The first player to ask for a keyboard now: one whose keyboard went
  // away, or one not yet asked while the others are; the count of players
  // when none.
  std::size_t AskedFor() const;
  void ShowPrompt();
  void Ask(Player player);
  // The player whose keys `keyboard` types, or the count of players for none.
  std::size_t PlayerOf(uint32_t keyboard) const;

  PromptLabels& labels_;
  KeySink& sink_;
  PadSink* pads_;
  RoutingState state_;
  PlayerKeyMap tables_[MaxPlayers];
  PadTables padTables_;
  // The player the second prompt asks for.
  Player asked_ = Player::Two;
};
