// Cost of one routed key event, from RouteRawKeyEvent through the key table
// to an output that does nothing, and of the table lookup alone. Every
// benchmark also reports the heap allocations made per event.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "key_maps.h"
#include "key_output.h"
#include "key_translator.h"
#include "route_raw_key_event.h"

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
};

constexpr uint32_t Player1Device = 0x1001;
constexpr uint16_t KeyInSlot0 = 0x41;
constexpr uint16_t KeyInSlot31 = 0x60;
constexpr uint16_t UnmappedKey = 0x7B;

void FillTables() {
  ClearKeyMaps();
  for (std::size_t slot = 0; slot < KeyMapSlots; ++slot) {
    const auto source = static_cast<uint16_t>(KeyInSlot0 + slot);
    WriteKeyMapSlot(true, slot, source, static_cast<uint16_t>(source + 0x100));
    WriteKeyMapSlot(false, slot, source, static_cast<uint16_t>(source + 0x200));
  }
}

void BM_RoutedEvent(benchmark::State& state) {
  FillTables();
  const auto key = static_cast<uint16_t>(state.range(0));
  RoutingState routing;
  routing.InputArmed = true;
  routing.Player1Keyboard = Player1Device;
  NullLabels labels;
  NullKeyOutput output;
  KeyTranslator translator(output);
  // Alternate press and release, as a keyboard does.
  RawKeyEvent events[2] = {{Player1Device, key, 0, 0x0100, 0}, {Player1Device, key, 1, 0x0101, 0}};
  const long before = AllocationCount();
  std::size_t i = 0;
  for (auto _ : state) {
    RouteRawKeyEvent(routing, events[i++ & 1], labels, translator);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RoutedEvent)->Arg(KeyInSlot0)->ArgName("slot0");
BENCHMARK(BM_RoutedEvent)->Arg(KeyInSlot31)->ArgName("slot31");
BENCHMARK(BM_RoutedEvent)->Arg(UnmappedKey)->ArgName("unmapped");

void BM_LookupMappedKey(benchmark::State& state) {
  FillTables();
  auto key = static_cast<uint16_t>(state.range(0));
  const long before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(key);
    benchmark::DoNotOptimize(LookupMappedKey(key, true));
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_LookupMappedKey)->Arg(KeyInSlot0)->ArgName("slot0");
BENCHMARK(BM_LookupMappedKey)->Arg(KeyInSlot31)->ArgName("slot31");
BENCHMARK(BM_LookupMappedKey)->Arg(UnmappedKey)->ArgName("unmapped");

}  // namespace

BENCHMARK_MAIN();
