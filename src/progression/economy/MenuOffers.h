#pragma once

#include <functional>

/// How the economy opens the main menu's bonus-coin offer. The offer fills this in when it is made; left
/// empty, there is no offer in the loaded scenes.
struct MenuOffers {
    /// Opens the offer; false when there is none.
    std::function<bool()> openBonusCoinOffer;

    /// The running device's.
    static MenuOffers& Current();
};
