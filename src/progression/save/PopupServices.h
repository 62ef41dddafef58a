#pragma once

#include <functional>
#include <string>

/// How the save and economy services reach the interface's toasts, modal windows and the bonus-coin offer.
/// The interface fills these in when it starts; one left empty is a missing service, and the call is skipped.
struct PopupServices {
    std::function<void(const std::string& message)> showPopupMessage;
    std::function<void(const std::string& title, const std::string& message)> showPopupWindow;
    /// Opens the bonus-coin offer of the loaded scenes; false when there is none.
    std::function<bool()> openBonusCoinOffer;

    /// The running device's.
    static PopupServices& Current();
    static void ShowPopupMessage(const std::string& message);
    static void ShowPopupWindow(const std::string& title, const std::string& message);
};
