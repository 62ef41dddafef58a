#pragma once

/// The deployment's ad units: the ids under which the ad network knows the game's ads, and what each
/// rewarded unit pays (the network reports the reward; these are the amounts it is set up with).
namespace AdUnits {

inline constexpr const char* Energy = "r7k2m9q4x1b6c3d8";
inline constexpr int EnergyAmount = 10;
inline constexpr const char* Earnings = "r3f8w1n6p9t2h5j4";
inline constexpr int EarningsAmount = 2;
inline constexpr const char* SecondChance = "r5v9z2l7s4g1y8k3";
inline constexpr int SecondChanceAmount = 1;

inline constexpr const char* Interstitial = "i4n8d2q6w9e1r5t7";

}  // namespace AdUnits
