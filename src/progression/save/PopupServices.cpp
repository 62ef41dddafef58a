/*
 * Forwards a toast or window request to the callback the running device holds for it, and writes
 * the text to the log when that callback is empty, so callers need no check of their own.
 */
#include "progression/save/PopupServices.h"

#include "engine/base/Device.h"
#include "engine/base/Log.h"

PopupServices& PopupServices::Current() { return Device::Current().Extension<PopupServices>(); }

void PopupServices::ShowPopupMessage(const std::string& message) {
    auto& show = Current().showPopupMessage;
    if (show)
        show(message);
    else
        Log::Info("Toast not shown, no toast service: {}", message);
}

void PopupServices::ShowPopupWindow(const std::string& title, const std::string& message) {
    auto& show = Current().showPopupWindow;
    if (show)
        show(title, message);
    else
        Log::Info("Window not shown, no window service: {}: {}", title, message);
}
