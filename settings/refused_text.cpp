#include "refused_text.h"

std::string RefusedTextMessage(const RefusedText& refused) {
  switch (refused.Kind) {
    case RefusalKind::NoPadControl:
      return refused.Text.empty() ? "no pad control given" : "no pad control named " + refused.Text;
    case RefusalKind::NoNumber:
      break;
  }
  return "Cant convert this number: " + refused.Text;
}
