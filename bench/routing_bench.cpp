// Cost of one routed key event of the Windows program, from the router
// through the key table and the injecting sink to an injection service that
// does nothing, with player 1 alone on a keyboard of their own and with
// eight players each on theirs, and of the table lookup alone. Every
// benchmark also reports the heap allocations made per event.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "injected_key_sink.h"
#include "key_maps.h"
#include "router.h"

namespace {

class NullKeyWriter final : public KeyWriter {
 public:
  uint32_t MapVirtualKeyA(uint32_t uCode, uint32_t) override { return uCode; }
  void keybd_event(uint8_t bVk, uint8_t bScan, uint32_t dwFlags, uint32_t dwExtraInfo) override {
    benchmark::DoNotOptimize(bVk + bScan + dwFlags + dwExtraInfo);
  }
};

class NullLabels final : public PromptLabels {
 public:
  void ShowLabel(PromptLabel) override {}
  void HideLabel(PromptLabel) override {}
  void AskFor(Player) override {}
};

constexpr uint32_t Player1Device = 0x1001;
// Player k's keyboard is Player1Device + k - 1.
constexpr uint32_t KeyboardOf(std::size_t player) { return Player1Device + static_cast<uint32_t>(player); }
constexpr uint16_t KeyInSlot0 = 0x41;
constexpr uint16_t KeyInSlot31 = 0x60;
constexpr uint16_t UnmappedKey = 0x7B;

// Every player's table full, each sending targets of its own.
RoutingSettings FullTables() {
  RoutingSettings settings;
  for (std::size_t player = 0; player < MaxPlayers; ++player) {
    for (std::size_t slot = 0; slot < KeyMapSlots; ++slot) {
      const auto source = static_cast<uint16_t>(KeyInSlot0 + slot);
      WriteKeyMapSlot(settings.Tables[player], slot, source, static_cast<uint16_t>(source + 0x100 * (player + 1)));
    }
  }
  return settings;
}

// The Windows program's routing as it runs: the window's labels and the
// injection's rules, over outputs that show and send nothing; armed, past
// "init".
struct ProgramCore {
  explicit ProgramCore(const RoutingSettings& settings) {
    router.Use(settings);
    router.Arm();
  }

  NullLabels labels;
  NullKeyWriter writer;
  InjectedKeySink sink{writer};
  Router router{labels, sink};
};

// Routes the events round and round, each as if read from a record:
// nothing about it is known in advance, and a key that sends nothing is
// still routed.
template <std::size_t Count>
void RouteInTurn(benchmark::State& state, Router& router, const KeyEvent (&events)[Count]) {
  static_assert((Count & (Count - 1)) == 0, "the turn is taken with a mask");
  const long before = AllocationCount();
  std::size_t i = 0;
  for (auto _ : state) {
    KeyEvent event = events[i++ & (Count - 1)];
    benchmark::DoNotOptimize(event);
    benchmark::DoNotOptimize(router.Route(event));
  }
  ReportAllocations(state, before);
}

void BM_RoutedEvent(benchmark::State& state) {
  const auto key = static_cast<uint16_t>(state.range(0));
  ProgramCore core(FullTables());
  Router& router = core.router;
  router.Route({Player1Device, 0x0D, false, true, KeySide::Left, 0});
  // Alternate press and release, as a keyboard does.
  const KeyEvent events[2] = {{Player1Device, key, true, false, KeySide::Left, 0},
                              {Player1Device, key, false, true, KeySide::Left, 0}};
  RouteInTurn(state, router, events);
}
BENCHMARK(BM_RoutedEvent)->Arg(KeyInSlot0)->ArgName("slot0");
BENCHMARK(BM_RoutedEvent)->Arg(KeyInSlot31)->ArgName("slot31");
BENCHMARK(BM_RoutedEvent)->Arg(UnmappedKey)->ArgName("unmapped");

// "players=8": every player has claimed a keyboard of their own, and the
// keys come from all eight in turn, each pressed and let go, so that the
// search for the player of a keyboard goes from the first seat to the last.
void BM_RoutedEventEightPlayers(benchmark::State& state) {
  const auto key = static_cast<uint16_t>(state.range(0));
  RoutingSettings settings = FullTables();
  settings.Players = MaxPlayers;
  settings.AskPlayer2 = true;
  settings.OnePlacePerKeyboard = true;
  ProgramCore core(settings);
  Router& router = core.router;
  KeyEvent events[2 * MaxPlayers];
  for (std::size_t player = 0; player < MaxPlayers; ++player) {
    router.Route({KeyboardOf(player), 0x0D, false, true, KeySide::Left, 0});
    events[2 * player] = {KeyboardOf(player), key, true, false, KeySide::Left, 0};
    events[2 * player + 1] = {KeyboardOf(player), key, false, true, KeySide::Left, 0};
  }
  if (!router.PlayingOn(KeyboardOf(7)).Has(Player::Eight)) state.SkipWithError("player 8 has no keyboard");
  RouteInTurn(state, router, events);
}
BENCHMARK(BM_RoutedEventEightPlayers)->Arg(KeyInSlot0)->ArgName("slot0");
BENCHMARK(BM_RoutedEventEightPlayers)->Arg(KeyInSlot31)->ArgName("slot31");
BENCHMARK(BM_RoutedEventEightPlayers)->Arg(UnmappedKey)->ArgName("unmapped");

void BM_LookupMappedKey(benchmark::State& state) {
  const RoutingSettings settings = FullTables();
  auto key = static_cast<uint16_t>(state.range(0));
  const long before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(key);
    benchmark::DoNotOptimize(LookupMappedKey(settings.Table(Player::One), key));
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_LookupMappedKey)->Arg(KeyInSlot0)->ArgName("slot0");
BENCHMARK(BM_LookupMappedKey)->Arg(KeyInSlot31)->ArgName("slot31");
BENCHMARK(BM_LookupMappedKey)->Arg(UnmappedKey)->ArgName("unmapped");

}  // namespace

BENCHMARK_MAIN();
