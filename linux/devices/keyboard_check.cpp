/*
 * Judges a device by the ids and event codes libevdev holds for it, without reading its events.
 * One function decides whether it is a keyboard, the other puts into words what else it can do.
 */
#include "keyboard_check.h"

#include <libevdev/libevdev.h>

#include <initializer_list>

#include "uinput_keyboard.h"

bool CountsAsKeyboard(const libevdev* device) {
  // Bus, vendor and product must all match for a device to be refused here.
  if (libevdev_get_id_bustype(device) == BUS_VIRTUAL && libevdev_get_id_vendor(device) == UinputKeyboard::Vendor &&
      libevdev_get_id_product(device) == UinputKeyboard::Product)
    return false;
  if (!libevdev_has_event_type(device, EV_KEY)) return false;
  if (!libevdev_has_event_code(device, EV_KEY, KEY_ENTER)) return false;
  // The letter codes are not in alphabetical order: they follow the rows.
  static const unsigned Letters[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                     KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                     KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
  // Codes from KEY_A to KEY_Z would not do as a range: KEY_A is 30 and KEY_Z 44, but KEY_Q is 16.
  for (const unsigned letter : Letters)
    if (!libevdev_has_event_code(device, EV_KEY, letter)) return false;
  return true;
}

std::string ControlsBesideKeys(const libevdev* device) {
  const auto has = [device](unsigned type, std::initializer_list<unsigned> codes) {
    for (const unsigned code : codes)
      if (libevdev_has_event_code(device, type, code)) return true;
    return false;
  };
  // Pointer motion is told first: a device with REL_X and REL_WHEEL gives "moves a pointer" and
  // its wheel goes unnamed.
  if (has(EV_REL, {REL_X, REL_Y}) || has(EV_ABS, {ABS_X, ABS_Y, ABS_MT_POSITION_X, ABS_MT_POSITION_Y}))
    return "moves a pointer";
  const bool wheel = has(EV_REL, {REL_WHEEL, REL_HWHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES});
  const bool dial = has(EV_REL, {REL_DIAL});
  if (wheel && dial) return "has a wheel and a dial";
  if (wheel) return "has a wheel";
  if (dial) return "has a dial";
  // Reached when none of the codes above was found, as with ABS_VOLUME alone.
  if (libevdev_has_event_type(device, EV_REL) || libevdev_has_event_type(device, EV_ABS)) return "has other controls";
  return "";
}
