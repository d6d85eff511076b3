#pragma once

#include <windows.h>

#include <string>
#include <vector>

constexpr char EditorWindowClass[] = "KeyforkerSettingsEditor";
constexpr char EditorProgramName[] = "keyforker-settings.exe";
// The caption of the editor's message boxes.
constexpr char EditorBoxTitle[] = "Keyforker settings";

// Where the build put the settings editor under test, unless
// KF_E2E_EDITOR names another copy.
std::string BuiltEditorPath();

// The editor's window as another process reads it: controls by their ID.
std::string ControlText(HWND editor, int id);
std::vector<std::string> ListLines(HWND editor, int id);
bool IsChecked(HWND editor, int id);

// Presses a button (or the check box) of the editor as a click would, and
// returns at once: the editor may answer with a modal box.
void PressButton(HWND editor, int id);
// Answers a message box with one of its buttons (IDOK, IDYES, IDNO, ...).
void AnswerBox(HWND box, int button);
