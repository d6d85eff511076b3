/*
 * Looks a code up in a table of three modifier triples: 163 gives 16 no share, but 17, 162, 163.
 */
#include "send_as_choices.h"

namespace {

struct ModifierCodes {
  uint16_t Either, Left, Right;
};

constexpr ModifierCodes Modifiers[] = {{16, 160, 161}, {17, 162, 163}, {18, 164, 165}};

}  // namespace

std::vector<uint16_t> SendAsChoices(uint16_t code) {
  for (const ModifierCodes& m : Modifiers) {
    if (code == m.Either || code == m.Left || code == m.Right) return {m.Either, m.Left, m.Right};
  }
  return {};
}
