#pragma once

#include <cstdint>
#include <initializer_list>

// Types keys the way a keyboard does, through the system's input stream.
// Typed events carry extra information 0, so that a hook tells them apart
// from the events a program under test injects.
struct TypedKey {
  uint16_t Vk;
  bool Down;
};

void TypeKeys(std::initializer_list<TypedKey> keys);
void TypeKeyEvent(uint16_t vk, bool down);
// A press followed by its release.
void TypeKey(uint16_t vk);

// A key as the keyboard sends it: its own scan code, and the extended mark
// where the key has one. Shift and Control are told apart this way.
struct PhysicalKey {
  const char* Name;
  uint16_t Vk;
  uint16_t Scan;
  bool Extended;
};

void TypePhysicalKeyEvent(const PhysicalKey& key, bool down);
