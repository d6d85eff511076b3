#pragma once

#include <cstdint>

enum class Player : uint8_t { One, Two };
