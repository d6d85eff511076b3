#pragma once

#include <windows.h>

#include "dpi_scale.h"
#include "prompt_labels.h"
#include "prompt_layout.h"

// The main window's labels as STATIC child windows whose window text is the
// caption, so that they can be read from outside the process. The windows go
// with their parent; the font they share is owned here and must outlive them.
class PromptLabelWindows final : public PromptLabels {
 public:
  PromptLabelWindows() = default;
  PromptLabelWindows(const PromptLabelWindows&) = delete;
  PromptLabelWindows& operator=(const PromptLabelWindows&) = delete;
  ~PromptLabelWindows();

  bool Create(HWND parent, HINSTANCE instance, const DpiScale& scale);

  void ShowLabel(PromptLabel label) override;
  void HideLabel(PromptLabel label) override;
  void AskFor(Player player) override;

  HWND WindowOf(PromptLabel label) const { return windows_[static_cast<int>(label)]; }

 private:
  HWND windows_[LabelCount] = {};
  HFONT font_ = nullptr;
};
