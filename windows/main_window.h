#pragma once

#include <windows.h>

#include "dpi_scale.h"
#include "key_output.h"
#include "key_translator.h"
#include "prompt_label_windows.h"
#include "routing_state.h"

class RawInputSource;
class SettingsFile;
class SettingsReport;

// A later copy finds the running one by this window class name.
constexpr char MainWindowClassName[] = "TheKeyforker";
constexpr char MainWindowCaption[] = "Keyforker 11";
constexpr int MainClientWidth = 405;
constexpr int MainClientHeight = 69;
constexpr DWORD MainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT Timer1Interval = 250;

// The program's one window: it tells the players what to do next, carries
// the start-up steps, and takes the raw keyboard input.
class TheKeyforker {
 public:
  // The collaborators are used during creation (settings) and for every raw
  // input message (its read, and the output of a routed key); they must
  // outlive the window.
  TheKeyforker(SettingsFile& settingsFile, SettingsReport& settingsReport, KeyOutput& keyOutput,
               RawInputSource& rawInput);
  TheKeyforker(const TheKeyforker&) = delete;
  TheKeyforker& operator=(const TheKeyforker&) = delete;
  ~TheKeyforker();

  // Builds the hidden window with its labels, centred on the primary screen,
  // then runs FormCreate. The class name is a parameter only so that tests
  // can build the window without being taken for a running copy of the
  // program.
  bool Create(HINSTANCE instance, const DpiScale& scale, const char* className = MainWindowClassName);

  HWND Handle() const { return hwnd_; }
  const RoutingState& State() const { return state_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void FormCreate();
  void FormShow();
  void Timer1Timer();
  void WMInput(LPARAM lParam);
  void LoadSettings();
  void RegisterRawKeyboard();
  void UnregisterRawKeyboard();
  void CentreOnPrimaryScreen();
  void OnVisibilityChanged();

  HWND hwnd_ = nullptr;
  PromptLabelWindows labels_;
  RoutingState state_;
  KeyTranslator translator_;
  SettingsFile& settingsFile_;
  SettingsReport& settingsReport_;
  RawInputSource& rawInput_;
  bool shownSinceHidden_ = false;
};
