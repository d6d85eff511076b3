/*
 * Puts a refusal into words, with RefusedTextMessage building on RefusalReason.
 */
#include "refused_text.h"

#include "shown_text.h"

std::string RefusalReason(const RefusedText& refused) {
  switch (refused.Kind) {
    case RefusalKind::NoPadControl:
      return refused.Text.empty() ? "no pad control given" : "no pad control named " + refused.Text;
    case RefusalKind::NoPlayerCount:
      return "players are 2 to 8";
    case RefusalKind::NoNumber:
      // Leaves the switch for the shared return below, which words a bad number.
      break;
  }
  return "Cant convert this number: " + refused.Text;
}

std::string RefusedTextMessage(const RefusedText& refused) {
  if (refused.Kind == RefusalKind::NoPlayerCount) return refused.Key + "=" + refused.Value + ": " + RefusalReason(refused);
  return RefusalReason(refused);
}

// Works on its own copy, so the caller's refusal keeps the whole texts; section, line and kind
// pass through unchanged.
RefusedText ShownRefusal(RefusedText refused) {
  refused.Key = ShownText(refused.Key);
  refused.Value = ShownText(refused.Value);
  refused.Text = ShownText(refused.Text);
  return refused;
}
