#include "program_path.h"

namespace {

// Longest path the system accepts, with its terminator.
constexpr DWORD MaxRoom = 32768;

}  // namespace

std::string ModuleFileName(HMODULE module, DWORD initialRoom) {
  DWORD room = initialRoom > 0 ? initialRoom : 1;
  std::string path;
  for (;;) {
    path.resize(room);
    const DWORD length = ::GetModuleFileNameA(module, &path[0], room);
    if (length == 0) return std::string();
    // A path that fills the room may have been cut short; only a shorter
    // one is known to be whole.
    if (length < room) {
      path.resize(length);
      return path;
    }
    if (room >= MaxRoom) return std::string();
    room = room * 2 < MaxRoom ? room * 2 : MaxRoom;
  }
}

std::string ProgramPath() {
  return ModuleFileName(nullptr);
}
