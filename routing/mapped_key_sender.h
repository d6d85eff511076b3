#pragma once

#include <cstdint>

#include "key_side.h"

// Where the routing hands a routed key. The program's own sender translates
// it through the player's table (SendMappedKey); tests record the calls.
class MappedKeySender {
 public:
  virtual void SendMappedKey(uint16_t key, bool isPlayer1, bool keyDown, KeySide side) = 0;

 protected:
  ~MappedKeySender() = default;
};
