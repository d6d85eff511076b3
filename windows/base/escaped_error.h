#pragma once

#include <windows.h>

// What the box says for an error that carries no text of its own.
constexpr char UnknownEscapedError[] = "An unknown error occurred.";

// Reports an error that escaped a handler, in a box captioned with the
// application title; the program goes on. Exceptions must not unwind through
// the system's frames that call the window procedure.
void ReportEscapedError(HWND owner, const char* what);
