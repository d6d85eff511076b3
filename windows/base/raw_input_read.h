#pragma once

#include <windows.h>

#include <cstdint>

#include "raw_input_record.h"
#include "raw_input_source.h"

// Reads the record that a WM_INPUT message carries into room for one
// record: a keyboard record always fits, and anything larger is no
// keyboard. False when the read fails; `record` then means nothing.
bool ReadRawInputRecord(RawInputSource& source, LPARAM lParam, uint8_t (&record)[RawInputRecordSize]);
