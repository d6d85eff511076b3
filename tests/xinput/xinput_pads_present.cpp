// How many game pads Windows offers to XInput now: the HID devices whose
// path holds "IG_", as XInput picks them, printed as one line "pads N". Wine
// takes in a new pad a while after it appears (seconds on an emulated
// machine); a game started before it has taken in every one numbers the
// pads in the order Wine took them in, so a test waits for all of them
// before it starts its game.
// Usage: xinput_pads_present
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <setupapi.h>
// MinGW's header leaves out the C linkage that hid.dll's functions have.
extern "C" {
#include <hidsdi.h>
}

#include <cstdio>
#include <cstring>

int main() {
  // The line ends in "\n" alone, as the Linux side that reads it expects.
  _setmode(_fileno(stdout), _O_BINARY);
  GUID hid;
  HidD_GetHidGuid(&hid);
  const HDEVINFO devices = SetupDiGetClassDevsA(&hid, nullptr, nullptr, DIGCF_DEVICEINTERFACE | DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) {
    std::printf("no HID device list (error %lu)\n", GetLastError());
    return 1;
  }
  int pads = 0;
  SP_DEVICE_INTERFACE_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInterfaces(devices, nullptr, &hid, i, &device); ++i) {
    union {
      SP_DEVICE_INTERFACE_DETAIL_DATA_A detail;
      char bytes[1024];
    } buffer{};
    buffer.detail.cbSize = sizeof buffer.detail;
    if (!SetupDiGetDeviceInterfaceDetailA(devices, &device, &buffer.detail, sizeof buffer, nullptr, nullptr)) continue;
    const char* path = buffer.detail.DevicePath;
    if (std::strstr(path, "IG_") != nullptr || std::strstr(path, "ig_") != nullptr) ++pads;
  }
  SetupDiDestroyDeviceInfoList(devices);
  std::printf("pads %d\n", pads);
  return 0;
}
