// Which devices the program opens as keyboards.
#include <gtest/gtest.h>
#include <libevdev/libevdev.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "device_identities.h"
#include "device_read_problem.h"
#include "device_watch.h"
#include "keyboard_check.h"

namespace {

struct DeviceId {
  int Bus, Vendor, Product;
};

struct DeviceCase {
  std::string Name;
  std::vector<unsigned> Keys;
  bool Keyboard;
  // Rows that name no ids get these, which differ from the refused ones in bus, vendor and
  // product, so that their keys alone decide.
  DeviceId Id = {BUS_USB, 0x046D, 0xC31C};
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.Name; }

// Listed one by one because evdev codes follow the rows of a keyboard, not the alphabet: KEY_A is
// 30 and KEY_B is 48, so no loop from A to Z would do.
std::vector<unsigned> Letters() {
  return {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
          KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
}

std::vector<unsigned> With(std::vector<unsigned> keys, std::vector<unsigned> more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// Works on its own copy; std::remove only moves the kept keys forward, and erase then cuts off the
// rest. A key that is not in the list leaves it as it was.
std::vector<unsigned> Without(std::vector<unsigned> keys, unsigned key) {
  keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
  return keys;
}

// A keyboard needs all the letters and the main Return: the keypad's Enter does not stand in for
// it, and one missing letter is enough to refuse. The last three rows have the same keys and
// differ only in their ids. Changing the product alone, or the bus alone, makes the device an
// ordinary keyboard again, so the program's own is known by the ids together.
const std::vector<DeviceCase> DeviceCases = {
    {"FullKeyboard", With(Letters(), {KEY_ENTER, KEY_LEFTSHIFT, KEY_SPACE, KEY_KPENTER}), true},
    {"LettersAndReturnAlone", With(Letters(), {KEY_ENTER}), true},
    {"NoReturn", With(Letters(), {KEY_KPENTER}), false},
    {"OneLetterMissing", With(Without(Letters(), KEY_Q), {KEY_ENTER}), false},
    {"PowerButton", {KEY_POWER}, false},
    {"Keypad", {KEY_KP0, KEY_KP1, KEY_KPENTER, KEY_NUMLOCK}, false},
    {"Mouse", {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE}, false},
    {"NoKeysAtAll", {}, false},
    // The keyboard of another copy, another user's.
    {"KeyforkersOwnKeyboard", With(Letters(), {KEY_ENTER}), false, {BUS_VIRTUAL, 0x4B46, 0x0001}},
    {"OtherVirtualKeyboard", With(Letters(), {KEY_ENTER}), true, {BUS_VIRTUAL, 0x4B46, 0x0002}},
    {"SameIdsOnAnotherBus", With(Letters(), {KEY_ENTER}), true, {BUS_USB, 0x4B46, 0x0001}},
};

class KeyboardCheck : public ::testing::TestWithParam<DeviceCase> {};

// libevdev describes a device without opening one, as it does for uinput.
TEST_P(KeyboardCheck, TellsKeyboardsFromOtherDevices) {
  const DeviceCase& c = GetParam();
  const std::unique_ptr<libevdev, void (*)(libevdev*)> device(libevdev_new(), libevdev_free);
  libevdev_enable_event_type(device.get(), EV_SYN);
  libevdev_set_id_bustype(device.get(), c.Id.Bus);
  libevdev_set_id_vendor(device.get(), c.Id.Vendor);
  libevdev_set_id_product(device.get(), c.Id.Product);
  // Enabling a code enables its type as well, so the row without keys leaves a device that has no
  // EV_KEY at all.
  for (const unsigned key : c.Keys) libevdev_enable_event_code(device.get(), EV_KEY, key, nullptr);
  EXPECT_EQ(CountsAsKeyboard(device.get()), c.Keyboard);
}

INSTANTIATE_TEST_SUITE_P(Devices, KeyboardCheck, ::testing::ValuesIn(DeviceCases),
                         [](const auto& info) { return info.param.Name; });

// What a keyboard has beside its keys, as the line that leaves it to the
// system says it.
TEST(KeyboardCheck, SaysWhatAKeyboardHasBesideItsKeys) {
  struct Axis {
    unsigned Type, Code;
  };
  // The rows also fix which words win. A pointer hides the wheel beside it, a wheel and its fine
  // steps are said once, and a wheel and a dial are joined by "and". Controls of no kind named
  // here still give a text, so only keys alone give an empty one.
  const struct {
    const char* Name;
    std::vector<Axis> Axes;
    const char* Said;
  } cases[] = {
      {"KeysAlone", {}, ""},
      {"PointingStick", {{EV_REL, REL_X}, {EV_REL, REL_Y}}, "moves a pointer"},
      {"Touchpad", {{EV_ABS, ABS_X}, {EV_ABS, ABS_Y}}, "moves a pointer"},
      {"TouchpadOfManyFingers", {{EV_ABS, ABS_MT_POSITION_X}}, "moves a pointer"},
      {"PointerAndWheel", {{EV_REL, REL_X}, {EV_REL, REL_Y}, {EV_REL, REL_WHEEL}}, "moves a pointer"},
      {"SideWheel", {{EV_REL, REL_HWHEEL}}, "has a wheel"},
      {"FineWheel", {{EV_REL, REL_WHEEL}, {EV_REL, REL_WHEEL_HI_RES}}, "has a wheel"},
      {"VolumeKnob", {{EV_REL, REL_DIAL}}, "has a dial"},
      {"WheelAndKnob", {{EV_REL, REL_HWHEEL}, {EV_REL, REL_DIAL}}, "has a wheel and a dial"},
      {"VolumeAxis", {{EV_ABS, ABS_VOLUME}}, "has other controls"},
      {"OtherMotion", {{EV_REL, REL_MISC}}, "has other controls"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<libevdev, void (*)(libevdev*)> device(libevdev_new(), libevdev_free);
    for (const unsigned key : With(Letters(), {KEY_ENTER})) libevdev_enable_event_code(device.get(), EV_KEY, key, nullptr);
    // libevdev refuses an EV_ABS code that comes without its range, and refuses data for an EV_REL
    // code, hence the choice between this and null below.
    const input_absinfo range{0, 0, 100, 0, 0, 0};
    for (const Axis& axis : c.Axes)
      libevdev_enable_event_code(device.get(), axis.Type, axis.Code, axis.Type == EV_ABS ? &range : nullptr);
    EXPECT_EQ(ControlsBesideKeys(device.get()), c.Said) << c.Name;
  }
}

// Plain device numbers; no such nodes need to exist, since the identities are only asked about
// numbers.
const dev_t Own = makedev(13, 70);
const dev_t First = makedev(13, 64);
const dev_t Second = makedev(13, 65);

// Admits a node of a keyboard that tells no place and no serial: one that
// is never taken for another.
uint32_t AdmitNew(DeviceIdentities& identities, dev_t node) {
  // Starts as true so that the check fails if Admit leaves the flag alone instead of clearing it.
  bool back = true;
  const uint32_t id = identities.Admit(node, KeyboardIdentity{}, back);
  EXPECT_FALSE(back) << node;
  return id;
}

TEST(DeviceIdentities, NeverOpensItsOwnKeyboardOrOneOpenAlready) {
  DeviceIdentities identities(Own);
  EXPECT_FALSE(identities.ShouldOpen(Own));
  EXPECT_TRUE(identities.ShouldOpen(First));
  AdmitNew(identities, First);
  EXPECT_FALSE(identities.ShouldOpen(First));
  EXPECT_TRUE(identities.ShouldOpen(Second));
  // Forgetting a node lets it be opened again, while the program's own node stays refused without
  // ever having been admitted.
  identities.Forget(First);
  EXPECT_TRUE(identities.ShouldOpen(First));
  EXPECT_FALSE(identities.ShouldOpen(Own));
}

// A keyboard plugged in again may get its old node, but it is a new
// keyboard: no id is 0 (no keyboard to the routing) and none comes twice.
TEST(DeviceIdentities, IdsStartAtOneAndAreNeverGivenTwice) {
  DeviceIdentities identities(Own);
  EXPECT_EQ(AdmitNew(identities, First), 1u);
  EXPECT_EQ(AdmitNew(identities, Second), 2u);
  identities.Forget(First);
  EXPECT_EQ(AdmitNew(identities, First), 3u);
  // With no keyboard left the count still goes on: the next id is 4, not 1.
  identities.Forget(Second);
  identities.Forget(First);
  EXPECT_EQ(AdmitNew(identities, Second), 4u);
}

// Bus, vendor, product and version stay fixed here, so callers vary only the place, the serial and
// the name; cases that need another bus, product or version spell out the whole identity.
KeyboardIdentity Usb(const char* phys, const char* uniq = "", const char* name = "Logitech USB Keyboard") {
  return {3, 0x046D, 0xC31C, 0x0110, phys, uniq, name};
}

// A player's keyboard that went away gets its id back once, when the same
// keyboard comes; any other keyboard is new.
TEST(DeviceIdentities, APlayersKeyboardThatComesBackHasItsOldId) {
  DeviceIdentities identities(Own);
  bool back = false;
  const uint32_t player = identities.Admit(First, Usb("usb-1/input0"), back);
  identities.Forget(First);
  // Forget only frees the node. It is this call that ties the old id to the keyboard's identity,
  // so that a later Admit can find it.
  identities.RememberGone(player, Usb("usb-1/input0"));
  // Another keyboard comes first and takes the next new id; it must not use up the remembered one.
  EXPECT_EQ(identities.Admit(Second, Usb("usb-2/input0"), back), 2u);
  EXPECT_FALSE(back);
  EXPECT_EQ(identities.Admit(First, Usb("usb-1/input0"), back), player);
  EXPECT_TRUE(back);
  identities.Forget(First);
  // The id was handed back once and not remembered again after the second Forget, so the same
  // keyboard on the same node is now new and gets 3.
  EXPECT_EQ(identities.Admit(First, Usb("usb-1/input0"), back), 3u);
  EXPECT_FALSE(back);
}

// Both players' keyboards went away while the program stood still and came
// back in the other order, each on the node the other had: each is its
// player's again, by what it is.
TEST(DeviceIdentities, KeyboardsThatComeBackOnEachOthersNodesAreKnownByWhatTheyAre) {
  DeviceIdentities identities(Own);
  bool back = false;
  const uint32_t one = identities.Admit(First, Usb("usb-1/input0"), back);
  const uint32_t two = identities.Admit(Second, Usb("usb-2/input0"), back);
  identities.Forget(First);
  identities.RememberGone(one, Usb("usb-1/input0"));
  identities.Forget(Second);
  // Both are remembered at the same time before either returns, so the second must not replace the
  // first.
  identities.RememberGone(two, Usb("usb-2/input0"));
  EXPECT_EQ(identities.Admit(First, Usb("usb-2/input0"), back), two);
  EXPECT_TRUE(back);
  EXPECT_EQ(identities.Admit(Second, Usb("usb-1/input0"), back), one);
  EXPECT_TRUE(back);
}

// Where both sides have a serial, it decides over the place: equal serials match across adapters,
// and different ones do not match on the same adapter. A serial on one side only is no match.
// Without any serial the place must agree, and two identities with neither are not the same even
// when they are equal in everything, since nothing tells two such keyboards apart.
TEST(KeyboardIdentity, TheSameKeyboardComesBack) {
  const struct {
    const char* Name;
    KeyboardIdentity Gone, Come;
    bool Same;
  } cases[] = {
      {"SamePortAndIds", Usb("usb-1/input0"), Usb("usb-1/input0"), true},
      {"OtherPort", Usb("usb-1/input0"), Usb("usb-2/input0"), false},
      {"OtherProduct", Usb("usb-1/input0"), {3, 0x046D, 0xC31D, 0x0110, "usb-1/input0", "", ""}, false},
      {"OtherVersion", Usb("usb-1/input0"), {3, 0x046D, 0xC31C, 0x0111, "usb-1/input0", "", ""}, false},
      {"OtherBus", Usb("usb-1/input0"), {5, 0x046D, 0xC31C, 0x0110, "usb-1/input0", "", ""}, false},
      {"OtherName", Usb("usb-1/input0"), Usb("usb-1/input0", "", "Logitech USB Keyboard Consumer Control"), false},
      // Wireless keyboards on one adapter share its place; the address tells.
      {"SameSerialOnOneAdapter", Usb("aa:bb", "11:22"), Usb("aa:bb", "11:22"), true},
      {"OtherSerialOnOneAdapter", Usb("aa:bb", "11:22"), Usb("aa:bb", "33:44"), false},
      {"SameSerialOnAnotherAdapter", Usb("aa:bb", "11:22"), Usb("cc:dd", "11:22"), true},
      {"SerialOnOneSideOnly", Usb("usb-1/input0", "11:22"), Usb("usb-1/input0"), false},
      {"NeitherPlaceNorSerial", Usb(""), Usb(""), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSameKeyboard(c.Gone, c.Come), c.Same) << c.Name;
}

// The whole name counts: "event" at its start, then at least one digit and nothing but digits to
// the end.
TEST(DeviceWatch, EventNodeNames) {
  const struct {
    const char* Name;
    bool EventNode;
  } cases[] = {{"event0", true}, {"event17", true}, {"event", false}, {"event1a", false},
               {"mouse0", false}, {"js0", false}, {"by-id", false}, {"xevent1", false}};
  for (const auto& c : cases) EXPECT_EQ(DeviceWatch::IsEventNodeName(c.Name), c.EventNode) << c.Name;
}

// A missing node gives no text, as a keyboard may be unplugged before it is looked at. /dev/null
// exists but does not answer the ioctls of an event device, which gives ENOTTY; the expected words
// are glibc's untranslated message for it.
TEST(DeviceReadProblem, GoneIsNoNewsAndANodeThatIsNoEventDeviceIsSaid) {
  EXPECT_EQ(DeviceReadProblem("/dev/input/no-such-event"), std::nullopt);
  EXPECT_EQ(DeviceReadProblem("/dev/null"), std::optional<std::string>("Inappropriate ioctl for device"));
}

}  // namespace
