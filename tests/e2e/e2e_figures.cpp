// Prints figures of the real program under Wine: key latency beside a bare
// raw-input injector, a soak through a full key table with the program's
// handle count and memory, its start-up time beside a bare program that only
// shows a window, and its file size. Figures only: nothing here passes or
// fails on a time.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "foreground_holder.h"
#include "injection_signature.h"
#include "key_event_recorder.h"
#include "key_typist.h"
#include "keyforker_run.h"
#include "main_window_view.h"
#include "polling.h"

namespace {

constexpr uint32_t ProgramMark = InjectedKeySignature;
constexpr char BareWindowClass[] = "KfBareInjector";
const std::set<int> Player1Prompt = {text1a, text1b};
const std::set<int> ClosingLine = {text3};

struct Summary {
  double Median;
  double P99;
};

Summary Summarise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t p99 = (values.size() * 99 + 99) / 100 - 1;
  return {values[values.size() / 2], values[std::min(p99, values.size() - 1)]};
}

// A typed key and the key that one of the two programs injects for it.
struct LatencyKey {
  const char* Program;
  uint16_t Typed;
  uint16_t Injected;
};
constexpr LatencyKey KeyforkerKey{"keyforker", 'A', 'B'};
constexpr LatencyKey BareKey{"bare injector", 'Q', 'W'};

bool InjectedFor(const HookedKey& e, const LatencyKey& key) { return e.Extra == ProgramMark && e.Vk == key.Injected; }

// Types one event of `key` and gives the time from just before typing it to
// the hook's sight of the key injected for it, in milliseconds, or nothing.
// (The hook's sight of the typed key itself is no start: under Wine it can
// come after the programs already have the key.)
std::optional<double> OneLatency(KeyEventRecorder& recorder, ForegroundHolder& holder, const LatencyKey& key,
                                 bool down, DWORD timeoutMs = 5000) {
  recorder.Clear();
  const double typedAt = NowSeconds();
  TypeKeyEvent(key.Typed, down);
  const bool injected = recorder.WaitFor(
      [&](const std::vector<HookedKey>& events) {
        return std::any_of(events.begin(), events.end(), [&](const HookedKey& e) { return InjectedFor(e, key); });
      },
      timeoutMs);
  holder.Pump();
  if (!injected) return std::nullopt;
  const std::vector<HookedKey> events = recorder.All();
  const auto sent = std::find_if(events.begin(), events.end(), [&](const HookedKey& e) { return InjectedFor(e, key); });
  return (sent->At - typedAt) * 1000.0;
}

// Types the key until its translation comes: Wine drops raw input for a
// moment whenever the foreground window changes.
bool WaitUntilResponsive(KeyEventRecorder& recorder, ForegroundHolder& holder, const LatencyKey& key) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    OneLatency(recorder, holder, key, true, 100);
    if (OneLatency(recorder, holder, key, false, 100)) return true;
  }
  return false;
}

bool StartKeyforker(KeyforkerRun& keyforker) {
  if (!keyforker.Ready() || !keyforker.Start() || !keyforker.WaitForShownWindow() ||
      !keyforker.WaitForLabels(Player1Prompt))
    return false;
  TypeKey(VkReturn);
  return keyforker.WaitForLabels(ClosingLine);
}

bool StartBare(ProgramFolder& folder, ProgramProcess& bare, HWND& window) {
  return folder.Ready() && bare.Start(folder.ProgramPath(), folder.Path()) &&
         WaitUntil([&] { return (window = bare.TopLevelWindow(BareWindowClass)) && IsWindowVisible(window); }, 10000);
}

// One session: both programs run at once, each translating its own key,
// with a window of the driver's in the foreground, and the two keys
// alternate, so that whatever the shared machine does meanwhile falls on
// both alike. Sessions alternate which program starts first, in case the
// order in which Wine hands raw input to the two follows their start.
bool LatencySession(KeyEventRecorder& recorder, const std::string& barePath, bool keyforkerFirst, int keys,
                    std::vector<double> (&samples)[2]) {
  constexpr int WarmUpKeys = 10;
  KeyforkerRun keyforker(std::string("[settings]\naskplayer2=0\n[player1]\n65=66\n"));
  ProgramFolder bareFolder(barePath, "bare_injector.exe");
  ProgramProcess bare;
  HWND bareWindow = nullptr;
  const bool started = keyforkerFirst
                           ? StartKeyforker(keyforker) && StartBare(bareFolder, bare, bareWindow)
                           : StartBare(bareFolder, bare, bareWindow) && StartKeyforker(keyforker);
  if (!started) {
    std::printf("latency: the two programs did not both start\n");
    return false;
  }
  ForegroundHolder holder;
  holder.TakeForeground();
  const LatencyKey subjects[] = {KeyforkerKey, BareKey};
  bool ok = true;
  for (const LatencyKey& key : subjects) {
    if (!WaitUntilResponsive(recorder, holder, key)) {
      std::printf("latency: the %s translates nothing\n", key.Program);
      ok = false;
    }
  }
  for (int i = 0; ok && i < WarmUpKeys + keys; ++i) {
    for (int k = 0; ok && k < 2; ++k) {
      const int which = (i + k) % 2;  // each goes first every other time
      for (bool down : {true, false}) {
        const std::optional<double> latency = OneLatency(recorder, holder, subjects[which], down);
        if (!latency) {
          std::printf("latency: the %s injected nothing for a typed key\n", subjects[which].Program);
          ok = false;
          break;
        }
        if (i >= WarmUpKeys) samples[which].push_back(*latency);
      }
    }
  }
  PostMessageA(keyforker.Window(), WM_CLOSE, 0, 0);
  PostMessageA(bareWindow, WM_CLOSE, 0, 0);
  WaitUntil([&] { holder.Pump(); return !keyforker.Process().Running() && !bare.Running(); }, 10000);
  return ok;
}

bool PrintLatency(KeyEventRecorder& recorder, const std::string& barePath) {
  constexpr int Sessions = 4;
  constexpr int KeysPerSession = 250;
  std::vector<double> samples[2];
  for (int session = 0; session < Sessions; ++session)
    if (!LatencySession(recorder, barePath, session % 2 == 0, KeysPerSession, samples)) return false;

  const Summary real = Summarise(samples[0]);
  const Summary base = Summarise(samples[1]);
  std::printf("latency, typing a key to the hook's sight of the injected key; both programs running in the\n"
              "  background side by side, their keys alternating (%d key presses, %zu events each):\n",
              Sessions * KeysPerSession, samples[0].size());
  std::printf("  keyforker       median %.3f ms   p99 %.3f ms\n", real.Median, real.P99);
  std::printf("  bare injector   median %.3f ms   p99 %.3f ms\n", base.Median, base.P99);
  std::printf("  ratio           median %.2f      p99 %.2f\n", real.Median / base.Median, real.P99 / base.P99);
  return true;
}

// --- soak ---

struct Slot {
  uint16_t Source;
  uint16_t Target;
};

std::vector<Slot> FullTable() {
  std::vector<Slot> slots;
  for (int i = 0; i < 26; ++i) slots.push_back({uint16_t('A' + i), uint16_t('A' + (i + 1) % 26)});
  slots.push_back({VK_SHIFT, '5'});
  slots.push_back({VK_CONTROL, '6'});
  for (int i = 0; i < 4; ++i) slots.push_back({uint16_t('0' + i), uint16_t(VK_F5 + i)});
  return slots;
}

std::string SettingsFor(const std::vector<Slot>& slots) {
  std::string text = "[settings]\naskplayer2=0\n[player1]\n";
  for (const Slot& s : slots) text += std::to_string(s.Source) + "=" + std::to_string(s.Target) + "\n";
  return text;
}

// One entry of the system's handle list (SystemHandleInformation).
struct SystemHandleEntry {
  ULONG OwnerPid;
  BYTE ObjectType;
  BYTE HandleFlags;
  USHORT HandleValue;
  PVOID ObjectPointer;
  ULONG AccessMask;
};

// Wine answers GetProcessHandleCount with 0 for every process; the system's
// handle list, which it does keep, is counted instead.
DWORD HandleCountOf(HANDLE process) {
  DWORD count = 0;
  if (GetProcessHandleCount(process, &count) && count > 0) return count;
  using QueryFunction = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<QueryFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  constexpr ULONG SystemHandleInformation = 16;
  constexpr LONG InfoLengthMismatch = static_cast<LONG>(0xC0000004);
  std::vector<char> buffer(1 << 16);
  ULONG needed = 0;
  LONG status;
  while ((status = query(SystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
         InfoLengthMismatch)
    buffer.resize(buffer.size() * 2);
  if (status != 0) return 0;
  const ULONG entries = *reinterpret_cast<const ULONG*>(buffer.data());
  const auto* entry = reinterpret_cast<const SystemHandleEntry*>(buffer.data() + sizeof(ULONG_PTR));
  const DWORD owner = GetProcessId(process);
  for (ULONG i = 0; i < entries; ++i)
    if (entry[i].OwnerPid == owner) ++count;
  return count;
}

struct ProcessFigures {
  DWORD Handles = 0;
  SIZE_T PagefileUsage = 0;
  SIZE_T PrivateUsage = 0;
  SIZE_T WorkingSet = 0;
};

ProcessFigures FiguresOf(HANDLE process) {
  ProcessFigures figures;
  figures.Handles = HandleCountOf(process);
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    figures.PagefileUsage = memory.PagefileUsage;
    figures.PrivateUsage = memory.PrivateUsage;
    figures.WorkingSet = memory.WorkingSetSize;
  }
  return figures;
}

void PrintFigure(const char* name, std::size_t after, unsigned long early, unsigned long late) {
  std::printf("  %-15s after %zu events %lu, at the end %lu (%s)\n", name, after, early, late,
              early == late ? "equal" : "DIFFERENT");
}

bool PrintSoak(KeyEventRecorder& recorder) {
  constexpr std::size_t TypedEvents = 10000;
  constexpr std::size_t Batch = 50;
  constexpr std::size_t FirstFigures = 100;
  const std::vector<Slot> slots = FullTable();
  const uint16_t unmapped[] = {'7', '8', '9'};

  // A fixed pseudo-random sequence of presses, some held to repeat, each
  // followed by its release.
  std::vector<TypedKey> typed;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  while (typed.size() < TypedEvents) {
    const uint32_t pick = next(static_cast<uint32_t>(slots.size() + 3));
    const uint16_t key = pick < slots.size() ? slots[pick].Source : unmapped[pick - slots.size()];
    const uint32_t presses = next(8) == 0 ? 2 + next(4) : 1;
    for (uint32_t p = 0; p < presses && typed.size() < TypedEvents - 1; ++p) typed.push_back({key, true});
    typed.push_back({key, false});
  }
  typed.resize(TypedEvents);

  std::vector<KeyEventView> expected;
  std::vector<std::size_t> expectedAfter;  // expected count after each typed event
  for (const TypedKey& key : typed) {
    const auto slot = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.Source == key.Vk; });
    if (slot != slots.end()) {
      if (key.Down && (key.Vk == VK_SHIFT || key.Vk == VK_CONTROL)) expected.push_back(InjectedRelease(key.Vk));
      expected.push_back(key.Down ? InjectedPress(slot->Target) : InjectedRelease(slot->Target));
    }
    expectedAfter.push_back(expected.size());
  }

  KeyforkerRun run(SettingsFor(slots));
  if (!run.Ready() || !run.Start() || !run.WaitForShownWindow() || !run.WaitForLabels(Player1Prompt)) {
    std::printf("soak: the program did not reach its prompt\n");
    return false;
  }
  TypeKey(VkReturn);
  if (!run.WaitForLabels(ClosingLine)) {
    std::printf("soak: RETURN did not assign the keyboard\n");
    return false;
  }
  recorder.Clear();
  // Counts the program's events as they come, without going over the whole
  // record at every wake-up.
  std::size_t scanned = 0, marked = 0;
  auto markedAtLeast = [&](std::size_t want) {
    return [&, want](const std::vector<HookedKey>& events) {
      for (; scanned < events.size(); ++scanned)
        if (events[scanned].Extra == ProgramMark) ++marked;
      return marked >= want;
    };
  };
  ProcessFigures early{};
  const double began = NowSeconds();
  for (std::size_t start = 0; start < typed.size(); start += Batch) {
    const std::size_t end = std::min(start + Batch, typed.size());
    for (std::size_t i = start; i < end; ++i) TypeKeyEvent(typed[i].Vk, typed[i].Down);
    const std::size_t want = expectedAfter[end - 1];
    if (!recorder.WaitFor(markedAtLeast(want), 10000)) {
      std::printf("soak: stalled after %zu typed events (%zu of %zu injected events seen)\n", end,
                  recorder.CountWithExtra(ProgramMark), want);
      return false;
    }
    if (end == FirstFigures) early = FiguresOf(run.Process().Handle());
  }
  const double took = NowSeconds() - began;
  // Two more presses of A: input is handled in order, so once their
  // translations are in, anything the program might still inject for the
  // soak's keys would be in too.
  for (int i = 0; i < 2; ++i) {
    TypeKey('A');
    expected.push_back(InjectedPress('B'));
    expected.push_back(InjectedRelease('B'));
    const std::size_t want = expected.size();
    recorder.WaitFor(markedAtLeast(want), 10000);
  }
  const ProcessFigures late = FiguresOf(run.Process().Handle());
  const std::vector<KeyEventView> injected = ViewsOf(recorder.WithExtra(ProgramMark));
  std::size_t firstDifference = 0;
  while (firstDifference < std::min(injected.size(), expected.size()) &&
         injected[firstDifference] == expected[firstDifference])
    ++firstDifference;
  const bool exact = injected == expected;

  std::printf("soak: %zu typed key events through a full table of %zu slots (plus 3 unmapped keys), %.1f s\n",
              typed.size(), slots.size(), took);
  std::printf("  injected events %zu, expected %zu: every mapped event exactly once, nothing else: %s\n",
              injected.size(), expected.size(), exact ? "yes" : "NO");
  if (!exact) std::printf("  first difference at event %zu\n", firstDifference);
  PrintFigure("handles", FirstFigures, early.Handles, late.Handles);
  PrintFigure("pagefile usage", FirstFigures, static_cast<unsigned long>(early.PagefileUsage),
              static_cast<unsigned long>(late.PagefileUsage));
  PrintFigure("working set", FirstFigures, static_cast<unsigned long>(early.WorkingSet),
              static_cast<unsigned long>(late.WorkingSet));
  if (early.PrivateUsage || late.PrivateUsage)
    PrintFigure("private bytes", FirstFigures, static_cast<unsigned long>(early.PrivateUsage),
                static_cast<unsigned long>(late.PrivateUsage));
  PostMessageA(run.Window(), WM_CLOSE, 0, 0);
  run.Process().WaitForExit(10000);
  return exact;
}

// --- start-up ---

// Milliseconds from the process start to its window of `className` shown,
// or nothing.
std::optional<double> StartToShownWindow(ProgramProcess& process, const char* className, HWND& window) {
  if (!WaitUntil([&] { return (window = process.TopLevelWindow(className)) && IsWindowVisible(window); }, 10000))
    return std::nullopt;
  return (NowSeconds() - process.StartedAt()) * 1000.0;
}

// The program's start beside a bare program that only registers a class and
// shows a window: both under the same Wine, started in turns, so that Wine's
// own start, which dominates both, is taken out by the ratio.
// Says which step of a start went wrong, and ends the figure.
bool StartUpFailed(int start, const char* step) {
  std::printf("start-up: start %d: %s\n", start, step);
  return false;
}

bool PrintStartUp(const std::string& bareWindowPath) {
  constexpr int Starts = 7;
  constexpr char BareWindowClass[] = "KfBareWindow";
  std::vector<double> toWindow, toPrompt, bareToWindow;
  for (int i = 0; i < Starts; ++i) {
    const int start = i + 1;
    KeyforkerRun run(std::string("[player1]\n65=66\n"));
    if (!run.Ready()) return StartUpFailed(start, "keyforker.exe could not be copied into a folder of its own");
    if (!run.Start()) return StartUpFailed(start, "keyforker.exe did not start (CreateProcess failed)");
    HWND window = nullptr;
    const std::optional<double> shown = StartToShownWindow(run.Process(), MainWindowClass, window);
    if (!shown) return StartUpFailed(start, "keyforker.exe showed no window within 10 s of its start");
    toWindow.push_back(*shown);
    if (!WaitUntil([&] { return VisibleLabels(window) == Player1Prompt; }, 10000))
      return StartUpFailed(start, "keyforker.exe's window did not ask for player 1 within 10 s of showing");
    toPrompt.push_back((NowSeconds() - run.Process().StartedAt()) * 1000.0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    run.Process().WaitForExit(10000);

    ProgramFolder bareFolder(bareWindowPath, "bare_window.exe");
    ProgramProcess bare;
    if (!bareFolder.Ready()) return StartUpFailed(start, "bare_window.exe could not be copied into a folder of its own");
    if (!bare.Start(bareFolder.ProgramPath(), bareFolder.Path()))
      return StartUpFailed(start, "bare_window.exe did not start (CreateProcess failed)");
    HWND bareWindow = nullptr;
    const std::optional<double> bareShown = StartToShownWindow(bare, BareWindowClass, bareWindow);
    if (!bareShown) return StartUpFailed(start, "bare_window.exe showed no window within 10 s of its start");
    bareToWindow.push_back(*bareShown);
    PostMessageA(bareWindow, WM_CLOSE, 0, 0);
    bare.WaitForExit(10000);
  }
  const Summary prompt = Summarise(toPrompt);
  const Summary shown = Summarise(toWindow);
  const Summary bareShown = Summarise(bareToWindow);
  std::printf("start-up over %d starts each: process start to the window shown, median %.0f ms (max %.0f ms);\n",
              Starts, shown.Median, *std::max_element(toWindow.begin(), toWindow.end()));
  std::printf("  a bare program that only shows a window, median %.0f ms (max %.0f ms);\n", bareShown.Median,
              *std::max_element(bareToWindow.begin(), bareToWindow.end()));
  std::printf("  ratio of the medians %.2f (goal: at most 1.1)\n", shown.Median / bareShown.Median);
  std::printf("  to the prompt for player 1, median %.0f ms (max %.0f ms)\n", prompt.Median,
              *std::max_element(toPrompt.begin(), toPrompt.end()));
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExA(WindowsPathOf(BuiltProgramPath()).c_str(), GetFileExInfoStandard, &data))
    std::printf("program file: keyforker.exe, %lu bytes\n", static_cast<unsigned long>(data.nFileSizeLow));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SetProcessDPIAware();
  const std::string barePath = argc > 1 ? argv[1] : KF_BARE_INJECTOR_PATH;
  const std::string bareWindowPath = argc > 2 ? argv[2] : KF_BARE_WINDOW_PATH;
  KeyEventRecorder recorder;
  if (!recorder.Hooked()) {
    std::printf("no low-level keyboard hook\n");
    return 1;
  }
  bool ok = PrintStartUp(bareWindowPath);
  ok = PrintLatency(recorder, barePath) && ok;
  ok = PrintSoak(recorder) && ok;
  std::fflush(stdout);
  return ok ? 0 : 1;
}
