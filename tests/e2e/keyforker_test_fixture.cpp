/*
 * Starts the program for a test, steps it through its prompts and collects what it injects. SetUp
 * installs the hook before any launch, so the recorder is listening when the program starts. The
 * program runs in its own process, so a typed sentinel key and its marked translation serve as the
 * sign that earlier keys have been handled.
 */
#include "keyforker_test_fixture.h"

void KeyforkerTest::SetUp() {
  SetProcessDPIAware();
  recorder_ = std::make_unique<KeyEventRecorder>();
  ASSERT_TRUE(recorder_->Hooked()) << "no low-level keyboard hook";
}

void KeyforkerTest::Launch(const std::optional<std::string>& settings) {
  run_ = std::make_unique<KeyforkerRun>(settings);
  ASSERT_TRUE(run_->Ready()) << "cannot prepare a folder with " << BuiltProgramPath();
  ASSERT_TRUE(run_->Start()) << "cannot start the program";
  ASSERT_NE(run_->WaitForShownWindow(), nullptr) << "no shown window of class " << MainWindowClass;
}

void KeyforkerTest::LaunchToPrompt(const std::optional<std::string>& settings) {
  // A failed ASSERT leaves only the function it stands in, so the failure inside Launch has to be
  // checked here before run_ is used further.
  ASSERT_NO_FATAL_FAILURE(Launch(settings));
  ASSERT_TRUE(run_->WaitForLabels(Player1Prompt))
      << "labels shown: " << DescribeLabels(VisibleLabels(run_->Window()));
}

void KeyforkerTest::PressReturnFor(const std::set<int>& next) {
  TypeKey(VkReturn);
  ASSERT_TRUE(run_->WaitForLabels(next)) << "expected " << DescribeLabels(next) << ", shown: "
                                        << DescribeLabels(VisibleLabels(run_->Window()));
}

std::vector<KeyEventView> KeyforkerTest::BarrierEvents() {
  // One press and release for each of the two rounds in InjectedThroughBarrier.
  return {InjectedPress(SentinelTarget), InjectedRelease(SentinelTarget), InjectedPress(SentinelTarget),
          InjectedRelease(SentinelTarget)};
}

void KeyforkerTest::SettleInput() {
  const KeyEventView sentinelUp = InjectedRelease(SentinelTarget);
  auto releaseSeen = [&](const std::vector<HookedKey>& events) {
    for (const HookedKey& e : events)
      if (e.Extra == ProgramMark && KeyEventView{e.Vk, e.Scan, e.Flags} == sentinelUp) return true;
    return false;
  };
  bool heard = false;
  // Retyped because a dropped key never gets a translation; 50 attempts of 100 ms bound the wait
  // to about 5 seconds.
  for (int attempt = 0; attempt < 50 && !heard; ++attempt) {
    TypeKey(SentinelKey);
    heard = recorder_->WaitFor(releaseSeen, 100);
  }
  EXPECT_TRUE(heard) << "the program translates no key";
  ClearInjected();
}

std::vector<KeyEventView> KeyforkerTest::InjectedThroughBarrier() {
  const KeyEventView sentinelUp = InjectedRelease(SentinelTarget);
  // Twice: whatever the program might inject in reply to its own output
  // from before the first sentinel is queued behind it, and so shows up
  // before the second one.
  for (std::size_t round = 1; round <= 2; ++round) {
    TypeKey(SentinelKey);
    const bool seen = recorder_->WaitFor(
        [&](const std::vector<HookedKey>& events) {
          // Counts from the last Clear, so round 2 needs two releases and cannot pass on the one
          // from round 1.
          std::size_t count = 0;
          for (const HookedKey& e : events)
            if (e.Extra == ProgramMark && KeyEventView{e.Vk, e.Scan, e.Flags} == sentinelUp) ++count;
          return count >= round;
        },
        5000);
    if (!seen) {
      ADD_FAILURE() << "the sentinel key's translation did not arrive (round " << round << ")";
      // What was recorded so far is still returned, so the caller's comparison shows how far the
      // program got.
      break;
    }
  }
  return ViewsOf(recorder_->WithExtra(ProgramMark));
}

std::vector<KeyEventView> Then(std::vector<KeyEventView> a, const std::vector<KeyEventView>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
