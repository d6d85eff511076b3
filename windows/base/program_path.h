#pragma once

#include <windows.h>

#include <string>

// Full path of a module file as the system reports it, however long; empty
// when the system reports none. The room to start with only matters to
// tests, which make it small to exercise the growth.
std::string ModuleFileName(HMODULE module, DWORD initialRoom = MAX_PATH);

// Full path of the running program file.
std::string ProgramPath();
// The same in the system's wide characters, for a path that the system's
// code page cannot spell.
std::wstring WideProgramPath();
