// Any byte string as a key code text: no crash, no undefined behaviour, and
// a refused text is reported exactly once, trimmed, with the end request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "integer_text.h"
#include "key_code.h"

namespace {

class CheckingReport final : public SettingsReport {
 public:
  void ReportRefusedText(const std::string& message) override {
    if (Reports != Ends) std::abort();  // a report always comes before its end request
    ++Reports;
    Message = message;
  }
  void RequestEnd() override { ++Ends; }

  int Reports = 0;
  int Ends = 0;
  std::string Message;
};

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckingReport report;
  const uint16_t code = ParseKeyCode(text, report);

  if (report.Reports > 1 || report.Ends != report.Reports) std::abort();
  if (report.Reports == 1) {
    if (code != 0) std::abort();
    std::string_view shown = report.Message;
    constexpr std::string_view Prefix = "Cant convert this number: ";
    if (shown.substr(0, Prefix.size()) != Prefix) std::abort();
    shown.remove_prefix(Prefix.size());
    if (!shown.empty() && (IsTrimmed(shown.front()) || IsTrimmed(shown.back()))) std::abort();
    if (text.find(shown) == std::string_view::npos) std::abort();
  }

  // A text the integer rule takes whole, with nothing to trim and no "0x"
  // prefix, must give the low 16 bits of the rule's value.
  int32_t value = 0;
  const bool prefixed = size >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (!prefixed && size > 0 && !IsTrimmed(text.front()) && !IsTrimmed(text.back()) &&
      ReadIntegerText(text, value)) {
    if (report.Reports != 0 || code != static_cast<uint16_t>(static_cast<uint32_t>(value))) std::abort();
  }
  return 0;
}
