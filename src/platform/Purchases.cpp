#include "platform/Purchases.h"

std::string_view ReasonName(StoreFailure reason) {
    switch (reason) {
        case StoreFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case StoreFailure::NoProductsAvailable: return "NoProductsAvailable";
        case StoreFailure::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

std::string_view ReasonName(PurchaseFailure reason) {
    switch (reason) {
        case PurchaseFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailure::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailure::UserCancelled: return "UserCancelled";
        case PurchaseFailure::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailure::Unknown: return "Unknown";
    }
    return "Unknown";
}
