#pragma once

#include <cstdint>

/// The currency offered to pay for an upgrade.
enum class SpendType : std::int32_t { Money = 0, Diamonds = 1, UpgradeTokens = 2 };
