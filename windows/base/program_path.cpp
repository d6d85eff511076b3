#include "program_path.h"

namespace {

// Longest path the system accepts, with its terminator.
constexpr DWORD MaxRoom = 32768;

// Asks `get` (GetModuleFileNameA or W of one module) with more room until
// the path fits.
template <typename Char, typename Get>
std::basic_string<Char> GrowUntilWhole(Get get, DWORD initialRoom) {
  DWORD room = initialRoom > 0 ? initialRoom : 1;
  std::basic_string<Char> path;
  for (;;) {
    path.resize(room);
    const DWORD length = get(&path[0], room);
    if (length == 0) return std::basic_string<Char>();
    // A path that fills the room may have been cut short; only a shorter
    // one is known to be whole.
    if (length < room) {
      path.resize(length);
      return path;
    }
    if (room >= MaxRoom) return std::basic_string<Char>();
    room = room * 2 < MaxRoom ? room * 2 : MaxRoom;
  }
}

}  // namespace

std::string ModuleFileName(HMODULE module, DWORD initialRoom) {
  return GrowUntilWhole<char>([module](char* path, DWORD room) { return ::GetModuleFileNameA(module, path, room); },
                              initialRoom);
}

std::string ProgramPath() { return ModuleFileName(nullptr); }

std::wstring WideProgramPath() {
  return GrowUntilWhole<wchar_t>([](wchar_t* path, DWORD room) { return ::GetModuleFileNameW(nullptr, path, room); },
                                 MAX_PATH);
}
