#pragma once

#include <windows.h>

#include <string>

// The system's own words for an error code, without the line end it adds.
std::wstring SystemErrorText(DWORD error);
