// The players' pads as a Windows game under Wine sees them: the game reads
// XInput (tests/xinput/xinput_reader.cpp under Wine, through Wine's SDL
// backend) while the suite types on uinput keyboards that play the
// physical ones. Each player's keys must move that player's slot alone:
// player 1's pad is made first and takes slot 0, player 2's slot 1.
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

#include "keyforker_vm_fixture.h"

namespace {

// The reader, a Windows program: KF_XINPUT_READER.
std::string ReaderPath() {
  const char* path = std::getenv("KF_XINPUT_READER");
  return path != nullptr ? path : "";
}

// Both players on W, D, Space and Q, each on their own keyboard.
std::string PadSettings() {
  return "[settings]\naskplayer2=1\n"
         "[pad1]\n0x57=ls-up\n0x44=ls-right\n0x20=a\n0x51=lt\n"
         "[pad2]\n0x57=ls-up\n0x44=ls-right\n0x20=a\n0x51=lt\n";
}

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
    if (ReaderPath().empty()) return;
    one_ = new VirtualKeyboard("Test keyboard 1");
    two_ = new VirtualKeyboard("Test keyboard 2");
    settings_ = new SettingsFile(PadSettings());
    program_ = new ProgramRun(ProgramPath(), {settings_->Path()});
    if (!program_->WaitForLine(prompt::kPlayer1, 10s)) return;
    one_->Tap(KEY_ENTER);
    if (!program_->WaitForLine(prompt::kPlayer2, 5s)) return;
    two_->Tap(KEY_ENTER);
    if (!program_->WaitForLine(prompt::kDone, 5s)) return;
    // Started once the pads exist, as a game started by the players.
    reader_ = new ProgramRun("/usr/bin/wine", {ReaderPath(), "240"});
    ready_ = WaitFor([](const std::vector<std::string>& lines) {
      return std::count(lines.begin(), lines.end(), "slot 0 connected") == 1 &&
             std::count(lines.begin(), lines.end(), "slot 1 connected") == 1;
    }, 60s);
  }

  static void TearDownTestSuite() {
    delete reader_;
    delete program_;
    delete settings_;
    delete two_;
    delete one_;
    reader_ = nullptr;
    program_ = nullptr;
    settings_ = nullptr;
    two_ = one_ = nullptr;
  }

  void SetUp() override {
    if (ReaderPath().empty()) GTEST_SKIP() << "no XInput reader: set KF_XINPUT_READER";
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

  static VirtualKeyboard* one_;
  static VirtualKeyboard* two_;
  static SettingsFile* settings_;
  static ProgramRun* program_;
  static ProgramRun* reader_;
  static bool ready_;
};

VirtualKeyboard* XInputPadTest::one_ = nullptr;
VirtualKeyboard* XInputPadTest::two_ = nullptr;
SettingsFile* XInputPadTest::settings_ = nullptr;
ProgramRun* XInputPadTest::program_ = nullptr;
ProgramRun* XInputPadTest::reader_ = nullptr;
bool XInputPadTest::ready_ = false;

TEST_F(XInputPadTest, ThePlayersPadsTakeTheFirstTwoSlotsAndNoOthers) {
  const std::vector<std::string>& lines = reader_->OutLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "slot 2 connected"), 0) << Story();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "slot 3 connected"), 0) << Story();
}

TEST_F(XInputPadTest, EachPlayersKeysMoveThatPlayersSlotAlone) {
  struct Case {
    int player;
    int key;
    const char* field;
    int held;  // the field's value while the key is down
  };
  // Up on the stick is LY's top: Wine turns ABS_Y around.
  const Case cases[] = {
      {1, KEY_SPACE, "buttons", 0x1000}, {2, KEY_SPACE, "buttons", 0x1000}, {2, KEY_W, "ly", 32767},
      {1, KEY_W, "ly", 32767},           {1, KEY_D, "lx", 32767},           {2, KEY_D, "lx", 32767},
      {2, KEY_Q, "lt", 255},             {1, KEY_Q, "lt", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.player) + " key " + std::to_string(c.key) + " " + c.field);
    const int slot = c.player - 1, other = 1 - slot;
    VirtualKeyboard& keyboard = c.player == 1 ? *one_ : *two_;
    const size_t from = reader_->OutLines().size();
    const std::vector<SlotState> before = StatesOf(slot, 0);
    ASSERT_FALSE(before.empty()) << Story();
    const int rest = before.back().fields.at(c.field);

    keyboard.Press(c.key);
    const std::optional<size_t> down = WaitForField(slot, c.field, c.held, from);
    keyboard.Release(c.key);
    ASSERT_TRUE(down) << "slot " << slot << " never showed " << c.field << " " << c.held << "\n" << Story();
    ASSERT_TRUE(WaitForField(slot, c.field, rest, *down))
        << "slot " << slot << " never went back to " << c.field << " " << rest << "\n" << Story();
    // Time for a stray change of the other slot to arrive.
    reader_->WaitForLine("\x01 no such line", 300ms);
    EXPECT_TRUE(StatesOf(other, from).empty()) << "player " << c.player << "'s key reached slot " << other << "\n"
                                               << Story();
  }
}

// Last: it ends the program that the cases above share.
TEST_F(XInputPadTest, TheProgramsEndDisconnectsBothSlots) {
  program_->Signal(SIGINT);
  EXPECT_EQ(program_->WaitForExit(5s), 0);
  EXPECT_TRUE(WaitFor([](const std::vector<std::string>& lines) {
    return std::count(lines.begin(), lines.end(), "slot 0 disconnected") == 1 &&
           std::count(lines.begin(), lines.end(), "slot 1 disconnected") == 1;
  }, 10s)) << Story();
}

}  // namespace
