#pragma once

#include "key_output.h"
#include "mapped_key_sender.h"
#include "send_mapped_key.h"

// Sends routed keys through the players' tables to a key output.
class KeyTranslator final : public MappedKeySender {
 public:
  explicit KeyTranslator(KeyOutput& output) : output_(output) {}
  void SendMappedKey(uint16_t key, bool isPlayer1, bool keyDown, KeySide side) override {
    ::SendMappedKey(output_, key, isPlayer1, keyDown, side);
  }

 private:
  KeyOutput& output_;
};
