#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "dpi_scale.h"
#include "key_capture.h"
#include "player.h"
#include "raw_input_source.h"
#include "settings_document.h"
#include "window_base.h"

constexpr wchar_t EditorWindowClassName[] = L"KeyforkerSettingsEditor";
constexpr wchar_t EditorCaption[] = L"Keyforker settings";
constexpr DWORD EditorWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The settings editor's one window: how many play, askplayer2, the table of
// each player who plays, the review of the file, editing by pressing keys,
// and saving. It is built
// like a dialog (tab order, access keys, Enter and Esc) on a plain window,
// so that it takes raw keyboard input like the program itself.
class SettingsEditorWindow final : public WindowBase {
 public:
  // Raw input is read through `rawInput`, which must outlive the window.
  explicit SettingsEditorWindow(RawInputSource& rawInput) : rawInput_(rawInput) {}
  ~SettingsEditorWindow();

  // Builds the hidden window with its controls. The class name is a
  // parameter only so that tests can build windows of their own.
  bool Create(HINSTANCE instance, const DpiScale& scale, const wchar_t* className = EditorWindowClassName);
  // Opens a settings file; a missing one is a new, empty file. A file that
  // cannot be read is reported and the editor keeps what it shows.
  void Open(const std::wstring& path);

  // For the message loop, before dispatching: true when the message has been
  // dealt with (a captured key's message held back, or dialog navigation).
  bool PreTranslateMessage(MSG& message);

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool CreateControls(HINSTANCE instance, const DpiScale& scale);

  void OnCommand(int id, int notification);
  void OnEnter();
  void OnRawInput(LPARAM lParam);
  void OnActivate(bool active);
  void OnNextControl(WPARAM control, bool isHandle);

  void StartCapture(bool change);
  void CancelCapture(const wchar_t* why);
  void FinishCapture();
  void RemoveSelected();
  void MoveSelected(int delta);
  void SendAsChosen();
  bool Save();
  void OpenAnother();
  // Asks what to do with unsaved changes; true when the caller may go on.
  bool ConfirmDiscard(const wchar_t* before);

  void PlayersChosen();
  void ChoosePlayer(Player player);

  void ShowDocument();
  void ShowPlayers();
  void ShowTable();
  void ShowFindings();
  void ShowTitle();
  void UpdateButtons();
  void SelectInList(std::size_t index);
  // The selected entry of the table shown, or -1.
  int SelectedIndex() const;
  void SetPrompt(const std::wstring& text);
  void ShowLastKey();
  int Ask(const std::wstring& text, UINT style);

  HWND Control(int id) const { return ::GetDlgItem(Handle(), id); }

  RawInputSource& rawInput_;
  HFONT font_ = nullptr;
  HWND lastFocus_ = nullptr;

  std::wstring path_;
  SettingsDocument document_ = SettingsDocument::FromBytes(std::string());

  KeyCapture capture_;
  // Whose table is shown, and edited.
  Player activePlayer_ = Player::One;
  bool captureChanges_ = false;
  std::size_t captureIndex_ = 0;
};
