/*
 * Makes one STATIC child window per layout entry, all drawn with one shared font, and keeps their
 * handles in a table indexed by label. Create fills that table; showing, hiding and asking look
 * the handle up there and do nothing while it is null.
 */
#include "prompt_label_windows.h"

PromptLabelWindows::~PromptLabelWindows() {
  if (font_) ::DeleteObject(font_);
}

bool PromptLabelWindows::Create(HWND parent, HINSTANCE instance, const DpiScale& scale) {
  // The captions are plain ASCII: the ANSI calls take them as they are.
  font_ = ::CreateFontA(scale(LabelFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, LabelFontFace);
  for (const LabelLayout& layout : LabelsInCreationOrder) {
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | SS_CENTER | (layout.VisibleAtCreation ? WS_VISIBLE : 0);
    HWND label = ::CreateWindowExA(0, "STATIC", layout.Caption, style, scale(layout.Left), scale(layout.Top),
                                   scale(LabelWidth), scale(LabelHeight), parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.ControlId)), instance,
                                   nullptr);
    // Labels made before the failure stay in the table and go with the parent window.
    if (!label) return false;
    // Each label goes on top of those made before it, whatever place the
    // system gives a new child window.
    ::SetWindowPos(label, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A font that could not be made does not fail Create: the labels then keep the system's
    // default font.
    if (font_) ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    windows_[static_cast<int>(layout.Label)] = label;
  }
  return true;
}

void PromptLabelWindows::ShowLabel(PromptLabel label) {
  // SW_SHOWNA shows the label without activating it.
  if (HWND window = WindowOf(label)) ::ShowWindow(window, SW_SHOWNA);
}

void PromptLabelWindows::AskFor(Player player) {
  if (HWND window = WindowOf(PromptLabel::text2b)) ::SetWindowTextA(window, AskedPlayerCaption(player).c_str());
}

void PromptLabelWindows::HideLabel(PromptLabel label) {
  if (HWND window = WindowOf(label)) ::ShowWindow(window, SW_HIDE);
}
