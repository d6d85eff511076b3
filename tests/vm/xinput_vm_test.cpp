// The players' pads as a Windows game under Wine sees them: the game reads
// XInput (tests/xinput/xinput_reader.cpp under Wine, through Wine's SDL
// backend) while the suite types on uinput keyboards that play the
// physical ones. Eight players play, each with a pad; XInput has four
// slots: player 1's pad is made first and takes slot 0, player 4's slot 3,
// and each player's keys must move that player's slot alone.
//
// One run of the program and of Wine serves every case, as Wine takes
// seconds to start on an emulated machine; the cases run in the order they
// are written, the program's end last.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "keyforker_vm_fixture.h"

namespace {

// The reader, a Windows program: KF_XINPUT_READER.
std::string ReaderPath() {
  const char* path = std::getenv("KF_XINPUT_READER");
  return path != nullptr ? path : "";
}

// The count of the pads Windows offers to XInput, a Windows program too:
// KF_XINPUT_PADS_PRESENT.
std::string PadsPresentPath() {
  const char* path = std::getenv("KF_XINPUT_PADS_PRESENT");
  return path != nullptr ? path : "";
}

// The players that XInput shows, in its slots 0 to 3.
constexpr int kSlots = 4;

// Every player on I, L, Space and Q, each on their own keyboard; the key
// tables' W and D stay off the pads.
std::string PadSettings() { return EightPlayerSettings("", "0x49=ls-up\n0x4C=ls-right\n0x20=a\n0x51=lt\n"); }

// One line of the reader about a slot's state: "slot N buttons 0x1000 lx 0
// ly -1 rx 0 ry -1 lt 0 rt 0", as the slot and its fields.
struct SlotState {
  int slot = -1;
  std::map<std::string, int> fields;
};

std::optional<SlotState> ParseState(const std::string& line) {
  std::istringstream in(line);
  std::string word, name, value;
  SlotState state;
  if (!(in >> word >> state.slot) || word != "slot") return std::nullopt;
  while (in >> name >> value) state.fields[name] = static_cast<int>(std::stol(value, nullptr, 0));
  if (!state.fields.count("buttons")) return std::nullopt;
  return state;
}

class XInputPadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (ReaderPath().empty() || PadsPresentPath().empty()) return;
    keyboards_ = new std::vector<std::unique_ptr<VirtualKeyboard>>(Keyboards(kEightPlayers));
    settings_ = new SettingsFile(PadSettings());
    program_ = new ProgramRun(ProgramPath(), {settings_->Path()});
    for (int player = 1; player <= kEightPlayers; ++player) {
      if (!program_->WaitForLine(prompt::ForPlayer(player), player == 1 ? 10s : 5s)) return;
      Keyboard(player).Tap(KEY_ENTER);
    }
    if (!program_->WaitForLine(prompt::kDone, 5s)) return;
    // Started once the pads exist and Wine has taken in every one, as a
    // game that the players start. A game started while Wine still takes
    // them in (on the emulated machine, most of a minute for eight) gets
    // them in the order Wine takes them in, which is not the players'.
    if (!AllPadsTakenIn()) return;
    reader_ = new ProgramRun("/usr/bin/wine", {ReaderPath(), "240"});
    ready_ = WaitFor([](const std::vector<std::string>& lines) {
      for (int slot = 0; slot < kSlots; ++slot)
        if (std::count(lines.begin(), lines.end(), "slot " + std::to_string(slot) + " connected") != 1) return false;
      return true;
    }, 60s);
  }

  static void TearDownTestSuite() {
    delete reader_;
    delete program_;
    delete settings_;
    delete keyboards_;
    reader_ = nullptr;
    program_ = nullptr;
    settings_ = nullptr;
    keyboards_ = nullptr;
  }

  // Waits until Windows offers every player's pad to XInput.
  static bool AllPadsTakenIn() {
    const std::string count = PadsPresentPath();
    const std::string all = "pads " + std::to_string(kEightPlayers);
    const auto started = std::chrono::steady_clock::now();
    do {
      ProgramRun counting("/usr/bin/wine", {count});
      const bool done = counting.WaitForLine(all, 30s);
      const auto seconds =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
      if (done) {
        std::printf("Wine took in the %d pads within %lld s\n", kEightPlayers,
                    static_cast<long long>(seconds.count()));
        return true;
      }
      if (seconds > 300s) {
        std::printf("Wine took in fewer pads than %d: %s\n", kEightPlayers,
                    ::testing::PrintToString(counting.OutLines()).c_str());
        return false;
      }
      // Each count starts a Windows program, which takes from Wine the time
      // it needs to take in the pads.
      std::this_thread::sleep_for(10s);
    } while (true);
  }

  static VirtualKeyboard& Keyboard(int player) { return *(*keyboards_)[static_cast<size_t>(player - 1)]; }

  void SetUp() override {
    if (ReaderPath().empty() || PadsPresentPath().empty())
      GTEST_SKIP() << "no XInput reader: set KF_XINPUT_READER and KF_XINPUT_PADS_PRESENT";
    ASSERT_TRUE(ready_) << Story();
  }

  // Waits until `done` holds for the reader's lines so far.
  template <typename Done>
  static bool WaitFor(Done done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (done(reader_->OutLines())) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      reader_->WaitForLine("\x01 no such line", 20ms);  // reads what has come meanwhile
    }
  }

  // The states of `slot` the reader printed from line `from` on.
  static std::vector<SlotState> StatesOf(int slot, size_t from) {
    std::vector<SlotState> found;
    const std::vector<std::string>& lines = reader_->OutLines();
    for (size_t i = from; i < lines.size(); ++i) {
      std::optional<SlotState> state = ParseState(lines[i]);
      if (state && state->slot == slot) found.push_back(*state);
    }
    return found;
  }

  // Waits for a state of `slot` with `field` at `value` from line `from`
  // on; returns the line after it, or nothing.
  static std::optional<size_t> WaitForField(int slot, const std::string& field, int value, size_t from) {
    std::optional<size_t> after;
    WaitFor([&](const std::vector<std::string>& lines) {
      for (size_t i = from; i < lines.size(); ++i) {
        std::optional<SlotState> state = ParseState(lines[i]);
        if (state && state->slot == slot && state->fields[field] == value) {
          after = i + 1;
          return true;
        }
      }
      return false;
    }, 3s);
    return after;
  }

  static std::string Story() {
    std::string text = "keyforker printed: " + ::testing::PrintToString(program_ ? program_->OutLines() : std::vector<std::string>{});
    if (reader_ != nullptr) {
      text += "\nthe reader printed: " + ::testing::PrintToString(reader_->OutLines());
      text += "\nand on its errors: " + ::testing::PrintToString(reader_->ErrLines());
    }
    return text;
  }

  static std::vector<std::unique_ptr<VirtualKeyboard>>* keyboards_;
  static SettingsFile* settings_;
  static ProgramRun* program_;
  static ProgramRun* reader_;
  static bool ready_;
};

std::vector<std::unique_ptr<VirtualKeyboard>>* XInputPadTest::keyboards_ = nullptr;
SettingsFile* XInputPadTest::settings_ = nullptr;
ProgramRun* XInputPadTest::program_ = nullptr;
ProgramRun* XInputPadTest::reader_ = nullptr;
bool XInputPadTest::ready_ = false;

TEST_F(XInputPadTest, EightPadsArePresentAndEachSlotHoldsOneFromTheStart) {
  const std::vector<std::string>& out = program_->OutLines();
  for (int player = 1; player <= kEightPlayers; ++player) {
    const std::string name = "Keyforker pad " + std::to_string(player);
    EXPECT_EQ(std::count(out.begin(), out.end(),
                         "Pad for player " + std::to_string(player) + ": " + name + " (" + FindEventNode(name) + ")"),
              1)
        << Story();
  }
  const std::vector<std::string>& lines = reader_->OutLines();
  for (int slot = 0; slot < kSlots; ++slot)
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "slot " + std::to_string(slot) + " disconnected"), 0) << Story();
}

TEST_F(XInputPadTest, EachOfPlayers1To4MovesTheirOwnSlotAlone) {
  struct Control {
    int key;
    const char* field;
    int held;  // the field's value while the key is down
  };
  // Up on the stick is LY's top: Wine turns ABS_Y around.
  const Control controls[] = {{KEY_SPACE, "buttons", 0x1000}, {KEY_I, "ly", 32767}, {KEY_L, "lx", 32767},
                              {KEY_Q, "lt", 255}};
  // Players in an order that is not the slots', so that a key that moved
  // the slot of the player before would show.
  for (const int player : {2, 1, 4, 3}) {
    for (const Control& c : controls) {
      SCOPED_TRACE("player " + std::to_string(player) + " key " + std::to_string(c.key) + " " + c.field);
      const int slot = player - 1;
      const size_t from = reader_->OutLines().size();
      const std::vector<SlotState> before = StatesOf(slot, 0);
      ASSERT_FALSE(before.empty()) << Story();
      const int rest = before.back().fields.at(c.field);

      Keyboard(player).Press(c.key);
      const std::optional<size_t> down = WaitForField(slot, c.field, c.held, from);
      Keyboard(player).Release(c.key);
      ASSERT_TRUE(down) << "slot " << slot << " never showed " << c.field << " " << c.held << "\n" << Story();
      ASSERT_TRUE(WaitForField(slot, c.field, rest, *down))
          << "slot " << slot << " never went back to " << c.field << " " << rest << "\n" << Story();
      // Time for a stray change of another slot to arrive.
      reader_->WaitForLine("\x01 no such line", 300ms);
      for (int other = 0; other < kSlots; ++other) {
        if (other == slot) continue;
        EXPECT_TRUE(StatesOf(other, from).empty()) << "player " << player << "'s key reached slot " << other << "\n"
                                                   << Story();
      }
    }
  }
}

// XInput shows four pads: the players after the fourth reach games that
// read the pads through SDL or the kernel.
TEST_F(XInputPadTest, Players5To8MoveTheirPadsAndNoSlot) {
  const size_t from = reader_->OutLines().size();
  for (int player = 5; player <= kEightPlayers; ++player) {
    SCOPED_TRACE("player " + std::to_string(player));
    KeyRecorder pad;
    ASSERT_TRUE(pad.Open("Keyforker pad " + std::to_string(player), 2s));
    for (const int key : {KEY_SPACE, KEY_I, KEY_L, KEY_Q}) Keyboard(player).Press(key);
    reader_->WaitForLine("\x01 no such line", 100ms);
    for (const int key : {KEY_SPACE, KEY_I, KEY_L, KEY_Q}) Keyboard(player).Release(key);
    EXPECT_EQ(pad.Take(2, 2s), (Events{Down(BTN_SOUTH), Up(BTN_SOUTH)})) << "the pad itself did not move";
  }
  reader_->WaitForLine("\x01 no such line", 300ms);
  for (int slot = 0; slot < kSlots; ++slot)
    EXPECT_TRUE(StatesOf(slot, from).empty()) << "slot " << slot << " moved\n" << Story();
}

// Last: it ends the program that the cases above share.
TEST_F(XInputPadTest, TheProgramsEndDisconnectsEverySlot) {
  program_->Signal(SIGINT);
  EXPECT_EQ(program_->WaitForExit(5s), 0);
  EXPECT_TRUE(WaitFor([](const std::vector<std::string>& lines) {
    for (int slot = 0; slot < kSlots; ++slot)
      if (std::count(lines.begin(), lines.end(), "slot " + std::to_string(slot) + " disconnected") != 1) return false;
    return true;
  }, 10s)) << Story();
}

}  // namespace
