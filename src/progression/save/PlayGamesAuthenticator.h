#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Application.h"
#include "platform/Account.h"

/// Signs the player in to the account: silently at its first frame, on request from the lobby's button.
/// A success starts the load of the saved game; a failure shows a window.
class PlayGamesAuthenticator : public Component {
public:
    Event<> OnSignInSuccess;
    Event<> OnSignInFailure;

    void SignIn();
    void OnSignInButtonClicked();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void OnSignInResult(SignInStatus status);
    void HandleSignInSuccess();
    void HandleSignInFailure();
};
