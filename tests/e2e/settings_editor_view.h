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
bool IsEnabled(HWND editor, int id);
// The selected item of a drop-down, or -1.
int ChosenItem(HWND editor, int id);
// How many player buttons the editor shows: one for each player who plays.
int PlayerButtonsShown(HWND editor);

// Presses a button (or the check box) of the editor as a click would, and
// returns at once: the editor may answer with a modal box.
void PressButton(HWND editor, int id);
// Answers a message box with one of its buttons (IDOK, IDYES, IDNO, ...).
void AnswerBox(HWND box, int button);
// Chooses an item of the "Players:" drop-down, as a user does; returns at
// once.
void ChoosePlayers(HWND editor, int item);
// Selects an entry of the table shown, as a click on it does; returns at
// once.
void SelectEntry(HWND editor, int index);
// Presses the button of player `number` and waits until the editor shows
// that player's table: true when it does in time.
bool ShowTableOf(HWND editor, int number, unsigned timeoutMs);
