#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class Button;

namespace UI {

/// The in-level quit button: the host ends the session for everyone after a moment, a client leaves at once.
class QuitToMenuButton : public Component {
public:
    static constexpr float HostQuitDelay = 0.2f;

    Ref<Button> quitButton;
    std::string mainMenuSceneName = "Main Menu";

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Quit();
    Routine HostQuit();
    void LoadMenuDirectly();
    void LoadMenu();
};

}  // namespace UI
