// Any byte string as a key code text: no crash, no undefined behaviour; the
// text a report of it shows is trimmed and stands in the text; and a text
// the integer rule takes whole gives the low 16 bits of its value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "integer_text.h"
#include "key_code.h"

namespace {

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<uint16_t> code = ParseKeyCode(text);

  const std::string_view shown = TrimKeyCodeText(text);
  if (!shown.empty() && (IsTrimmed(shown.front()) || IsTrimmed(shown.back()))) std::abort();
  if (text.find(shown) == std::string_view::npos) std::abort();

  // A text the integer rule takes whole, with nothing to trim and no "0x"
  // prefix, must give the low 16 bits of the rule's value.
  int32_t value = 0;
  const bool prefixed = size >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (!prefixed && size > 0 && !IsTrimmed(text.front()) && !IsTrimmed(text.back()) &&
      ReadIntegerText(text, value)) {
    if (code != static_cast<uint16_t>(static_cast<uint32_t>(value))) std::abort();
  }
  return 0;
}
