#include "pad_layout.h"

#include <linux/input-event-codes.h>

namespace {

constexpr int32_t StickMin = -32768;
constexpr int32_t StickMax = 32767;

constexpr PadOutput Outputs[PadOutputCount] = {
    {EV_KEY, BTN_SOUTH, 0, 1},
    {EV_KEY, BTN_EAST, 0, 1},
    {EV_KEY, BTN_NORTH, 0, 1},
    {EV_KEY, BTN_WEST, 0, 1},
    {EV_KEY, BTN_TL, 0, 1},
    {EV_KEY, BTN_TR, 0, 1},
    {EV_KEY, BTN_SELECT, 0, 1},
    {EV_KEY, BTN_START, 0, 1},
    {EV_KEY, BTN_MODE, 0, 1},
    {EV_KEY, BTN_THUMBL, 0, 1},
    {EV_KEY, BTN_THUMBR, 0, 1},
    {EV_ABS, ABS_X, StickMin, StickMax},
    {EV_ABS, ABS_Y, StickMin, StickMax},
    {EV_ABS, ABS_RX, StickMin, StickMax},
    {EV_ABS, ABS_RY, StickMin, StickMax},
    // The triggers: SDL reads them wrong unless their range is 0..255.
    {EV_ABS, ABS_Z, 0, 255},
    {EV_ABS, ABS_RZ, 0, 255},
    // The d-pad as a hat, as the 360 driver reports it by default.
    {EV_ABS, ABS_HAT0X, -1, 1},
    {EV_ABS, ABS_HAT0Y, -1, 1},
};

}  // namespace

const PadOutput (&PadOutputs())[PadOutputCount] { return Outputs; }
