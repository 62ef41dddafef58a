#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Application.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace UI {

/// A modal window with a title, a message and two buttons that both close it.
class PopupWindow : public Component {
public:
    Ref<Label> titleText;
    Ref<Label> messageText;
    Ref<Button> closeButton;
    Ref<Button> okButton;

    void Initialize(const std::string& title, const std::string& message);
    void Close();

protected:
    void OnCreate() override;
};

/// Opens modal windows under the screen's safe area; lives for the whole run.
class PopupWindowMessageManager : public Component {
public:
    static Ref<PopupWindowMessageManager> Instance();

    /// Carries a PopupWindow.
    Template popupWindowTemplate;

    void ShowPopupWindow(const std::string& title, const std::string& message);

protected:
    void OnCreate() override;

private:
    Ref<RectTransform> _safeAreaTransform;
};

}  // namespace UI
