// Cost of one evdev key event in the Linux program, from the translation
// through the routing and the output rules to a keyboard that writes
// nothing, with two players and with eight, and the heap allocations made
// per event.
#include <benchmark/benchmark.h>
#include <linux/input-event-codes.h>

#include <cstddef>

#include "allocation_counter.h"
#include "evdev_keys.h"
#include "key_maps.h"
#include "router.h"
#include "terminal_prompt.h"
#include "uinput_key_sink.h"

namespace {

class NullKeyWriter final : public KeyWriter {
 public:
  void WriteKey(uint16_t evdevCode, int32_t value) override { benchmark::DoNotOptimize(evdevCode + value); }
};

class NullLines final : public LineSink {
 public:
  void WriteLine(std::string_view line) override { benchmark::DoNotOptimize(line.size()); }
};

constexpr uint32_t Player1 = 1, Player2 = 2;

// The Linux program's routing as it runs: the terminal's prompt and the
// uinput keyboard's rules, over outputs that write nothing; armed, past
// "init".
struct ProgramCore {
  explicit ProgramCore(const RoutingSettings& settings) {
    router.Use(settings);
    router.Arm();
  }

  NullLines lines;
  TerminalPrompt prompt{lines};
  NullKeyWriter writer;
  UinputKeySink sink{writer};
  Router router{prompt, sink};
};

// What the program does with one evdev key event of a keyboard. The event
// comes from a read, as in the program: the compiler may not fold what it
// knows of it into the path, nor drop a path that sends nothing.
// The three are hidden together, as one record: hidden one by one, GCC 12
// with link-time optimization built the eight players' claims below wrong,
// and only the first RETURN claimed a place.
void Take(Router& router, uint32_t keyboard, uint16_t code, int32_t value) {
  struct {
    uint32_t Keyboard;
    uint16_t Code;
    int32_t Value;
  } read{keyboard, code, value};
  benchmark::DoNotOptimize(read);
  KeyEvent event;
  if (ToKeyEvent(read.Keyboard, read.Code, read.Value, event)) benchmark::DoNotOptimize(router.Route(event));
}

// Player 1's W and player 2's W both send Keypad 8: the shared case keeps
// two holders of one target.
void BM_LinuxKeyEvent(benchmark::State& state) {
  RoutingSettings settings;
  WriteKeyMapSlot(settings.Table(Player::One), 0, 'W', 0x68);
  WriteKeyMapSlot(settings.Table(Player::Two), 0, 'W', 0x68);
  const bool shared = state.range(0) != 0;
  ProgramCore core(settings);
  Router& router = core.router;
  Take(router, Player1, KEY_ENTER, 0);
  if (shared) Take(router, Player2, KEY_W, 1);
  const long before = AllocationCount();
  int32_t value = 1;
  for (auto _ : state) {
    Take(router, Player1, KEY_W, value);
    value ^= 1;
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_LinuxKeyEvent)->Arg(0)->ArgName("shared");
BENCHMARK(BM_LinuxKeyEvent)->Arg(1)->ArgName("shared");

// "players=8": every player has claimed a keyboard of their own and the
// keys come from all eight in turn, each pressed and let go. Each player's
// W sends a key of its own (Keypad 1 to 8); in the shared case all eight
// send Keypad 8, and every keyboard holds Q, which sends it too, so that
// every press finds the target down and eight more holders of it.
void BM_LinuxKeyEventEightPlayers(benchmark::State& state) {
  const bool shared = state.range(0) != 0;
  RoutingSettings settings;
  settings.Players = MaxPlayers;
  settings.AskPlayer2 = true;
  settings.OnePlacePerKeyboard = true;
  for (std::size_t player = 0; player < MaxPlayers; ++player) {
    WriteKeyMapSlot(settings.Tables[player], 0, 'W', static_cast<uint16_t>(shared ? 0x68 : 0x61 + player));
    WriteKeyMapSlot(settings.Tables[player], 1, 'Q', 0x68);
  }
  ProgramCore core(settings);
  Router& router = core.router;
  const uint32_t keyboards[MaxPlayers] = {11, 12, 13, 14, 15, 16, 17, 18};
  for (const uint32_t keyboard : keyboards) Take(router, keyboard, KEY_ENTER, 0);
  if (!router.PlayingOn(keyboards[7]).Has(Player::Eight)) state.SkipWithError("player 8 has no keyboard");
  if (shared)
    for (const uint32_t keyboard : keyboards) Take(router, keyboard, KEY_Q, 1);
  const long before = AllocationCount();
  std::size_t i = 0;
  for (auto _ : state) {
    Take(router, keyboards[i / 2 % MaxPlayers], KEY_W, i % 2 == 0 ? 1 : 0);
    ++i;
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_LinuxKeyEventEightPlayers)->Arg(0)->ArgName("shared");
BENCHMARK(BM_LinuxKeyEventEightPlayers)->Arg(1)->ArgName("shared");

void BM_LinuxUnroutedKey(benchmark::State& state) {
  ProgramCore core{RoutingSettings()};
  Router& router = core.router;
  Take(router, Player1, KEY_ENTER, 0);
  const long before = AllocationCount();
  for (auto _ : state) Take(router, Player1, KEY_LEFTMETA, 1);
  ReportAllocations(state, before);
}
BENCHMARK(BM_LinuxUnroutedKey);

}  // namespace

BENCHMARK_MAIN();
