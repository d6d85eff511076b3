#pragma once

#include <string>
#include <vector>

// The settings file the editor opens at start: the file named first on its
// command line, or else "keyforker.ini" in the folder of the editor's own
// program file, the file that keyforker.exe beside it reads.
std::wstring FileToOpen(const std::vector<std::wstring>& arguments, const std::wstring& programPath);

// The name of a file without its folder, for the window's title.
std::wstring FileNameOf(const std::wstring& path);
