/*
 * Runs the editor's window: notifications from the controls and raw key records become edits of
 * one settings document, which is then shown again. Open and Save replace document_ as a whole;
 * the other handlers edit it in place and call the Show methods for what has changed. A new or
 * changed entry takes several messages: StartCapture notes the place, OnRawInput feeds keys to
 * capture_, and FinishCapture writes the pair. Refilling the table clears its selection, so
 * handlers that keep one select again afterwards. Create comes before Open, which writes into the
 * controls made there.
 */
#include "settings_editor_window.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor_layout.h"
#include "entry_text.h"
#include "escaped_error.h"
#include "file_to_open.h"
#include "key_names.h"
#include "players_choices.h"
#include "raw_input_read.h"
#include "raw_input_record.h"
#include "send_as_choices.h"
#include "settings_file_io.h"
#include "settings_program.h"
#include "settings_review.h"

namespace {

// Key names, codes and findings are ASCII; texts kept as a file wrote them
// are in the ANSI code page, as the program reads them.
std::wstring Widen(const std::string& text) {
  // MultiByteToWideChar fails when given a length of zero, so empty text is answered here.
  if (text.empty()) return std::wstring();
  // Without a buffer the first call only measures. The length is passed explicitly, so no
  // terminating null is counted and the second call fills the string exactly.
  const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

// What CreateWindowExW needs for a kind of control besides its text, place and id. Name points to
// a string literal, so a copy stays valid after ClassOf returns.
struct ControlClass {
  const wchar_t* Name;
  DWORD Style;
  DWORD ExStyle;
};

// WS_CHILD and WS_VISIBLE are left to CreateControls. The id matters for three controls only,
// which get a group or path style of their own.
ControlClass ClassOf(ControlKind kind, EditorControlId id) {
  switch (kind) {
    case ControlKind::CheckBox:
      return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::PlayerButton:
      // One group, in which the arrow keys move: only the button pressed
      // takes the focus by Tab (ShowPlayers moves the tab stop with it).
      return {L"BUTTON", static_cast<DWORD>(BS_AUTORADIOBUTTON | BS_PUSHLIKE | (id == PlayerButton1 ? WS_GROUP : 0)),
              0};
    case ControlKind::Label:
      // A label that names a file may be cut in its middle, never at its
      // end; the table's label ends the group of player buttons.
      return {L"STATIC",
              static_cast<DWORD>(SS_LEFT | (id == FileLine ? SS_PATHELLIPSIS : 0) | (id == TableLabel ? WS_GROUP : 0)),
              0};
    case ControlKind::List:
      // Without LBS_NOTIFY the list would not report the selection changes and double clicks that
      // OnCommand acts on. There is no LBS_SORT, so lines stay in the order they are added.
      return {L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::Button:
      return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::DropDown:
      // A drop-down list takes no typed text, so the index of the chosen item is all that the
      // handlers need to read.
      return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
  }
  return {L"STATIC", 0, 0};
}

// The system variants belong here because Alt, F10 and keys pressed together with Alt arrive as
// WM_SYSKEYDOWN and WM_SYSKEYUP.
bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

}  // namespace

// WM_SETFONT leaves the font in this class's ownership, and a font must outlive the controls that
// draw with it: hence the window first, then the font.
SettingsEditorWindow::~SettingsEditorWindow() {
  Destroy();
  if (font_) ::DeleteObject(font_);
}

bool SettingsEditorWindow::Create(HINSTANCE instance, const DpiScale& scale, const wchar_t* className) {
  RECT frame{0, 0, scale(EditorClientWidth), scale(EditorClientHeight)};
  ::AdjustWindowRectEx(&frame, EditorWindowStyle, FALSE, WS_EX_CONTROLPARENT);
  // AdjustWindowRectEx moves the left and top edges below zero to make room for border and
  // caption, so the size is the difference of the edges, not right and bottom alone.
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred, but never beyond the left or top edge: a width of 800 on a screen of 1920 gives 560,
  // on a screen of 640 it gives 0 instead of -80, and the caption stays in reach.
  const int left = std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  const int top = std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  const RECT placed{left, top, left + width, top + height};
  if (!CreateTopLevel(instance, className, EditorCaption, EditorWindowStyle, WS_EX_CONTROLPARENT, placed)) {
    return false;
  }
  if (!CreateControls(instance, scale)) return false;
  // Keys count from any keyboard, also while another window has the focus,
  // as for the program itself.
  RegisterRawKeyboard();

  HWND players = Control(PlayersCombo);
  // Added in item order to a box that does not sort, so the index CB_GETCURSEL returns is the item
  // number PlayersOfItem expects: index 2 shows "3" and stands for players=3.
  for (int item = 0; item < PlayersItemCount; ++item) {
    ::SendMessageW(players, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PlayersItemText(item).c_str()));
  }
  ShowDocument();
  // OnActivate gives the focus to this window, so the first activation puts it in the table.
  lastFocus_ = Control(KeyList);
  return true;
}

// The order of EditorControls is the creation order, and so the tab order. It also bounds the
// groups, as a group runs from one control with WS_GROUP to the next, and decides which control a
// label's access key leads to.
bool SettingsEditorWindow::CreateControls(HINSTANCE instance, const DpiScale& scale) {
  font_ = ::CreateFontW(scale(EditorFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        EditorFontFace);
  for (const EditorControl& control : EditorControls) {
    const ControlClass kind = ClassOf(control.Kind, control.Id);
    // For a child window the menu argument carries its id, by which Control() finds it later.
    HWND child = ::CreateWindowExW(kind.ExStyle, kind.Name, control.Text ? control.Text : L"",
                                   WS_CHILD | WS_VISIBLE | kind.Style, scale(control.Left), scale(control.Top),
                                   scale(control.Width), scale(control.Height), Handle(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.Id)), instance, nullptr);
    if (!child) return false;
    // If no font could be made, the controls keep the system's default one; that alone does not
    // make Create fail.
    if (font_) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  return true;
}

LRESULT SettingsEditorWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Enter and Esc come this way too: IsDialogMessageW turns them into IDOK and IDCANCEL.
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_INPUT:
      OnRawInput(lParam);
      break;  // the system cleans up after the record
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_NEXTDLGCTL:
      OnNextControl(wParam, LOWORD(lParam) != 0);
      return 0;
    case WM_CLOSE:
      // A capture ends before the question is asked: raw keys still reach this window while a
      // message box is open, and the key that answers it would be taken for the entry.
      CancelCapture(nullptr);
      if (ConfirmDiscard(L"closing")) ::DestroyWindow(Handle());
      return 0;
    case WM_DESTROY:
      UnregisterRawKeyboard();
      ::PostQuitMessage(0);
      return 0;
  }
  return DefaultHandling(message, wParam, lParam);
}

// The capture looks at key messages before IsDialogMessageW does. In the other order, pressing Tab
// or Enter as a key to capture would also move the focus or press a button.
bool SettingsEditorWindow::PreTranslateMessage(MSG& message) {
  if (!Handle()) return false;
  if (IsKeyMessage(message.message) && (message.hwnd == Handle() || ::IsChild(Handle(), message.hwnd))) {
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    if (capture_.DropsKeyMessage(static_cast<uint16_t>(message.wParam), down)) return true;
  }
  // True means that the message has been translated and dispatched already, so the message loop
  // must not do it again.
  return ::IsDialogMessageW(Handle(), &message) != FALSE;
}

void SettingsEditorWindow::OnActivate(bool active) {
  // As a dialog does: the focus comes back to where it was.
  if (active) {
    if (lastFocus_ && ::IsWindow(lastFocus_)) ::SetFocus(lastFocus_);
  } else {
    // The focus is still in the child when the window is told that it becomes inactive, so it can
    // be noted here. If no child has it, the older note stays.
    HWND focus = ::GetFocus();
    if (focus && ::IsChild(Handle(), focus)) lastFocus_ = focus;
  }
}

// The dialog manager moves the focus with this message, which only a
// dialog's own window procedure answers: a label's access key sends it, to
// go to the control after the label.
void SettingsEditorWindow::OnNextControl(WPARAM control, bool isHandle) {
  // Without a handle the value is a direction: zero asks for the next control, anything else for
  // the previous one, which matches the last argument of GetNextDlgTabItem.
  HWND next = isHandle ? reinterpret_cast<HWND>(control) : ::GetNextDlgTabItem(Handle(), ::GetFocus(), control != 0);
  if (next && ::IsChild(Handle(), next)) ::SetFocus(next);
}

// List and combo boxes are dealt with first and return, since notification codes are numbered anew
// for each control class. After them only button clicks are of interest.
void SettingsEditorWindow::OnCommand(int id, int notification) {
  switch (id) {
    case IDOK:
      OnEnter();
      return;
    case IDCANCEL:
      // Esc does not close the window; with no capture under way it does nothing.
      CancelCapture(L"Cancelled.");
      return;
    case KeyList:
      if (notification == LBN_SELCHANGE) {
        UpdateButtons();
      } else if (notification == LBN_DBLCLK) {
        StartCapture(true);
      }
      return;
    case SendAsCombo:
      if (notification == CBN_SELCHANGE) SendAsChosen();
      return;
    case PlayersCombo:
      if (notification == CBN_SELCHANGE) PlayersChosen();
      return;
    default:
      break;
  }
  if (notification != BN_CLICKED) return;
  // Add and Change start a capture anew themselves. Any other click drops a pending one, which
  // could otherwise end in another player's table, or at an index that removing or moving an entry
  // has shifted.
  if (id != AddButton && id != ChangeButton) CancelCapture(nullptr);
  switch (id) {
    case AskPlayer2Check:
      // BS_AUTOCHECKBOX has switched the mark before the click is reported, so the state read here
      // is the new one.
      document_.SetAskPlayer2(::SendMessageW(Control(AskPlayer2Check), BM_GETCHECK, 0, 0) == BST_CHECKED);
      ShowTitle();
      ShowFindings();
      break;
    case AddButton:
      StartCapture(false);
      break;
    case ChangeButton:
      StartCapture(true);
      break;
    case RemoveButton:
      RemoveSelected();
      break;
    case MoveUpButton:
      MoveSelected(-1);
      break;
    case MoveDownButton:
      MoveSelected(+1);
      break;
    case OpenButton:
      OpenAnother();
      break;
    case SaveButton:
      Save();
      break;
    default:
      // The ids of the player buttons follow one another, so PlayerButton1 + 2 gives index 2, the
      // third player.
      if (id >= PlayerButton1 && id < PlayerButton1 + static_cast<int>(MaxPlayers)) {
        ChoosePlayer(PlayerAt(static_cast<std::size_t>(id - PlayerButton1)));
      }
      break;
  }
}

void SettingsEditorWindow::OnEnter() {
  HWND focus = ::GetFocus();
  if (!focus || !::IsChild(Handle(), focus)) return;
  const int id = ::GetDlgCtrlID(focus);
  if (id == KeyList) {
    StartCapture(true);
    return;
  }
  // A plain window has no default button: Enter presses the focused one.
  wchar_t className[16] = {};
  ::GetClassNameW(focus, className, 16);
  const LONG style = ::GetWindowLongW(focus, GWL_STYLE);
  // The button type is a number in the low bits of the style, not a set of flags, so it is masked
  // and compared. Check boxes and player buttons share the class BUTTON and are left out by it.
  if (lstrcmpiW(className, L"BUTTON") == 0 && (style & BS_TYPEMASK) == BS_PUSHBUTTON) {
    ::SendMessageW(focus, BM_CLICK, 0, 0);
  }
}

// Takes each key through three stages: read the record, decode it, hand it to the capture. The
// line with the last key is refreshed also when no capture is running, so a player can try keys
// without changing anything.
void SettingsEditorWindow::OnRawInput(LPARAM lParam) {
  uint8_t record[RawInputRecordSize] = {};
  if (!ReadRawInputRecord(rawInput_, lParam, record)) return;
  KeyEvent event{};
  // Keys that a running keyforker.exe sends are its output, not a key
  // pressed by a player.
  if (DecodeRawInputRecord(record, event) != RawInputDecision::Route) return;
  switch (capture_.OnRawKey(event, HasE0Prefix(record))) {
    case CaptureProgress::TypedKeyTaken:
      SetPrompt(L"Player " + std::to_wstring(NumberOf(activePlayer_)) + L": " +
                Widen(DescribeKey(capture_.TypedKey())) + L" -> now press the key to send (Esc cancels).");
      break;
    case CaptureProgress::Finished:
      FinishCapture();
      break;
    case CaptureProgress::Cancelled:
      SetPrompt(L"Cancelled.");
      break;
    case CaptureProgress::Nothing:
      break;
  }
  ShowLastKey();
}

void SettingsEditorWindow::ShowLastKey() {
  if (!capture_.HasLastKey()) return;
  ::SetWindowTextW(Control(LastKeyLabel),
                   Widen(LastKeyLine(capture_.LastKeyTyped(), capture_.LastKeyToSend())).c_str());
}

void SettingsEditorWindow::StartCapture(bool change) {
  const int selected = SelectedIndex();
  if (change && selected < 0) {
    SetPrompt(L"Choose an entry to change first.");
    return;
  }
  // The place is noted now, because a click in the table may move the selection before both keys
  // are pressed, and the entry named in the prompt must be the one changed. The index counts from
  // 0, the prompt from 1: index 2 reads "entry 3".
  captureChanges_ = change;
  captureIndex_ = change ? static_cast<std::size_t>(selected) : 0;
  capture_.Begin();
  std::wstring prompt = L"Player " + std::to_wstring(NumberOf(activePlayer_));
  prompt += change ? L", entry " + std::to_wstring(captureIndex_ + 1) : L", new entry";
  prompt += L": press the key the player types, on any keyboard (Esc cancels).";
  SetPrompt(prompt);
}

// Leaves the prompt alone when nothing is being captured, so callers need not check first. A null
// reason ends the capture and clears the prompt.
void SettingsEditorWindow::CancelCapture(const wchar_t* why) {
  if (!capture_.Active()) return;
  capture_.Cancel();
  SetPrompt(why ? why : L"");
}

void SettingsEditorWindow::FinishCapture() {
  const uint16_t typed = capture_.TypedKey();
  const uint16_t sent = capture_.SentKey();
  std::size_t index = captureIndex_;
  if (captureChanges_) {
    document_.Change(activePlayer_, index, typed, sent);
  } else {
    document_.Add(activePlayer_, typed, sent);
    // The new entry is the last one, so the size is read after Add: with four entries now, its
    // index is 3.
    index = document_.Entries(activePlayer_).size() - 1;
  }
  std::wstring done = captureChanges_ ? L"Changed: " : L"Added: ";
  done += Widen(DescribeKey(typed) + " -> " + DescribeKey(sent));
  if (!SendAsChoices(sent).empty()) done += L". \"Send as\" offers the other sides.";
  SetPrompt(done);
  // ShowTable empties the list and the selection with it, so selecting comes after. SelectInList
  // also brings the buttons and the "Send as" box up to date for the new entry.
  ShowTable();
  SelectInList(index);
  ShowFindings();
  ShowTitle();
}

void SettingsEditorWindow::RemoveSelected() {
  const int selected = SelectedIndex();
  if (selected < 0) return;
  document_.Remove(activePlayer_, static_cast<std::size_t>(selected));
  ShowTable();
  const std::size_t count = document_.Entries(activePlayer_).size();
  // The selection stays in its place or falls back to the new last entry: removing index 4 of five
  // leaves four and selects 3. The test for zero keeps count - 1 from wrapping around.
  if (count > 0) SelectInList(std::min(static_cast<std::size_t>(selected), count - 1));
  SetPrompt(L"Removed.");
  ShowFindings();
  ShowTitle();
  // Needed when the last entry has gone: SelectInList was not called then, and Change and Remove
  // would stay enabled.
  UpdateButtons();
}

void SettingsEditorWindow::MoveSelected(int delta) {
  const int selected = SelectedIndex();
  if (selected < 0) return;
  const int target = selected + delta;
  const int count = static_cast<int>(document_.Entries(activePlayer_).size());
  // A move past either end is dropped: with three entries, index 2 and +1 give 3, which is no
  // entry.
  if (target < 0 || target >= count) return;
  document_.Move(activePlayer_, static_cast<std::size_t>(selected), delta);
  ShowTable();
  // The selection follows the entry, so pressing the button repeatedly carries the same one
  // further.
  SelectInList(static_cast<std::size_t>(target));
  ShowFindings();
  ShowTitle();
}

void SettingsEditorWindow::SendAsChosen() {
  const int selected = SelectedIndex();
  if (selected < 0) return;
  // A copy, not a reference: its Source is handed to Change, which writes to this very entry.
  const SettingsEntry entry = document_.Entries(activePlayer_)[static_cast<std::size_t>(selected)];
  // UpdateButtons filled the box from the same function for the same target, so an index in the
  // box is an index here. The size check below covers an entry without choices.
  const std::vector<uint16_t> choices = SendAsChoices(entry.Target);
  const LRESULT chosen = ::SendMessageW(Control(SendAsCombo), CB_GETCURSEL, 0, 0);
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= choices.size()) return;
  const uint16_t target = choices[static_cast<std::size_t>(chosen)];
  // Choosing the code already set is not an edit, so Change is not called.
  if (target == entry.Target) return;
  document_.Change(activePlayer_, static_cast<std::size_t>(selected), entry.Source, target);
  ShowTable();
  SelectInList(static_cast<std::size_t>(selected));
  ShowFindings();
  ShowTitle();
}

// Returns true only once the file has been written; ConfirmDiscard passes this on, so a failed
// save also stops closing or opening.
bool SettingsEditorWindow::Save() {
  const std::string bytes = document_.ToBytes();
  const SaveOutcome outcome = SaveSettingsBytes(path_, bytes);
  if (!outcome.Saved) {
    Ask(L"The settings were not saved.\n\n" + outcome.Problem + L"\n\n" + path_ + L" is as it was.",
        MB_OK | MB_ICONERROR);
    return false;
  }
  // Built again from the bytes just written, as if the file had been opened, so that the findings
  // refer to the lines of the saved file.
  document_ = SettingsDocument::FromBytes(bytes);
  ShowDocument();
  SetPrompt(L"Saved. The old file is kept as " + FileNameOf(BackupPathOf(path_)) +
            L". Keyforker reads the new settings at its next start.");
  return true;
}

void SettingsEditorWindow::OpenAnother() {
  // Answering No does not drop anything yet: if the file dialog is then cancelled, the unsaved
  // document is still there.
  if (!ConfirmDiscard(L"opening another file")) return;
  wchar_t file[MAX_PATH] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Handle();
  // Pairs of a label and a pattern, each ended by a null. The list needs a second null at its end,
  // which the string literal supplies.
  dialog.lpstrFilter = L"Settings files (*.ini)\0*.ini\0All files\0*.*\0";
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrTitle = L"Open settings";
  dialog.lpstrDefExt = L"ini";
  // A name that does not exist yet starts a new file.
  dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  // False when the dialog is cancelled as well as when it fails; either way the current document
  // stays.
  if (!::GetOpenFileNameW(&dialog)) return;
  Open(file);
}

// The text in `before` completes the question, as in "Save the changes to keyforker.ini before
// closing?", so it must fit after that word.
bool SettingsEditorWindow::ConfirmDiscard(const wchar_t* before) {
  if (!document_.Modified()) return true;
  const int answer = Ask(L"Save the changes to " + FileNameOf(path_) + L" before " + before +
                             L"?\n\nYes: save them. No: leave them unsaved. Cancel: go on editing.",
                         MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDYES) return Save();
  return answer == IDNO;
}

void SettingsEditorWindow::Open(const std::wstring& path) {
  std::string bytes;
  const ReadOutcome read = ReadSettingsBytes(path, bytes);
  if (read.Result == ReadResult::Failed) {
    Ask(L"Cannot read " + path + L".\n\n" + read.Problem, MB_OK | MB_ICONERROR);
    // With a file already open, a failed read changes nothing. At the first opening there is no
    // earlier path to keep, so the method goes on with the one asked for.
    if (!path_.empty()) return;
  }
  // The noted player and index belong to the old document, so a capture must not live on into the
  // new one.
  CancelCapture(nullptr);
  path_ = path;
  activePlayer_ = Player::One;
  document_ = SettingsDocument::FromBytes(bytes);
  ShowDocument();
  std::wstring where = path_;
  if (read.Result == ReadResult::Missing) where += L" (new file)";
  ::SetWindowTextW(Control(FileLine), where.c_str());
  SetPrompt(L"");
}

void SettingsEditorWindow::PlayersChosen() {
  const LRESULT item = ::SendMessageW(Control(PlayersCombo), CB_GETCURSEL, 0, 0);
  if (item < 0) return;
  // OnCommand returns for this box before it reaches its own CancelCapture, so the capture is
  // ended here. Otherwise it could finish after the active player has changed.
  CancelCapture(nullptr);
  const std::optional<std::size_t> count = PlayersOfItem(static_cast<int>(item));
  document_.SetPlayers(count);
  // Goes first, since it may change activePlayer_, which ShowTable and UpdateButtons read: with
  // player 5 shown and 3 chosen, the table becomes that of player 3.
  ShowPlayers();
  ShowTable();
  ShowFindings();
  ShowTitle();
  UpdateButtons();
  SetPrompt(count ? L"Players 1 to " + std::to_wstring(*count) +
                        L" each press RETURN on a keyboard of their own; askplayer2 is not read."
                  : std::wstring(L"Two play; askplayer2 says whether player 2 is asked for a keyboard of their own."));
}

// Only the view changes, not the document, so findings and title need no refresh. Pressing the
// active player's button again keeps the table and its selection.
void SettingsEditorWindow::ChoosePlayer(Player player) {
  if (player == activePlayer_) return;
  activePlayer_ = player;
  ShowPlayers();
  ShowTable();
  UpdateButtons();
}

// ShowPlayers settles whose table is shown and so comes first; UpdateButtons comes last, as it
// reads the selection of the refilled list.
void SettingsEditorWindow::ShowDocument() {
  ShowPlayers();
  ShowTable();
  ShowFindings();
  ShowTitle();
  UpdateButtons();
}

namespace {

// Lines of a list box, wide enough to scroll to the end of the longest.
void FillList(HWND list, const std::vector<std::wstring>& lines) {
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
  HDC dc = ::GetDC(list);
  // A device context starts with the system font, so the list's own font is selected for the
  // widths to match what is drawn. Without a context the lines are still added, only unmeasured.
  HGDIOBJ old = dc ? ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0))) : nullptr;
  int widest = 0;
  for (const std::wstring& line : lines) {
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SIZE extent{};
    if (dc && ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent)) {
      widest = std::max(widest, static_cast<int>(extent.cx));
    }
  }
  if (dc) {
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
  }
  ::SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
}

}  // namespace

// The count of players and askplayer2 as the file says them, and a button
// for each player who plays: a table of a player beyond the count is never
// read, so it is not offered. The table shown is one of them.
void SettingsEditorWindow::ShowPlayers() {
  const std::size_t players = document_.Players();
  // Three cases: no line gives the first item, a refused one gives -1, which leaves the box blank
  // rather than showing a count the file does not state, and players=4 gives item 3.
  const int item = !document_.PlayersStated()  ? UnstatedPlayersItem
                   : document_.PlayersRefused() ? -1
                                                : PlayersItemOf(players);
  ::SendMessageW(Control(PlayersCombo), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  ::SendMessageW(Control(AskPlayer2Check), BM_SETCHECK, document_.AskPlayer2() ? BST_CHECKED : BST_UNCHECKED, 0);
  // With a count, askplayer2 is not read.
  ::EnableWindow(Control(AskPlayer2Check), !document_.PlayersStated());
  // Indexes count from 0: player 5 has index 4, and when three play this falls back to index 2,
  // player 3.
  if (IndexOf(activePlayer_) >= players) activePlayer_ = PlayerAt(players - 1);
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    HWND button = Control(PlayerButtonOf(PlayerAt(index)));
    const bool active = PlayerAt(index) == activePlayer_;
    ::SendMessageW(button, BM_SETCHECK, active ? BST_CHECKED : BST_UNCHECKED, 0);
    // SetWindowLongW replaces the whole style, so the present bits are read first and only the tab
    // stop is changed.
    const LONG style = ::GetWindowLongW(button, GWL_STYLE);
    ::SetWindowLongW(button, GWL_STYLE, active ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    ::ShowWindow(button, index < players ? SW_SHOWNA : SW_HIDE);
  }
}

// The label names the player once the list holds their table.
void SettingsEditorWindow::ShowTable() {
  const std::vector<SettingsEntry>& entries = document_.Entries(activePlayer_);
  std::vector<std::wstring> lines;
  lines.reserve(entries.size());
  // Lines go in entry by entry, refused ones included, so a list index is also an index into
  // Entries. Selecting, changing, removing and moving all rest on this.
  for (std::size_t i = 0; i < entries.size(); ++i) lines.push_back(Widen(EntryLine(entries[i], i)));
  FillList(Control(KeyList), lines);
  // The ampersand has to be written each time, or the label would lose its access key Alt+T.
  const std::wstring label =
      L"&Table of player " + std::to_wstring(NumberOf(activePlayer_)) + L": key typed -> key sent";
  ::SetWindowTextW(Control(TableLabel), label.c_str());
}

void SettingsEditorWindow::ShowFindings() {
  // The document's own reading: unchanged, the review speaks of the lines
  // of the file on the disk; after a change, of the file as Save will write
  // it.
  const bool changed = document_.Modified();
  const std::vector<SettingsFinding> findings = ReviewSettings(document_.Reading(), WindowsSettingsProgram());
  std::vector<std::wstring> lines;
  for (const SettingsFinding& finding : findings) lines.push_back(Widen(FindingLine(finding)));
  if (lines.empty()) lines.push_back(L"None: the program reads this file as shown above.");
  FillList(Control(FindingsList), lines);
  std::wstring label = changed ? L"&Findings in the file as Save will write it" : L"&Findings in the file";
  // Counts the findings, not the lines: with none, the list holds one line saying so while the
  // label says (0).
  label += L" (" + std::to_wstring(findings.size()) + L"):";
  ::SetWindowTextW(Control(FindingsLabel), label.c_str());
}

// The star marks unsaved changes, so each handler that edits the document calls this afterwards.
void SettingsEditorWindow::ShowTitle() {
  std::wstring title = document_.Modified() ? L"*" : L"";
  // Create shows the document before any file is opened, so the path can still be empty here.
  title += (path_.empty() ? std::wstring(L"keyforker.ini") : FileNameOf(path_)) + L" - " + EditorCaption;
  ::SetWindowTextW(Handle(), title.c_str());
}

// Callers must test for a negative result before converting it, as -1 would become a huge index.
int SettingsEditorWindow::SelectedIndex() const {
  const LRESULT selected = ::SendMessageW(Control(KeyList), LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

// LB_SETCURSEL sends no LBN_SELCHANGE to the parent, so the buttons are updated here instead of
// through OnCommand.
void SettingsEditorWindow::SelectInList(std::size_t index) {
  ::SendMessageW(Control(KeyList), LB_SETCURSEL, index, 0);
  UpdateButtons();
}

void SettingsEditorWindow::UpdateButtons() {
  const int selected = SelectedIndex();
  const int count = static_cast<int>(document_.Entries(activePlayer_).size());
  ::EnableWindow(Control(ChangeButton), selected >= 0);
  ::EnableWindow(Control(RemoveButton), selected >= 0);
  ::EnableWindow(Control(MoveUpButton), selected > 0);
  ::EnableWindow(Control(MoveDownButton), selected >= 0 && selected + 1 < count);

  // The box is filled anew for each selection. Setting its item by message does not send
  // CBN_SELCHANGE, so this does not lead back into SendAsChosen.
  HWND sendAs = Control(SendAsCombo);
  ::SendMessageW(sendAs, CB_RESETCONTENT, 0, 0);
  std::vector<uint16_t> choices;
  uint16_t target = 0;
  if (selected >= 0) {
    const SettingsEntry& entry = document_.Entries(activePlayer_)[static_cast<std::size_t>(selected)];
    // For a refused entry the target is not used; the box stays empty and disabled.
    if (!entry.Refused) {
      target = entry.Target;
      choices = SendAsChoices(target);
    }
  }
  for (std::size_t i = 0; i < choices.size(); ++i) {
    ::SendMessageW(sendAs, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(DescribeKey(choices[i])).c_str()));
    // The choices include the target itself, so a filled box has an item selected: for 163 it
    // holds 17, 162 and 163, and index 2 is set.
    if (choices[i] == target) ::SendMessageW(sendAs, CB_SETCURSEL, i, 0);
  }
  ::EnableWindow(sendAs, !choices.empty());
  ::EnableWindow(Control(SendAsLabel), !choices.empty());
}

void SettingsEditorWindow::SetPrompt(const std::wstring& text) {
  ::SetWindowTextW(Control(PromptLine), text.c_str());
}

// Naming this window as owner disables it while the box is open, so no control can be used until
// the question is answered.
int SettingsEditorWindow::Ask(const std::wstring& text, UINT style) {
  return ::MessageBoxW(Handle(), text.c_str(), EditorCaption, style);
}
