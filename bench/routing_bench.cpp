// Cost of one routed key event of the Windows program, from the router
// through the key table and the injecting sink to an injection service that
// does nothing, and of the table lookup alone. Every benchmark also reports
// the heap allocations made per event.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "injected_key_sink.h"
#include "key_maps.h"
#include "router.h"

namespace {

class NullKeyOutput final : public KeyOutput {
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
constexpr uint16_t KeyInSlot0 = 0x41;
constexpr uint16_t KeyInSlot31 = 0x60;
constexpr uint16_t UnmappedKey = 0x7B;

RoutingSettings FullTables() {
  RoutingSettings settings;
  for (std::size_t slot = 0; slot < KeyMapSlots; ++slot) {
    const auto source = static_cast<uint16_t>(KeyInSlot0 + slot);
    WriteKeyMapSlot(settings.Table(Player::One), slot, source, static_cast<uint16_t>(source + 0x100));
    WriteKeyMapSlot(settings.Table(Player::Two), slot, source, static_cast<uint16_t>(source + 0x200));
  }
  return settings;
}

void BM_RoutedEvent(benchmark::State& state) {
  const auto key = static_cast<uint16_t>(state.range(0));
  NullLabels labels;
  NullKeyOutput output;
  InjectedKeySink sink(output);
  Router router(labels, sink);
  router.Use(FullTables());
  router.Arm();
  router.Route({Player1Device, 0x0D, false, true, KeySide::Left, 0});
  // Alternate press and release, as a keyboard does.
  const KeyEvent events[2] = {{Player1Device, key, true, false, KeySide::Left, 0},
                              {Player1Device, key, false, true, KeySide::Left, 0}};
  const long before = AllocationCount();
  std::size_t i = 0;
  for (auto _ : state) {
    // As read from a record: nothing about it is known in advance, and a
    // key that sends nothing is still routed.
    KeyEvent event = events[i++ & 1];
    benchmark::DoNotOptimize(event);
    benchmark::DoNotOptimize(router.Route(event));
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RoutedEvent)->Arg(KeyInSlot0)->ArgName("slot0");
BENCHMARK(BM_RoutedEvent)->Arg(KeyInSlot31)->ArgName("slot31");
BENCHMARK(BM_RoutedEvent)->Arg(UnmappedKey)->ArgName("unmapped");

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
