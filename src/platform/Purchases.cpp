/*
 * Turns failure reasons into text that matches the enumerator names; the views point at string
 * literals, so they stay valid for the whole run.
 */
#include "platform/Purchases.h"

std::string_view ReasonName(StoreFailure reason) {
    switch (reason) {
        case StoreFailure::Unavailable: return "Unavailable";
        case StoreFailure::NothingForSale: return "NothingForSale";
        case StoreFailure::UnknownGame: return "UnknownGame";
    }
    // Only a value outside the enumerators gets here, as StoreFailure has no Unknown of its own.
    return "Unknown";
}

std::string_view ReasonName(PurchaseFailure reason) {
    switch (reason) {
        case PurchaseFailure::Unavailable: return "Unavailable";
        case PurchaseFailure::ProductMissing: return "ProductMissing";
        case PurchaseFailure::Cancelled: return "Cancelled";
        case PurchaseFailure::Declined: return "Declined";
        case PurchaseFailure::Unknown: return "Unknown";
    }
    return "Unknown";
}
