#include "route_raw_key_event.h"

namespace {

bool IsReturnRelease(const RawKeyEvent& event) {
  // The assignment reads the message, not the break flag: a RETURN released
  // with ALT held arrives as WM_SYSKEYUP and still counts.
  return event.VirtualKey == VK_RETURN_CODE && (event.Message & KeyUpMessageBit) != 0;
}

void AssignPlayer1(RoutingState& state, uint32_t device, PromptLabels& labels) {
  state.Player1Keyboard = device;
  labels.HideLabel(PromptLabel::text1a);
  labels.HideLabel(PromptLabel::text1b);
  if (state.AskPlayer2) {
    labels.ShowLabel(PromptLabel::text2a);
    labels.ShowLabel(PromptLabel::text2b);
  } else {
    labels.ShowLabel(PromptLabel::text3);
  }
}

void AssignPlayer2(RoutingState& state, uint32_t device, PromptLabels& labels) {
  state.Player2Keyboard = device;
  labels.HideLabel(PromptLabel::text2a);
  labels.HideLabel(PromptLabel::text2b);
  labels.ShowLabel(PromptLabel::text3);
}

}  // namespace

void RouteRawKeyEvent(RoutingState& state, const RawKeyEvent& event, PromptLabels& labels,
                      MappedKeySender& sender) {
  if (!state.InputArmed) return;

  // A release that names no device would store "not assigned" and move the
  // prompt on regardless; such an event assigns nothing.
  if (IsReturnRelease(event) && event.Device != 0) {
    if (state.Player1Keyboard == 0) {
      AssignPlayer1(state, event.Device, labels);
      return;
    }
    if (state.Player2Keyboard == 0 && state.AskPlayer2) {
      AssignPlayer2(state, event.Device, labels);
      return;
    }
  }

  if (state.Player1Keyboard == 0) return;
  if (state.AskPlayer2 && state.Player2Keyboard == 0) return;

  const bool keyDown = (event.Flags & RawKeyBreakFlag) == 0;
  if (event.Device == state.Player1Keyboard) {
    sender.SendMappedKey(event.VirtualKey, true, keyDown, SideOf(event));
  } else if (!state.AskPlayer2 || event.Device == state.Player2Keyboard) {
    sender.SendMappedKey(event.VirtualKey, false, keyDown, SideOf(event));
  }
}
