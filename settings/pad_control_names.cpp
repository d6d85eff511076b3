#include "pad_control_names.h"

#include <cstddef>

#include "key_code.h"
#include "letter_case.h"

namespace {

// Indexed by the enumeration's value.
constexpr const char* Names[PadControlCount] = {
    "",        "a",        "b",         "x",         "y",       "lb",      "rb",
    "lt",      "rt",       "back",      "start",     "guide",   "ls",      "rs",
    "dpad-up", "dpad-down", "dpad-left", "dpad-right", "ls-up", "ls-down", "ls-left",
    "ls-right", "rs-up",   "rs-down",   "rs-left",   "rs-right",
};

}  // namespace

std::optional<PadControl> ParsePadControl(std::string_view text) {
  // The same blanks as around a key code, so that a value reads alike
  // in either table.
  const std::string_view trimmed = TrimKeyCodeText(text);
  if (trimmed.empty()) return std::nullopt;
  for (std::size_t i = 1; i < PadControlCount; ++i)
    if (SameLetters(trimmed, Names[i])) return static_cast<PadControl>(i);
  return std::nullopt;
}

const char* PadControlName(PadControl control) {
  const auto index = static_cast<std::size_t>(control);
  return index < PadControlCount ? Names[index] : "";
}
