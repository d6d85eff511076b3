#pragma once

#include <windows.h>

#include "dpi_scale.h"
#include "injected_key_sink.h"
#include "key_writer.h"
#include "prompt_label_windows.h"
#include "router.h"
#include "window_base.h"

class RawInputSource;
class SettingsFile;
class SettingsReport;

// A later copy finds the running one by this window class name.
constexpr wchar_t MainWindowClassName[] = L"TheKeyforker";
constexpr DWORD MainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT Timer1Interval = 250;

// The program's one window: it tells the players what to do next, carries
// the start-up steps, and hands the raw keyboard input to the router.
class TheKeyforker final : public WindowBase {
 public:
  // The collaborators are used during creation (settings) and for every raw
  // input message (its read, and the output of a routed key); they must
  // outlive the window.
  TheKeyforker(SettingsFile& settingsFile, SettingsReport& settingsReport, KeyWriter& keyWriter,
               RawInputSource& rawInput);
  ~TheKeyforker();

  // Builds the hidden window with its labels, centred on the primary screen,
  // then runs FormCreate. The class name is a parameter only so that tests
  // can build the window without being taken for a running copy of the
  // program.
  bool Create(HINSTANCE instance, const DpiScale& scale, const wchar_t* className = MainWindowClassName);

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  void FormCreate();
  void FormShow();
  void Timer1Timer();
  void WMInput(LPARAM lParam);
  void CentreOnPrimaryScreen();
  void OnVisibilityChanged();

  PromptLabelWindows labels_;
  InjectedKeySink sink_;
  Router router_;
  SettingsFile& settingsFile_;
  SettingsReport& settingsReport_;
  RawInputSource& rawInput_;
  bool shownSinceHidden_ = false;
};
