/*
 * Takes a single interstitial ad through a repeating cycle of load, show and reload. Start-up is a
 * chain of callbacks: the cloud store answers, the ad network answers, and the network's success
 * notice creates the ad and requests its first load. After that the ad's own notices keep the
 * cycle going: a close or a failed display requests the next load at once, a failed load does so
 * after three seconds. A paced request passes two gates, isAdReady and the time since
 * lastAdShownTime, and the display notice closes both again.
 */
#include "progression/ads/InterstitialAdsManager.h"

#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/Application.h"
#include "engine/ui/Graphic.h"
#include "platform/PlatformServices.h"

namespace General {

namespace {
// The pointer is borrowed from the platform services; null means that the device has no ad
// network.
AdService* Ads() { return PlatformServices::Current().ads.get(); }
float Now() { return static_cast<float>(Time::RealTimeSinceStart()); }
}  // namespace

Ref<InterstitialAdsManager> InterstitialAdsManager::Instance() { return InstanceSlot<InterstitialAdsManager>(); }

void InterstitialAdsManager::OnCreate() {
    // When the claim fails nothing below runs, so a second copy is neither kept across loads nor
    // hooked to the quit event.
    if (!ClaimInstance(*this)) return;
    Application& app = Application::Current();
    app.KeepAcrossLoads(Object());
    app.OnQuit.Add(this, &InterstitialAdsManager::HandleQuit);
    // Elapsed counts from this moment until a first ad has been displayed.
    sessionStartTime = Now();
}

void InterstitialAdsManager::UpdateDebugStatus(const std::string& status) {
    if (debugStatusText) debugStatusText->SetText("[Interstitial] " + status);
    Log::Info("[InterstitialAds] {}", status);
}

// Start-up: the cloud services once, then the ad network until it answers yes, then the one ad.

void InterstitialAdsManager::OnFirstFrame() {
    // Ending here leaves isInitialized false, so HasLoadedAd refuses each later request to show.
    if (!Ads()) {
        UpdateDebugStatus("No ad network on this device");
        return;
    }
    CloudStore* cloud = PlatformServices::Current().cloud.get();
    if (!cloud) {
        InitializeAds();
        return;
    }
    UpdateDebugStatus("Initializing cloud services...");
    cloud->Initialize(*this, [this](const std::optional<std::string>& error) {
        if (error) {
            Log::Error("[InterstitialAds] Cloud services failed to initialise: {}", *error);
            UpdateDebugStatus("Initialization failed: " + *error);
            return;
        }
        UpdateDebugStatus("Cloud services initialised; starting the ad network...");
        InitializeAds();
    });
}

// Serves the first start-up and each retry alike. A normal return means no more than that the
// request was made; the answer comes through HandleInitialized or HandleInitializeFailed.
void InterstitialAdsManager::InitializeAds() {
    AdService* ads = Ads();
    if (!ads) return;
    // The network's notices reach every listener, whoever asked: listening twice, or retrying once a notice
    // while a retry waits, would multiply the attempts with each failure.
    if (!listening) {
        // Both handlers are added before Initialize is called, so an answer raised during that
        // call is heard too.
        ads->OnInitialized.Add(this, &InterstitialAdsManager::HandleInitialized);
        ads->OnInitializeFailed.Add(this, &InterstitialAdsManager::HandleInitializeFailed);
        listening = true;
    }
    try {
        ads->Initialize("", std::nullopt);
        Log::Info("[InterstitialAds] Ad network initialisation requested");
        UpdateDebugStatus("Waiting for the ad network...");
    } catch (const std::exception& e) {
        Log::Error("[InterstitialAds] Ad network initialisation failed: {}", e.what());
        UpdateDebugStatus(std::string("Ad network initialisation failed: ") + e.what());
    }
}

void InterstitialAdsManager::HandleInitializeFailed(const AdError& error) {
    Log::Error("[InterstitialAds] Ad network initialisation failed: {}", error.message);
    UpdateDebugStatus("Ad network initialisation failed: " + error.message);
    if (retryWaiting) return;
    retryWaiting = true;
    StartRoutine(RetryInitialization());
}

Routine InterstitialAdsManager::RetryInitialization() {
    co_await Wait::Seconds(5);
    // Cleared before the new attempt: if that attempt fails while the flag is still set,
    // HandleInitializeFailed would return early and no further retry would follow.
    retryWaiting = false;
    Log::Info("[InterstitialAds] Trying the ad network's initialisation again");
    UpdateDebugStatus("Retrying initialization...");
    InitializeAds();
}

void InterstitialAdsManager::HandleInitialized(const AdConfiguration&) {
    Log::Info("[InterstitialAds] Ad network initialised");
    // Must be set before the ad is created, because CreateInterstitialAdObject and
    // LoadInterstitialAd both refuse to work while it is false.
    isInitialized = true;
    if (interstitialAd) return;  // the ad is made once a run, however often start-up succeeds
    UpdateDebugStatus("Creating the interstitial ad...");
    CreateInterstitialAdObject();
}

void InterstitialAdsManager::CreateInterstitialAdObject() {
    if (!isInitialized) {
        Log::Warning("[InterstitialAds] Attempted to create ad object before initialization!");
        return;
    }
    try {
        // The order is make, subscribe, load: with the load requested last, its result cannot
        // arrive before the handlers are in place. Each handler is registered under this, the key
        // by which HandleQuit takes it off again.
        interstitialAd = Ads()->MakeInterstitialAd(interstitialAdUnitId);
        InterstitialAd& ad = *interstitialAd;
        ad.OnLoaded.Add(this, [this](const AdInfo& info) {
            Log::Info("[InterstitialAds] Interstitial ad loaded: {}", info.adUnitId);
            isAdReady = true;
            UpdateDebugStatus("Interstitial ad ready");
        });
        ad.OnLoadFailed.Add(this, [this](const AdError& error) {
            Log::Error("[InterstitialAds] Failed to load ad: {}", error.message);
            isAdReady = false;
            UpdateDebugStatus("Failed to load ad: " + error.message);
            // The wait keeps a run of failed loads from turning into a tight loop; each failure
            // notice starts one new attempt.
            StartRoutine(LoadAfter(3));
        });
        ad.OnDisplayed.Add(this, [this](const AdInfo& info) {
            Log::Info("[InterstitialAds] Interstitial ad displayed: {}", info.adUnitId);
            UpdateDebugStatus("Showing interstitial ad...");
            isAdReady = false;
            // Pacing counts from the display notice, not from the request to show. A request whose
            // display fails leaves this time untouched, so the next one is not held back for a
            // full interval.
            lastAdShownTime = Now();
            OnAdShown.Raise();
        });
        ad.OnDisplayFailed.Add(this, [this](const AdInfo&, const AdError& error) {
            Log::Error("[InterstitialAds] Failed to display ad: {}", error.message);
            UpdateDebugStatus("Failed to show ad: " + error.message);
            LoadInterstitialAd();
        });
        ad.OnClosed.Add(this, [this](const AdInfo&) {
            Log::Info("[InterstitialAds] Interstitial ad closed");
            UpdateDebugStatus("Ad closed. Loading next ad...");
            // The next load is requested before listeners hear of the close, so it is already
            // under way when they react.
            LoadInterstitialAd();
            OnAdClosed.Raise();
        });
        ad.OnClicked.Add(this, [](const AdInfo&) { Log::Info("[InterstitialAds] Interstitial ad clicked"); });
        ad.OnInfoChanged.Add(
            this, [](const AdInfo& info) { Log::Info("[InterstitialAds] Ad info changed: {}", info.adUnitId); });
        LoadInterstitialAd();
    } catch (const std::exception& e) {
        Log::Error("[InterstitialAds] Failed to create interstitial ad object: {}", e.what());
        UpdateDebugStatus(std::string("Failed to create ad: ") + e.what());
    }
}

// Only requests a load. The outcome arrives through OnLoaded or OnLoadFailed, and those handlers
// set isAdReady.
void InterstitialAdsManager::LoadInterstitialAd() {
    if (!isInitialized) {
        Log::Warning("[InterstitialAds] Cannot load an ad before the ad network is initialised");
        UpdateDebugStatus("Waiting for initialization...");
        return;
    }
    Log::Info("[InterstitialAds] Loading interstitial ad...");
    UpdateDebugStatus("Loading ad...");
    if (interstitialAd) interstitialAd->Load();
}

Routine InterstitialAdsManager::LoadAfter(float seconds) {
    co_await Wait::Seconds(seconds);
    LoadInterstitialAd();
}

// Showing, paced on real time.

float InterstitialAdsManager::Elapsed() const {
    // A negative lastAdShownTime means that no ad has been displayed yet. Created at 20 s with
    // none displayed, the manager gives 180 at 200 s; after a display at 330 s it gives 70 at 400
    // s.
    return Now() - (lastAdShownTime >= 0 ? lastAdShownTime : sessionStartTime);
}

float InterstitialAdsManager::GetTimeSinceLastAd() const { return Elapsed(); }

// Asks the ad itself besides the manager's flag, so it can say no where HasLoadedAd still says
// yes. It writes no log line.
bool InterstitialAdsManager::IsAdReady() const { return isAdReady && interstitialAd && interstitialAd->IsReady(); }

bool InterstitialAdsManager::ShouldShowAd() const {
    const float elapsed = Elapsed();
    // The limit itself counts as enough: with the default of 300, an elapsed 299 is refused and
    // exactly 300 passes.
    const bool show = elapsed >= minimumTimeBetweenAds;
    if (lastAdShownTime >= 0)
        Log::Info("[InterstitialAds] Time since last ad: {}s. Should show: {}", Text::Fixed(elapsed, 0),
                  show ? "True" : "False");
    else
        Log::Info("[InterstitialAds] No ad shown yet. Time in game: {}s. Should show: {}", Text::Fixed(elapsed, 0),
                  show ? "True" : "False");
    return show;
}

// Goes by the manager's own state alone. Asking the ad is left to ShowInterstitialAd, which can
// answer a no with a fresh load.
bool InterstitialAdsManager::HasLoadedAd() const {
    if (!isInitialized) {
        Log::Info("[InterstitialAds] The ad network is not initialised yet");
        return false;
    }
    if (!isAdReady || !interstitialAd) {
        Log::Info("[InterstitialAds] Ad is not ready yet.");
        return false;
    }
    return true;
}

void InterstitialAdsManager::TryShowInterstitialAd() {
    // Tested before the pacing, so the time is worked out and logged only when there is an ad to
    // show.
    if (!HasLoadedAd()) return;
    if (!ShouldShowAd()) {
        Log::Info("[InterstitialAds] Not enough time passed. Need {} more seconds.",
                  Text::Fixed(minimumTimeBetweenAds - Elapsed(), 0));
        return;
    }
    ShowInterstitialAd();
}

// Repeats the load check because it can be called directly, past TryShowInterstitialAd. An ad
// shown this way still sets lastAdShownTime when it is displayed, and so pushes back the next
// paced one.
void InterstitialAdsManager::ShowInterstitialAd() {
    if (!HasLoadedAd()) return;
    if (interstitialAd->IsReady()) {
        Log::Info("[InterstitialAds] Showing interstitial ad");
        interstitialAd->Show();
        UpdateDebugStatus("Showing ad...");
    } else {
        Log::Info("[InterstitialAds] Ad not available at this moment");
        isAdReady = false;
        LoadInterstitialAd();  // without a load it would stay unready for the rest of the run
    }
}

// The end.

void InterstitialAdsManager::HandleQuit() {
    // Takes this component off every event it subscribed to on the network and the ad, so notices
    // raised during shutdown no longer reach it. Either may be null: the device may have no
    // network, or the run may end before an ad was made.
    if (AdService* ads = Ads()) {
        ads->OnInitialized.RemoveAll(this);
        ads->OnInitializeFailed.RemoveAll(this);
    }
    if (interstitialAd) {
        interstitialAd->OnLoaded.RemoveAll(this);
        interstitialAd->OnLoadFailed.RemoveAll(this);
        interstitialAd->OnDisplayed.RemoveAll(this);
        interstitialAd->OnDisplayFailed.RemoveAll(this);
        interstitialAd->OnClosed.RemoveAll(this);
        interstitialAd->OnClicked.RemoveAll(this);
        interstitialAd->OnInfoChanged.RemoveAll(this);
    }
}

void InterstitialAdsManager::OnDestroy() { ReleaseInstance(*this); }

}  // namespace General
