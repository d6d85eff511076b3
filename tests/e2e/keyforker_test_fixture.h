#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "injection_signature.h"
#include "key_event_recorder.h"
#include "key_typist.h"
#include "keyforker_run.h"
#include "main_window_view.h"

// The program's mark on every key it injects.
constexpr uint32_t ProgramMark = InjectedKeySignature;

// A key that every routing fixture maps (F2 to F3), typed after the keys
// under test: the program handles input in order, so its translation shows
// that everything typed before has been handled.
constexpr uint16_t SentinelKey = VK_F2;
constexpr uint16_t SentinelTarget = VK_F3;
constexpr char SentinelEntry[] = "0x71=0x72\n";

// Settings under which the program routes: player 1 alone is asked for a
// keyboard, A is mapped to B, and the sentinel is mapped.
inline const std::string Routable = std::string("[player1]\n") + SentinelEntry + "65=66\n";

const std::set<int> InitShown = {text0};
const std::set<int> Player1Prompt = {text1a, text1b};
const std::set<int> Player2Prompt = {text2a, text2b};
const std::set<int> ClosingLine = {text3};

class KeyforkerTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Starts the program beside `settings` (none: no settings file) and waits
  // for its window to be shown.
  void Launch(const std::optional<std::string>& settings);
  // Launch, then wait for the prompt for player 1.
  void LaunchToPrompt(const std::optional<std::string>& settings);
  // RETURN on the one keyboard, then wait for `next` to be the prompt.
  void PressReturnFor(const std::set<int>& next);

  // What the program injected since the last Clear, once the sentinel has
  // come through twice; the sentinel's own four events are part of it.
  std::vector<KeyEventView> InjectedThroughBarrier();
  static std::vector<KeyEventView> BarrierEvents();
  // Types the sentinel key until its translation comes, then clears the
  // record. Wine drops raw input for a moment whenever the foreground
  // window changes; after this the program is known to hear keys again.
  void SettleInput();
  void ClearInjected() { recorder_->Clear(); }

  std::unique_ptr<KeyEventRecorder> recorder_;
  std::unique_ptr<KeyforkerRun> run_;
};

std::vector<KeyEventView> Then(std::vector<KeyEventView> a, const std::vector<KeyEventView>& b);
