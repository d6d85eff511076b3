// A game's view of the pads under Wine: reads XInput slots 0..3 as a
// Windows game does and prints one line for each change, for a test on the
// Linux side to read through a pipe.
//   slot N connected
//   slot N buttons 0x1000 lx 0 ly -1 rx 0 ry -1 lt 0 rt 0
//   slot N disconnected
// Usage: xinput_reader SECONDS; it also ends on a line on standard input.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <xinput.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using GetStateFunction = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

// The DLL a game of each age links to, newest first: Wine may lack one.
HMODULE LoadXInput(const char** loaded) {
  static const char* const kNames[] = {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"};
  for (const char* name : kNames) {
    if (HMODULE module = LoadLibraryA(name)) {
      *loaded = name;
      return module;
    }
  }
  return nullptr;
}

// Signals `line` when a whole line arrives on standard input. At its end
// (a test that gives no input) it leaves the time limit to end the run.
DWORD WINAPI WatchInput(void* line) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char byte = 0;
  DWORD read = 0;
  while (ReadFile(input, &byte, 1, &read, nullptr) && read == 1) {
    if (byte == '\n') {
      SetEvent(static_cast<HANDLE>(line));
      break;
    }
  }
  return 0;
}

struct Slot {
  bool connected = false;
  XINPUT_GAMEPAD pad{};
};

bool SamePad(const XINPUT_GAMEPAD& a, const XINPUT_GAMEPAD& b) {
  return a.wButtons == b.wButtons && a.bLeftTrigger == b.bLeftTrigger && a.bRightTrigger == b.bRightTrigger &&
         a.sThumbLX == b.sThumbLX && a.sThumbLY == b.sThumbLY && a.sThumbRX == b.sThumbRX &&
         a.sThumbRY == b.sThumbRY;
}

void PrintPad(DWORD slot, const XINPUT_GAMEPAD& pad) {
  std::printf("slot %lu buttons 0x%04x lx %d ly %d rx %d ry %d lt %u rt %u\n", static_cast<unsigned long>(slot),
              pad.wButtons, pad.sThumbLX, pad.sThumbLY, pad.sThumbRX, pad.sThumbRY, pad.bLeftTrigger,
              pad.bRightTrigger);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: xinput_reader SECONDS\n");
    return 2;
  }
  // Lines end in "\n" alone, as the Linux side that reads them expects.
  _setmode(_fileno(stdout), _O_BINARY);
  const DWORD limit = static_cast<DWORD>(std::atoi(argv[1])) * 1000;
  const char* name = "";
  const HMODULE xinput = LoadXInput(&name);
  if (xinput == nullptr) {
    std::printf("no XInput DLL (error %lu)\n", GetLastError());
    return 1;
  }
  const auto getState = reinterpret_cast<GetStateFunction>(
      reinterpret_cast<void*>(GetProcAddress(xinput, "XInputGetState")));
  if (getState == nullptr) {
    std::printf("%s has no XInputGetState\n", name);
    FreeLibrary(xinput);
    return 1;
  }
  const HANDLE line = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE watcher = line != nullptr ? CreateThread(nullptr, 0, WatchInput, line, 0, nullptr) : nullptr;
  if (watcher == nullptr) {
    std::printf("could not watch standard input (error %lu)\n", GetLastError());
    if (line != nullptr) CloseHandle(line);
    FreeLibrary(xinput);
    return 1;
  }
  std::printf("reading %s\n", name);
  std::fflush(stdout);

  Slot slots[XUSER_MAX_COUNT];
  const DWORD start = GetTickCount();
  // A game polls once a frame; 10 ms sees every key a test types.
  while (GetTickCount() - start < limit && WaitForSingleObject(line, 10) == WAIT_TIMEOUT) {
    for (DWORD i = 0; i < XUSER_MAX_COUNT; ++i) {
      XINPUT_STATE state{};
      const bool connected = getState(i, &state) == ERROR_SUCCESS;
      Slot& slot = slots[i];
      if (connected != slot.connected) {
        std::printf("slot %lu %s\n", static_cast<unsigned long>(i), connected ? "connected" : "disconnected");
        slot.connected = connected;
        if (connected) PrintPad(i, state.Gamepad);
      } else if (connected && !SamePad(state.Gamepad, slot.pad)) {
        PrintPad(i, state.Gamepad);
      }
      if (connected) slot.pad = state.Gamepad;
    }
    std::fflush(stdout);
  }
  // The watcher may still wait for input that never comes; the process's
  // end takes it with it.
  CloseHandle(watcher);
  CloseHandle(line);
  FreeLibrary(xinput);
  std::printf("done\n");
  return 0;
}
