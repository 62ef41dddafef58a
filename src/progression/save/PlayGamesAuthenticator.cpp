/*
 * Runs the account sign-in and turns its outcome into two events, to which the component itself
 * subscribes. The automatic attempt and the button's both end in OnSignInResult, which raises one
 * of the events; the success handler then starts the cloud load and the failure handler opens a
 * window. On a device with no account service neither event is raised and play goes on signed out.
 */
#include "progression/save/PlayGamesAuthenticator.h"

#include "core/ui/PopupWindow.h"
#include "engine/base/Log.h"
#include "platform/PlatformServices.h"
#include "progression/save/CloudSaveManager.h"

namespace {
AccountService* Account() { return PlatformServices::Current().account.get(); }
}  // namespace

void PlayGamesAuthenticator::OnCreate() {
    // Subscribed at creation so that the handlers are in place before the first frame's SignIn,
    // which can raise success at once.
    OnSignInSuccess.Add(this, &PlayGamesAuthenticator::HandleSignInSuccess);
    OnSignInFailure.Add(this, &PlayGamesAuthenticator::HandleSignInFailure);
}

void PlayGamesAuthenticator::OnDestroy() {
    OnSignInSuccess.Remove(this, &PlayGamesAuthenticator::HandleSignInSuccess);
    OnSignInFailure.Remove(this, &PlayGamesAuthenticator::HandleSignInFailure);
}

void PlayGamesAuthenticator::OnFirstFrame() { SignIn(); }

void PlayGamesAuthenticator::SignIn() {
    AccountService* account = Account();
    if (!account) {
        Log::Info("[PlayGamesAuthenticator] No account service on this device; playing signed out");
        return;
    }
    // An account that is already signed in still raises success, because the cloud load hangs on
    // that event.
    if (account->IsAuthenticated()) {
        OnSignInSuccess.Raise();
        return;
    }
    account->Authenticate(*this, [this](SignInStatus status) { OnSignInResult(status); });
}

void PlayGamesAuthenticator::OnSignInButtonClicked() {
    AccountService* account = Account();
    if (!account) {
        Log::Info("[PlayGamesAuthenticator] No account service on this device; playing signed out");
        return;
    }
    // Unlike SignIn, this does nothing when already signed in: raising success again would start
    // the cloud load a second time.
    if (account->IsAuthenticated()) return;
    account->ManuallyAuthenticate(*this, [this](SignInStatus status) { OnSignInResult(status); });
}

void PlayGamesAuthenticator::OnSignInResult(SignInStatus status) {
    if (status == SignInStatus::Success) {
        OnSignInSuccess.Raise();
        return;
    }
    Log::Error("Play Games Services authentication {}", StatusName(status));
    OnSignInFailure.Raise();
}

void PlayGamesAuthenticator::HandleSignInSuccess() {
    if (auto manager = CloudSaveManager::Instance()) manager->WaitAndLoadFromCloud();
}

void PlayGamesAuthenticator::HandleSignInFailure() {
    if (auto windows = UI::PopupWindowMessageManager::Instance())
        windows->ShowPopupWindow("Sign-In Failed", "Unable to sign in to Play Games Services. Please try again.");
}
