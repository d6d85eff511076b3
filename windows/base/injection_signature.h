#pragma once

#include <cstdint>

// Every key this program injects carries this value as its extra
// information. The platform hands injected keys back as raw input; the
// program recognises its own output by this exact value and never routes it
// again, or a key mapped onto itself would repeat without end. A full-width
// value compared exactly, so that another tool's flag bits cannot match.
constexpr uint32_t InjectedKeySignature = 0x4B46726BU;
