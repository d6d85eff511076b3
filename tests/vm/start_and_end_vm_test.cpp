// How a run begins and ends: refused settings, no settings, missing
// permissions or uinput, a second copy, and the signals that end it.
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>

#include "keyforker_vm_fixture.h"

namespace {

using Lines = std::vector<std::string>;

constexpr ProgramRun::User kPlayer{1000, 1000};

using StartAndEndTest = KeyforkerVmTest;

TEST_F(StartAndEndTest, EveryRefusedTextIsReportedWithItsPlaceAndNothingStarts) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings(
      "[settings]\naskplayer2=1\n"
      "[player1]\n0x57=0x62 ; down\n0x41=0x64\n65=\n"
      "[player2]\nzz=0x4y\n");
  ProgramRun run(ProgramPath(), {settings.Path()});
  EXPECT_EQ(run.WaitForExit(5s), std::optional<int>(1));
  const std::string at = "keyforker: " + settings.Path() + ": ";
  EXPECT_EQ(run.ErrLines(), (Lines{at + "[player1] 0x57=0x62 ; down: Cant convert this number: 0x62 ; down",
                                   at + "[player1] 65=: Cant convert this number: ",
                                   at + "[player2] zz=0x4y: Cant convert this number: zz",
                                   at + "[player2] zz=0x4y: Cant convert this number: 0x4y"}));
  EXPECT_EQ(run.OutLines(), Lines{});
  EXPECT_FALSE(run.HasOpen(one.Node()));
  EXPECT_EQ(FindEventNode(kOutputName, kOutputVendor, kOutputProduct), "");
}

TEST_F(StartAndEndTest, WithoutASettingsFileItAsksAsUsualAndSendsNothing) {
  VirtualKeyboard one("Test keyboard 1");
  // No argument: the settings beside the program, which has none.
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({}, {&one}));
  for (int code : {KEY_W, KEY_A, KEY_ENTER, KEY_KP8, KEY_LEFTSHIFT}) one.Tap(code);
  EXPECT_EQ(output_.Drain(300ms), Events{});
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

// Moves a device node away for the life of the object, as if its driver
// were not loaded.
class NodeAway {
 public:
  explicit NodeAway(const std::string& path) : path_(path) { rename(path.c_str(), (path + ".away").c_str()); }
  ~NodeAway() { rename((path_ + ".away").c_str(), path_.c_str()); }
  NodeAway(const NodeAway&) = delete;
  NodeAway& operator=(const NodeAway&) = delete;

 private:
  std::string path_;
};

// A player who may not read the keyboards or write the virtual one, or a
// kernel without uinput: one line naming what is missing, and nothing
// started.
struct MissingCase {
  const char* what;
  mode_t uinputMode;
  bool uinputAway;
  std::string line;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.what; }

class MissingPermissionTest : public KeyforkerVmTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPermissionTest, SaysWhatIsMissingInOneLineAndEndsWith1) {
  VirtualKeyboard one("Test keyboard 1");  // readable by root alone, as devtmpfs makes it
  NodeMode uinput("/dev/uinput", GetParam().uinputMode);
  std::optional<NodeAway> away;
  if (GetParam().uinputAway) away.emplace("/dev/uinput");
  SettingsFile settings(GameSettings(false));
  ProgramRun run(ProgramPath(), {settings.Path()}, kPlayer);
  EXPECT_EQ(run.WaitForExit(5s), std::optional<int>(1));
  const Lines& err = run.ErrLines();
  ASSERT_EQ(err.size(), 1u) << ::testing::PrintToString(err);
  EXPECT_EQ(err[0].substr(0, GetParam().line.size()), GetParam().line);
  EXPECT_EQ(run.OutLines(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    AsAPlayer, MissingPermissionTest,
    ::testing::Values(MissingCase{"keyboards", 0666, false,
                                  "keyforker: cannot read the keyboards in /dev/input (permission denied): join "
                                  "the \"input\" group (or install 60-keyforker.rules)"},
                      MissingCase{"uinput", 0600, false, "keyforker: cannot write to /dev/uinput ("},
                      // The module is loaded: only the node is away.
                      MissingCase{"no_uinput", 0666, true,
                                  "keyforker: /dev/uinput is missing, though the kernel has uinput: its device node "
                                  "was not made"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.what); });

TEST_F(StartAndEndTest, AKeyboardItMayNotReadIsLeftOutAndTheOthersServe) {
  VirtualKeyboard readable("Test keyboard 1"), unreadable("Test keyboard 2");
  NodeMode uinput("/dev/uinput", 0666);
  NodeMode node(readable.Node(), 0644);
  SettingsFile settings(GameSettings(false));
  run_ = std::make_unique<ProgramRun>(ProgramPath(), Lines{settings.Path()}, kPlayer);
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 5s)) << ::testing::PrintToString(run_->ErrLines());
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct));
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  // Were the second keyboard read, its RETURN would claim it for player 1,
  // and once player 1 has the first, its W would be player 2's.
  unreadable.Tap(KEY_ENTER);
  ASSERT_NO_FATAL_FAILURE(Claim(readable, 0));
  unreadable.Tap(KEY_W);
  readable.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{{KEY_KP8, 1}, {KEY_KP8, 0}}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
  // One line for the keyboard it may not read (and one for each other
  // device of the machine it may not read), each once.
  const std::string denied = "keyforker: cannot read " + unreadable.Node() +
                             " (Permission denied): its keys count for nobody until it may be read (join the "
                             "\"input\" group, or install 60-keyforker.rules)";
  const Lines& err = run_->ErrLines();
  EXPECT_EQ(std::count(err.begin(), err.end(), denied), 1) << ::testing::PrintToString(err);
  for (const std::string& line : err) EXPECT_EQ(line.rfind("keyforker: cannot read /dev/input/event", 0), 0u) << line;
}

// Under a limit of processes the program's own threads and one reader fit,
// and no more: the keyboard left without one is named, the other serves.
TEST_F(StartAndEndTest, AKeyboardThatNoThreadCanReadIsNamedAndTheOthersServe) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  NodeMode uinput("/dev/uinput", 0666);
  NodeMode node1(one.Node(), 0644), node2(two.Node(), 0644);
  SettingsFile settings(GameSettings(false));
  run_ = std::make_unique<ProgramRun>(ProgramPath(), Lines{settings.Path()}, ProgramRun::User{1000, 1000, 3});
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 5s)) << ::testing::PrintToString(run_->ErrLines());
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct));
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  const std::string ending = ": no thread can be made to read it (Resource temporarily unavailable): its keys count "
                             "for nobody";
  Lines named;
  for (const std::string& line : run_->ErrLines())
    if (line.find(ending) != std::string::npos) named.push_back(line);
  ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(run_->ErrLines());
  const bool oneUnread = named[0] == "keyforker: cannot read " + one.Node() + ending;
  EXPECT_TRUE(oneUnread || named[0] == "keyforker: cannot read " + two.Node() + ending) << named[0];
  VirtualKeyboard& read = oneUnread ? two : one;
  ASSERT_NO_FATAL_FAILURE(Claim(read, 0));
  read.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{{KEY_KP8, 1}, {KEY_KP8, 0}}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

// Under a tighter limit no keyboard can be read at all: one line says why
// and what to do, no prompt shows that nobody could answer, and the start
// ends with 1. The limits leave room for the program alone, and for it and
// its terminal's writer.
class NoReaderTest : public KeyforkerVmTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(NoReaderTest, SaysSoInOneLineAndEndsWith1) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  NodeMode uinput("/dev/uinput", 0666);
  NodeMode node1(one.Node(), 0644), node2(two.Node(), 0644);
  SettingsFile settings(GameSettings(false));
  ProgramRun run(ProgramPath(), {settings.Path()}, ProgramRun::User{1000, 1000, GetParam()});
  EXPECT_EQ(run.WaitForExit(5s), std::optional<int>(1)) << ::testing::PrintToString(run.ErrLines());
  EXPECT_EQ(run.ErrLines(), Lines{"keyforker: cannot read the keyboards in /dev/input: no thread can be made to read "
                                  "them (Resource temporarily unavailable): end some programs, or raise the limit of "
                                  "processes (ulimit -u)"});
  EXPECT_EQ(run.OutLines(), Lines{});
  EXPECT_EQ(FindEventNode(kOutputName, kOutputVendor, kOutputProduct), "");
}

INSTANTIATE_TEST_SUITE_P(ProcessLimit, NoReaderTest, ::testing::Values(1u, 2u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return info.param == 1 ? std::string("NoThreadAtAll") : std::string("TheTerminalsAlone");
                         });

// The running copy is asked first: a second start reads no settings, so a
// broken file does not hide that one runs.
TEST_F(StartAndEndTest, ASecondCopySaysWhichOneRunsAndTheFirstRunsOn) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings(GameSettings(false));
  ASSERT_NO_FATAL_FAILURE(Start({settings.Path()}));
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  SettingsFile broken("[player1]\nq=66\n");
  for (const std::string& path : {settings.Path(), broken.Path()}) {
    ProgramRun second(ProgramPath(), {path});
    EXPECT_EQ(second.WaitForExit(5s), std::optional<int>(0));
    EXPECT_EQ(second.OutLines(),
              Lines{"Keyforker already runs as process " + std::to_string(run_->Pid()) + " of user root."});
    EXPECT_EQ(second.ErrLines(), Lines{});
  }
  ASSERT_NO_FATAL_FAILURE(Claim(one, 0));
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{{KEY_KP8, 1}, {KEY_KP8, 0}}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

// The keyboards are the computer's: a player's start beside root's copy
// (and root's beside a player's) says whose copy runs, and the running one
// serves on.
TEST_F(StartAndEndTest, AnotherUsersStartSaysWhoseCopyRuns) {
  VirtualKeyboard one("Test keyboard 1");
  NodeMode uinput("/dev/uinput", 0666);
  NodeMode node(one.Node(), 0644);
  SettingsFile settings(GameSettings(false));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one}));
  ProgramRun players(ProgramPath(), {settings.Path()}, kPlayer);
  EXPECT_EQ(players.WaitForExit(5s), std::optional<int>(0));
  EXPECT_EQ(players.OutLines(),
            Lines{"Keyforker already runs as process " + std::to_string(run_->Pid()) + " of user root."});
  EXPECT_EQ(players.ErrLines(), Lines{});
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{{KEY_KP8, 1}, {KEY_KP8, 0}}));
  EXPECT_EQ(Finish(SIGTERM), Events{});

  ProgramRun playersCopy(ProgramPath(), {settings.Path()}, kPlayer);
  ASSERT_TRUE(playersCopy.WaitForLine(prompt::kInit, 5s)) << ::testing::PrintToString(playersCopy.ErrLines());
  ProgramRun roots(ProgramPath(), {settings.Path()});
  EXPECT_EQ(roots.WaitForExit(5s), std::optional<int>(0));
  EXPECT_EQ(roots.OutLines(),
            Lines{"Keyforker already runs as process " + std::to_string(playersCopy.Pid()) + " of user player."});
  playersCopy.Signal(SIGTERM);
  EXPECT_EQ(playersCopy.WaitForExit(5s), std::optional<int>(0));
}

// Runs `hold` in a process of its own, as `user` when one is given, until
// the object goes: it takes the locks it can and says when it is done.
class LockHolder {
 public:
  LockHolder(void (*hold)(), std::optional<ProgramRun::User> user = std::nullopt) {
    int ready[2], end[2];
    if (pipe(ready) != 0 || pipe(end) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(end[1]);
      if (user && (setgid(user->gid) != 0 || setuid(user->uid) != 0)) _exit(125);
      hold();
      static_cast<void>(write(ready[1], "x", 1));
      char x;
      static_cast<void>(read(end[0], &x, 1));
      _exit(0);
    }
    close(ready[1]);
    close(end[0]);
    char x;
    static_cast<void>(read(ready[0], &x, 1));
    close(ready[0]);
    end_ = end[1];
  }
  ~LockHolder() {
    close(end_);
    waitpid(pid_, nullptr, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int end_ = -1;
};

// Every lock a user may take on what a start could lock: the node of
// uinput, and the files where copies once met.
void LockEverything() {
  for (const char* path : {"/dev/uinput", "/run/lock/keyforker.lock", "/tmp/keyforker.lock"}) {
    int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    flock(fd, LOCK_EX | LOCK_NB);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) != 0) {
      lock.l_type = F_RDLCK;
      fcntl(fd, F_SETLK, &lock);
    }
  }
}

// A user who may not make the program's keyboard can keep nobody from
// starting it, whatever they lock.
TEST_F(StartAndEndTest, AUserWhoMayNotRunItCannotKeepOthersFromStartingIt) {
  VirtualKeyboard one("Test keyboard 1");
  // As a desktop's /run/lock is: every user may make a file in it.
  mkdir("/run/lock", 0755);
  chmod("/run/lock", 01777);
  LockHolder player(LockEverything, kPlayer);
  SettingsFile settings(GameSettings(false));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one}));
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{{KEY_KP8, 1}, {KEY_KP8, 0}}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

// A lock held by a program that is no copy: the start did not run, and
// says why.
TEST_F(StartAndEndTest, ALockHeldByAnotherProgramEndsTheStartWith1AndNamesIt) {
  VirtualKeyboard one("Test keyboard 1");
  LockHolder other(LockEverything);
  SettingsFile settings(GameSettings(false));
  ProgramRun run(ProgramPath(), {settings.Path()});
  EXPECT_EQ(run.WaitForExit(5s), std::optional<int>(1));
  EXPECT_EQ(run.OutLines(), Lines{});
  EXPECT_EQ(run.ErrLines(), Lines{"keyforker: /dev/uinput is locked by process " + std::to_string(other.Pid()) +
                                  " (vm_tests), which is no copy of Keyforker: end it, then start again"});
  EXPECT_EQ(FindEventNode(kOutputName, kOutputVendor, kOutputProduct), "");
}

// A user who once might open /dev/uinput (while it was open to all) and
// keeps a lock on it from then, in a process named as the program is. It
// may be shown to be no copy only by what nobody but root can fake: root's
// start sees that its program is another file, a player's start cannot see
// its program at all. Neither makes a keyboard, and neither calls it a copy.
void LockUinputAsKeyforker() {
  prctl(PR_SET_NAME, "keyforker");
  const int fd = open("/dev/uinput", O_RDWR | O_CLOEXEC);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  fcntl(fd, F_SETLK, &lock);
}

// Gives a device node to another group for the life of the object.
class NodeGroup {
 public:
  NodeGroup(const std::string& path, gid_t group) : path_(path) {
    struct stat st {};
    stat(path.c_str(), &st);
    old_ = st.st_gid;
    given_ = chown(path.c_str(), static_cast<uid_t>(-1), group) == 0;
  }
  ~NodeGroup() {
    if (given_ && chown(path_.c_str(), static_cast<uid_t>(-1), old_) != 0) ADD_FAILURE() << "left " << path_;
  }
  NodeGroup(const NodeGroup&) = delete;
  NodeGroup& operator=(const NodeGroup&) = delete;

 private:
  std::string path_;
  gid_t old_;
  bool given_;
};

TEST_F(StartAndEndTest, ALockKeptFromWhenAllMightOpenUinputIsNoCopyThoughNamedKeyforker) {
  VirtualKeyboard one("Test keyboard 1");
  std::optional<NodeMode> openToAll(std::in_place, "/dev/uinput", 0666);
  LockHolder other(LockUinputAsKeyforker, ProgramRun::User{2000, 2000});
  openToAll.reset();
  // Then given to the players alone, as a desktop's rule does.
  NodeGroup players("/dev/uinput", kPlayer.gid);
  NodeMode uinput("/dev/uinput", 0660);
  SettingsFile settings(GameSettings(false));
  const std::string process = "keyforker: /dev/uinput is locked by process " + std::to_string(other.Pid()) +
                              " (keyforker) of user 2000, which ";
  const struct {
    const char* who;
    std::optional<ProgramRun::User> user;
    std::string line;
  } starts[] = {
      {"root", std::nullopt,
       process + "runs a program file other than this one's (another version, or one installed elsewhere): end "
                 "it, then start again"},
      {"player", kPlayer,
       process + "cannot be shown to be a copy of Keyforker, as its program is hidden from this user: end it (as "
                 "user 2000 or root), then start again"},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.who);
    ProgramRun run(ProgramPath(), {settings.Path()}, start.user);
    EXPECT_EQ(run.WaitForExit(5s), std::optional<int>(1));
    EXPECT_EQ(run.OutLines(), Lines{});
    EXPECT_EQ(run.ErrLines(), Lines{start.line});
    EXPECT_EQ(FindEventNode(kOutputName, kOutputVendor, kOutputProduct), "");
  }
}

// The children made while the object lives start in a PID namespace of
// their own, as in a container, where nothing outside it has a number.
class ChildrenInANewPidNamespace {
 public:
  ChildrenInANewPidNamespace() : own_(open("/proc/self/ns/pid", O_RDONLY | O_CLOEXEC)) {
    made_ = own_ >= 0 && unshare(CLONE_NEWPID) == 0;
  }
  ~ChildrenInANewPidNamespace() {
    if (made_) setns(own_, CLONE_NEWPID);
    if (own_ >= 0) close(own_);
  }
  ChildrenInANewPidNamespace(const ChildrenInANewPidNamespace&) = delete;
  ChildrenInANewPidNamespace& operator=(const ChildrenInANewPidNamespace&) = delete;
  bool Made() const { return made_; }

 private:
  int own_;
  bool made_ = false;
};

// Whatever runs outside the namespace, the start inside it cannot tell:
// it names no copy, and ends as a start that did not run.
TEST_F(StartAndEndTest, AStartInAnotherPidNamespaceBesideACopyEndsWith1AndSaysItCannotSeeTheHolder) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings(GameSettings(false));
  ASSERT_NO_FATAL_FAILURE(Start({settings.Path()}));
  std::unique_ptr<ProgramRun> contained;
  {
    ChildrenInANewPidNamespace namespaced;
    ASSERT_TRUE(namespaced.Made());
    contained = std::make_unique<ProgramRun>(ProgramPath(), Lines{settings.Path()});
  }
  EXPECT_EQ(contained->WaitForExit(5s), std::optional<int>(1));
  EXPECT_EQ(contained->OutLines(), Lines{});
  EXPECT_EQ(contained->ErrLines(),
            Lines{"keyforker: /dev/uinput is locked by a process out of this one's sight (in another PID namespace, "
                  "such as a container's or the host's): end it there, then start again"});
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 0));
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{{KEY_KP8, 1}, {KEY_KP8, 0}}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

class EndingSignalTest : public KeyforkerVmTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, ReleasesEveryHeldKeyRemovesItsKeyboardAndEndsWith0) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  SettingsFile settings(GameSettings(false));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one}));
  one.Press(KEY_W);
  one.Press(KEY_D);
  two.Press(KEY_S);
  two.Tap(KEY_A);
  EXPECT_EQ(Emitted(5).size(), 5u);
  Events released = Finish(GetParam());
  std::sort(released.begin(), released.end(), [](KeyEvent a, KeyEvent b) { return a.code < b.code; });
  EXPECT_EQ(released, (Events{{KEY_K, 0}, {KEY_KP8, 0}, {KEY_KP6, 0}}));
  EXPECT_EQ(run_->OutLines().back(), prompt::kDone) << "nothing printed at the end";
}

INSTANTIATE_TEST_SUITE_P(IntTermHup, EndingSignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

// The signals that end the program are blocked (to be read by its loop)
// only after the settings file is read: a file on a stalled network mount
// must not hold a start that Ctrl+C cannot end. Seen at the moment the
// program opens its settings file, stopped there by the test as a tracer.
TEST_F(StartAndEndTest, CtrlCEndsTheStartWhileTheSettingsFileIsOpened) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings(GameSettings(false));
  const pid_t child = fork();
  if (child == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    const std::string program = ProgramPath();
    execl(program.c_str(), program.c_str(), settings.Path().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  // Each system call's entry, until the one that opens the settings file.
  bool opening = false;
  for (int stops = 0; stops < 20000 && !opening; ++stops) {
    ASSERT_EQ(ptrace(PTRACE_SYSCALL, child, nullptr, nullptr), 0);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "it ended before it opened its settings";
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
    user_regs_struct regs {};
    ptrace(PTRACE_GETREGS, child, nullptr, &regs);
    if (regs.orig_rax != SYS_openat) continue;
    char path[256] = {};
    iovec local{path, sizeof path - 1}, remote{reinterpret_cast<void*>(regs.rsi), sizeof path - 1};
    process_vm_readv(child, &local, 1, &remote, 1, 0);
    opening = settings.Path() == path;
  }
  ASSERT_TRUE(opening) << "it never opened its settings file";
  std::ifstream statusFile("/proc/" + std::to_string(child) + "/status");
  std::string line, blocked;
  while (std::getline(statusFile, line))
    if (line.rfind("SigBlk:", 0) == 0) blocked = line.substr(7);
  const unsigned long long mask = std::stoull(blocked, nullptr, 16);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    EXPECT_EQ(mask >> (signal - 1) & 1, 0u) << "signal " << signal << " is blocked: " << blocked;
  // Ctrl+C there ends it at once, with nothing of it left behind.
  kill(child, SIGINT);
  ptrace(PTRACE_DETACH, child, nullptr, nullptr);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(FindEventNode(kOutputName, kOutputVendor, kOutputProduct), "");
}

// Ctrl+C ends a start at every moment of it: before the signals wait for the
// loop (the default end), while the settings are read, the keyboards opened
// or the prompt is due. Nothing of the program is left behind.
TEST_F(StartAndEndTest, CtrlCEndsTheStartAtEveryMoment) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings(GameSettings(true));
  for (const int delayMs : {0, 1, 2, 5, 10, 20, 40, 80, 160, 320}) {
    SCOPED_TRACE("Ctrl+C after " + std::to_string(delayMs) + " ms");
    ProgramRun run(ProgramPath(), {settings.Path()});
    if (delayMs > 0) usleep(static_cast<useconds_t>(delayMs) * 1000);
    run.Signal(SIGINT);
    const std::optional<int> status = run.WaitForExit(5s);
    ASSERT_TRUE(status.has_value()) << "still running; stdout: " << ::testing::PrintToString(run.OutLines());
    EXPECT_TRUE(*status == 0 || *status == 128 + SIGINT) << *status;
    EXPECT_EQ(FindEventNode(kOutputName, kOutputVendor, kOutputProduct), "") << "its keyboard was left behind";
  }
}

}  // namespace
