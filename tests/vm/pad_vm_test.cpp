// The players' pads as a game sees them: Debian's SDL2 opens them as game
// controllers while the suite types on uinput keyboards that play the
// physical ones.
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "keyforker_vm_fixture.h"

namespace {

// The SDL client, /bin/sdl_pad_client in the test machine or KF_SDL_CLIENT.
std::string ClientPath() {
  const char* path = std::getenv("KF_SDL_CLIENT");
  return path != nullptr ? path : "/bin/sdl_pad_client";
}

// Player 1 on W A S D with Space as A, Q as the left trigger and E as the
// d-pad's up; player 2 on the arrows with Right Control as A.
std::string PadSettings() {
  return "[settings]\naskplayer2=1\n"
         "[pad1]\n0x57=ls-up\n0x41=ls-left\n0x53=ls-down\n0x44=ls-right\n0x20=a\n0x51=lt\n0x45=dpad-up\n"
         "[pad2]\n0x26=ls-up\n0x25=ls-left\n0x28=ls-down\n0x27=ls-right\n0x11=A\n";
}

// The lines of the SDL client, read in order: each expected line is looked
// for after the one found before.
class ClientLines {
 public:
  explicit ClientLines(ProgramRun& run) : run_(run) {}
  // Waits for every line of `lines`, in any order, after the last found.
  bool Expect(std::vector<std::string> lines, std::chrono::milliseconds timeout = 3s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const std::vector<std::string>& all = run_.OutLines();
      size_t last = cursor_;
      bool found = true;
      for (const std::string& line : lines) {
        const auto at = std::find(all.begin() + static_cast<std::ptrdiff_t>(cursor_), all.end(), line);
        if (at == all.end()) {
          found = false;
          break;
        }
        last = std::max(last, static_cast<size_t>(at - all.begin()) + 1);
      }
      if (found) {
        cursor_ = last;
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) return false;
      run_.WaitForLine("\x01 no such line", 20ms);  // reads what has come meanwhile
    }
  }
  // Every line so far that names `path`, from the line `from` on.
  std::vector<std::string> About(const std::string& path, size_t from = 0) { return Lines(path, from, true); }
  // Every line so far that names a controller other than `path`, from the
  // line `from` on.
  std::vector<std::string> NotAbout(const std::string& path, size_t from) { return Lines(path, from, false); }
  size_t Cursor() const { return cursor_; }
  std::string All() { return ::testing::PrintToString(run_.OutLines()); }

 private:
  std::vector<std::string> Lines(const std::string& path, size_t from, bool naming) {
    run_.WaitForLine("\x01 no such line", 200ms);
    std::vector<std::string> found;
    const std::vector<std::string>& all = run_.OutLines();
    for (size_t i = from; i < all.size(); ++i) {
      const bool names = all[i].find(" " + path + " ") != std::string::npos || all[i] == "removed " + path;
      if (names == naming) found.push_back(all[i]);
    }
    return found;
  }

  ProgramRun& run_;
  size_t cursor_ = 0;
};

class PadTest : public KeyforkerVmTest {
 protected:
  void SetUp() override {
    struct stat info {};
    if (::stat(ClientPath().c_str(), &info) != 0) GTEST_SKIP() << "no SDL client at " << ClientPath();
    // No udev in the test machine: SDL watches /dev/input itself.
    ::setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 1);
  }

  // Starts the program, finds the lines of the pads of `players` players
  // before "init", starts the game and waits until it has every pad as a
  // standard controller, each for its player.
  void StartWithPads(const SettingsFile& settings, int players) {
    ASSERT_NO_FATAL_FAILURE(Start({settings.Path()}));
    const std::vector<std::string>& out = run_->OutLines();
    const auto init = std::find(out.begin(), out.end(), prompt::kInit);
    ASSERT_EQ(init - out.begin(), players) << ::testing::PrintToString(out);
    std::vector<std::string> added{"ready"};
    for (int player = 1; player <= players; ++player) {
      const std::string head =
          "Pad for player " + std::to_string(player) + ": Keyforker pad " + std::to_string(player) + " (";
      const std::string& line = out[static_cast<size_t>(player - 1)];
      ASSERT_EQ(line.rfind(head, 0), 0u) << line;
      pad_[player] = line.substr(head.size(), line.size() - head.size() - 1);
      ASSERT_EQ(FindEventNode("Keyforker pad " + std::to_string(player)), pad_[player]);
      added.push_back("added " + pad_[player] + " standard player " + std::to_string(player - 1));
    }
    client_ = std::make_unique<ProgramRun>(ClientPath(), std::vector<std::string>{});
    lines_ = std::make_unique<ClientLines>(*client_);
    ASSERT_TRUE(lines_->Expect(added, 10s)) << lines_->All() << ::testing::PrintToString(client_->ErrLines());
  }
  void StartWithPads() { StartWithPads(settings_, 2); }

  bool Sees(std::vector<std::string> lines) { return lines_->Expect(std::move(lines)); }
  std::string Axis(int player, const char* axis, int value) {
    return "axis " + pad_[player] + " " + axis + " " + std::to_string(value);
  }
  std::string Button(int player, const char* button, int down) {
    return "button " + pad_[player] + " " + button + " " + std::to_string(down);
  }

  SettingsFile settings_{PadSettings()};
  std::string pad_[kEightPlayers + 1];  // pad_[1] is player 1's
  std::unique_ptr<ProgramRun> client_;
  std::unique_ptr<ClientLines> lines_;
};

TEST_F(PadTest, EachPlayersKeysMoveOnlyThatPlayersPad) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  ASSERT_NO_FATAL_FAILURE(StartWithPads());
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 2));
  ASSERT_NO_FATAL_FAILURE(Claim(two, 0));

  const size_t player1From = lines_->Cursor();
  one.Press(KEY_W);
  EXPECT_TRUE(Sees({Axis(1, "lefty", -32768)})) << lines_->All();
  one.Press(KEY_D);
  EXPECT_TRUE(Sees({Axis(1, "leftx", 32767)})) << "the diagonal" << lines_->All();
  one.Press(KEY_A);
  EXPECT_TRUE(Sees({Axis(1, "leftx", 0)})) << "opposites held stay centred" << lines_->All();
  one.Repeat(KEY_A);
  one.Release(KEY_D);
  EXPECT_TRUE(Sees({Axis(1, "leftx", -32768)})) << lines_->All();
  one.Release(KEY_A);
  one.Release(KEY_W);
  EXPECT_TRUE(Sees({Axis(1, "leftx", 0), Axis(1, "lefty", 0)})) << lines_->All();
  one.Tap(KEY_SPACE);
  EXPECT_TRUE(Sees({Button(1, "a", 1)})) << lines_->All();
  EXPECT_TRUE(Sees({Button(1, "a", 0)})) << lines_->All();
  one.Tap(KEY_Q);
  EXPECT_TRUE(Sees({Axis(1, "lefttrigger", 32767)})) << lines_->All();
  EXPECT_TRUE(Sees({Axis(1, "lefttrigger", 0)})) << lines_->All();
  one.Tap(KEY_E);
  EXPECT_TRUE(Sees({Button(1, "dpup", 1)})) << lines_->All();
  EXPECT_TRUE(Sees({Button(1, "dpup", 0)})) << lines_->All();
  EXPECT_EQ(lines_->About(pad_[2], player1From), std::vector<std::string>{}) << "player 1's keys reached pad 2";

  const size_t player2From = lines_->Cursor();
  two.Press(KEY_UP);
  two.Press(KEY_RIGHTCTRL);
  EXPECT_TRUE(Sees({Axis(2, "lefty", -32768), Button(2, "a", 1)})) << lines_->All();
  two.Release(KEY_UP);
  two.Release(KEY_RIGHTCTRL);
  EXPECT_TRUE(Sees({Axis(2, "lefty", 0), Button(2, "a", 0)})) << lines_->All();
  EXPECT_EQ(lines_->About(pad_[1], player2From), std::vector<std::string>{}) << "player 2's keys reached pad 1";
  // The player tables are empty: the program's keyboard sent nothing.
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

TEST_F(PadTest, AKeyboardThatGoesAwayLeavesItsPadCentredAndReleasedAndTheEndRemovesThePads) {
  VirtualKeyboard two("Test keyboard 2");
  auto one = std::make_unique<VirtualKeyboard>("Test keyboard 1");
  ASSERT_NO_FATAL_FAILURE(StartWithPads());
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(*one, 2));
  ASSERT_NO_FATAL_FAILURE(Claim(two, 0));
  one->Press(KEY_W);
  one->Press(KEY_D);
  one->Press(KEY_SPACE);
  one->Press(KEY_Q);
  two.Press(KEY_LEFT);
  EXPECT_TRUE(Sees({Axis(1, "lefty", -32768), Axis(1, "leftx", 32767), Button(1, "a", 1),
                    Axis(1, "lefttrigger", 32767), Axis(2, "leftx", -32768)}))
      << lines_->All();
  one.reset();
  EXPECT_TRUE(Sees({Axis(1, "lefty", 0), Axis(1, "leftx", 0), Button(1, "a", 0), Axis(1, "lefttrigger", 0)}))
      << lines_->All();
  // The pads stay, player 2's as player 2 holds it.
  const size_t after = lines_->Cursor();
  EXPECT_EQ(lines_->About(pad_[2], after), std::vector<std::string>{});
  EXPECT_EQ(FindEventNode("Keyforker pad 1"), pad_[1]);

  Finish(SIGTERM);
  EXPECT_TRUE(Sees({Axis(2, "leftx", 0), "removed " + pad_[1], "removed " + pad_[2]})) << lines_->All();
  EXPECT_EQ(FindEventNode("Keyforker pad 1"), "");
  EXPECT_EQ(FindEventNode("Keyforker pad 2"), "");
}

TEST_F(PadTest, EightPadsComeToTheGameInPlayerOrderAndEachMovesForItsPlayersKeysAlone) {
  const auto keyboards = Keyboards(kEightPlayers);
  // S pulls the stick down, Space is A; the key tables' W and D stay off
  // the pads.
  SettingsFile settings(EightPlayerSettings("", "0x53=ls-down\n0x20=a\n"));
  ASSERT_NO_FATAL_FAILURE(StartWithPads(settings, kEightPlayers));
  ASSERT_NO_FATAL_FAILURE(ClaimInTurn(FirstOf(keyboards, kEightPlayers)));
  for (int player = 1; player <= kEightPlayers; ++player) {
    SCOPED_TRACE("player " + std::to_string(player));
    VirtualKeyboard& keyboard = *keyboards[static_cast<size_t>(player - 1)];
    const size_t from = lines_->Cursor();
    keyboard.Press(KEY_S);
    keyboard.Press(KEY_SPACE);
    EXPECT_TRUE(Sees({Axis(player, "lefty", 32767), Button(player, "a", 1)})) << lines_->All();
    keyboard.Release(KEY_S);
    keyboard.Release(KEY_SPACE);
    EXPECT_TRUE(Sees({Axis(player, "lefty", 0), Button(player, "a", 0)})) << lines_->All();
    EXPECT_EQ(lines_->NotAbout(pad_[player], from), std::vector<std::string>{}) << "another player's pad moved";
  }
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

}  // namespace
