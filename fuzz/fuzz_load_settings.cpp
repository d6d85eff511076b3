// Any byte string as the contents of the settings file: no crash, no
// undefined behaviour, nothing written beyond the tables, and at most one
// report per key code text that can be read (two sections of 32 entries of
// two texts each).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "key_maps.h"
#include "load_settings.h"
#include "routing_state.h"

namespace {

class MemoryFile final : public SettingsFile {
 public:
  MemoryFile(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool ReadSettingsFile(std::string& contents) override {
    ++Reads;
    contents.assign(reinterpret_cast<const char*>(data_), size_);
    return true;
  }
  int Reads = 0;

 private:
  const uint8_t* data_;
  std::size_t size_;
};

class CountingReport final : public SettingsReport {
 public:
  void ReportRefusedText(const std::string&) override { ++Reports; }
  void RequestEnd() override { ++Ends; }
  int Reports = 0;
  int Ends = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ClearKeyMaps();
  MemoryFile file(data, size);
  RoutingState state;
  CountingReport report;
  LoadSettings(file, state, report);

  if (file.Reads != 1) std::abort();
  if (report.Reports != report.Ends || report.Reports > 2 * 2 * static_cast<int>(KeyMapSlots)) std::abort();
  return 0;
}
