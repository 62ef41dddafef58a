/*
 * Keeps one game record in memory and in step with the signed-in player's cloud save. Change
 * events restart a delay; when it ends, a save is queued, and queued saves run one at a time
 * through open, commit and CompleteSave, which starts the next. A load runs only while no save is
 * waiting or running, and then adopts the stored record or keeps a newer one in memory.
 * _loadedAccount names the account whose stored game is known, and no save is written for another.
 * _storedText holds the last known stored content, against which unsaved changes are found.
 */
#include "progression/save/CloudSaveManager.h"

#include <fmt/format.h>

#include "core/flow/GameManager.h"
#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "platform/PlatformServices.h"
#include "progression/economy/Saturating.h"

using Managers::GameManager;

namespace {

// May be null. The callbacks below ask again instead of keeping the pointer from when the request
// began.
AccountService* Account() { return PlatformServices::Current().account.get(); }

bool IsAuthenticated() {
    AccountService* account = Account();
    return account && account->IsAuthenticated();
}

// The skin that a reset gives, and that a loaded record gets when its skin fields are empty.
constexpr const char* RepairedSkinId = "default";

}  // namespace

Ref<CloudSaveManager> CloudSaveManager::Instance() { return InstanceSlot<CloudSaveManager>(); }

// Start-up and the frame.

void CloudSaveManager::OnCreate() {
    // An object that fails to claim the slot stops here, so it is not kept across loads and does
    // not hook into quitting.
    if (!ClaimInstance(*this)) return;
    Application& app = Application::Current();
    app.KeepAcrossLoads(Object());
    // HandleQuit may queue one last save, and the hold below then keeps the program alive until it
    // has finished.
    app.OnQuit.Add(this, &CloudSaveManager::HandleQuit);
    app.HoldQuit(*this, [this] { return !IsSafeToLoad(); });  // the end waits for every save
}

// Connects the record's change events to the save delay and the game flow to the session rules.
// Each subscription made here has its counterpart in OnDestroy, so a new one must be added in both
// places.
void CloudSaveManager::OnFirstFrame() {
    OnEnergyChanged.Add(this, &CloudSaveManager::HandleEnergyChanged);
    OnMoneyChanged.Add(this, &CloudSaveManager::HandleMoneyChanged);
    OnDiamondsChanged.Add(this, &CloudSaveManager::HandleDiamondsChanged);
    OnUpgradeTokensChanged.Add(this, &CloudSaveManager::HandleUpgradeTokensChanged);
    OnDamageUpgraded.Add(this, &CloudSaveManager::HandleDamageUpgraded);
    OnHealthUpgraded.Add(this, &CloudSaveManager::HandleHealthUpgraded);
    OnSpeedUpgraded.Add(this, &CloudSaveManager::HandleSpeedUpgraded);

    if (auto hub = GameManager::Instance()) {
        hub->OnGameStart.Add(this, &CloudSaveManager::HandleOnGameStart);
        hub->OnGameVictory.Add(this, &CloudSaveManager::HandleOnGameVictory);
        hub->OnReturnedToMainMenu.Add(this, &CloudSaveManager::HandleOnReturnedToMainMenu);
        Log::Info("[CloudSaveManager] Successfully subscribed to events");
    } else {
        // Without the game manager the record still loads and saves, but sessions, victories and
        // payouts are not noticed.
        Log::Error("[CloudSaveManager] GameManager.Instance is null!");
    }

    // Must stay before the flag is cleared: while the flag is set, the energy event raised inside
    // is not taken for a change that needs saving.
    InitializeEnergy();
    _isInitializing = false;
}

void CloudSaveManager::OnDestroy() {
    OnEnergyChanged.Remove(this, &CloudSaveManager::HandleEnergyChanged);
    OnMoneyChanged.Remove(this, &CloudSaveManager::HandleMoneyChanged);
    OnDiamondsChanged.Remove(this, &CloudSaveManager::HandleDiamondsChanged);
    OnUpgradeTokensChanged.Remove(this, &CloudSaveManager::HandleUpgradeTokensChanged);
    OnDamageUpgraded.Remove(this, &CloudSaveManager::HandleDamageUpgraded);
    OnHealthUpgraded.Remove(this, &CloudSaveManager::HandleHealthUpgraded);
    OnSpeedUpgraded.Remove(this, &CloudSaveManager::HandleSpeedUpgraded);
    // The game manager may already be gone at shutdown, and then there is nothing to unsubscribe
    // from.
    if (auto hub = GameManager::Instance()) {
        hub->OnGameStart.Remove(this, &CloudSaveManager::HandleOnGameStart);
        hub->OnGameVictory.Remove(this, &CloudSaveManager::HandleOnGameVictory);
        hub->OnReturnedToMainMenu.Remove(this, &CloudSaveManager::HandleOnReturnedToMainMenu);
    }
}

void CloudSaveManager::OnFrame() {
    UpdateEnergyRecovery();
    // The delay stands still while a save is running, so a change made during a save gets its own
    // save afterwards.
    if (_hasPendingChanges && !_isProcessingSave) {
        _pendingSaveTimer -= Time::DeltaTime();
        if (_pendingSaveTimer <= 0) RunDebouncedSave();
    }
}

void CloudSaveManager::RaiseStatus(const std::string& text) { OnStatusUpdated.Raise(text); }

// Change handlers: every change of energy, a balance or an upgrade restarts the debounce.

void CloudSaveManager::ScheduleSave() {
    // Each call starts the full delay again, so a burst of changes ends in one save. With a delay
    // of 3 seconds, changes at 0 and 1 second are saved together at 4 seconds.
    _hasPendingChanges = true;
    _pendingSaveTimer = SaveDebounceDelay;
    Log::Info("[CloudSaveManager] Save scheduled in {} seconds", Text::Float(SaveDebounceDelay));
}

void CloudSaveManager::HandleEnergyChanged(std::int32_t energy) {
    // While a record is being started or loaded, the events only announce its values. Scheduling
    // here would make a save out of every load. The other change handlers have the same guard.
    if (_isInitializing) return;
    Log::Info("[CloudSaveManager] Energy changed to {} - scheduling save", energy);
    ScheduleSave();
}

void CloudSaveManager::HandleMoneyChanged(std::int64_t money) {
    if (_isInitializing) return;
    Log::Info("[CloudSaveManager] Money changed to {} - scheduling save", money);
    ScheduleSave();
}

void CloudSaveManager::HandleDiamondsChanged(std::int64_t diamonds) {
    if (_isInitializing) return;
    Log::Info("[CloudSaveManager] Diamonds changed to {} - scheduling save", diamonds);
    ScheduleSave();
}

void CloudSaveManager::HandleUpgradeTokensChanged(std::int64_t tokens) {
    if (_isInitializing) return;
    Log::Info("[CloudSaveManager] Upgrade tokens changed to {} - scheduling save", tokens);
    ScheduleSave();
}

void CloudSaveManager::HandleDamageUpgraded(std::int32_t level) {
    if (_isInitializing) return;
    Log::Info("[CloudSaveManager] Damage upgraded to level {} - scheduling save", level);
    ScheduleSave();
}

void CloudSaveManager::HandleHealthUpgraded(std::int32_t level) {
    if (_isInitializing) return;
    Log::Info("[CloudSaveManager] Health upgraded to level {} - scheduling save", level);
    ScheduleSave();
}

void CloudSaveManager::HandleSpeedUpgraded(std::int32_t level) {
    if (_isInitializing) return;
    Log::Info("[CloudSaveManager] Speed upgraded to level {} - scheduling save", level);
    ScheduleSave();
}

void CloudSaveManager::HandleQuit() {
    // Statistics and level progress schedule no save of their own; the end of the program writes them.
    if (!_hasPendingChanges && !HasUnsavedChanges()) return;
    Log::Info("[CloudSaveManager] Saving before quit");
    // Cleared before queuing, so that a frame run while the quit is on hold does not queue the
    // same changes a second time.
    _hasPendingChanges = false;
    _pendingSaveTimer = 0;
    Enqueue();
}

// Saves.

std::string CloudSaveManager::ComparableText(const GameData& data) {
    // Works on a copy, because the energy stamp is removed for the comparison. Each save writes a
    // new stamp, so with it the record would differ from the stored one even when nothing else had
    // changed.
    GameData copy = data;
    copy.lastEnergyUpdateTime.clear();
    return copy.ToJson();
}

// Compares content instead of relying on a flag, so it also finds changes that raise no event,
// such as kills.
bool CloudSaveManager::HasUnsavedChanges() const { return ComparableText(_currentGameData) != _storedText; }

void CloudSaveManager::RunDebouncedSave() {
    _hasPendingChanges = false;
    _pendingSaveTimer = 0;
    Log::Info("[CloudSaveManager] Executing debounced save");
    Enqueue();
}

// Ends a running delay early. Without a scheduled save it does nothing, in contrast to
// SaveToCloud, which queues one in any case.
void CloudSaveManager::FlushPendingSave() {
    if (!_hasPendingChanges) return;
    Log::Info("[CloudSaveManager] Flushing pending save immediately");
    RunDebouncedSave();
}

void CloudSaveManager::SaveToCloud() {
    Log::Info("[CloudSaveManager] SaveToCloud() called from external script");
    // The save queued below covers the scheduled changes too, so the delay is cancelled to avoid a
    // second one.
    _hasPendingChanges = false;
    _pendingSaveTimer = 0;
    Enqueue();
}

// A request carries no game data, only an id for the logs and its time. The record is turned into
// text when the save is opened, so a request that waited writes the newest state.
void CloudSaveManager::Enqueue() {
    SaveRequest request;
    request.RequestId = fmt::format("{:08x}", Device::Current().GetRandom().Next());
    request.Timestamp = Device::Current().GetClock().WallNow();
    _saveQueue.push_back(request);
    // Must follow the queue's length: raised with each push here and lowered with each pop in
    // ProcessNextSave. BusyText relies on it.
    ++_queuedSaveCount;
    Log::Info("[CloudSaveManager] Save queued - ID: {}, Queue size: {}", request.RequestId, _queuedSaveCount);
    // If a save is running, CompleteSave picks this request up later.
    if (!_isProcessingSave) ProcessNextSave();
}

void CloudSaveManager::ProcessNextSave() {
    if (_saveQueue.empty()) {
        Log::Info("[CloudSaveManager] Queue empty, nothing to process");
        return;
    }
    if (_isProcessingSave) {
        Log::Info("[CloudSaveManager] Already processing a save, waiting...");
        return;
    }
    // Copied before the pop, which destroys the queue's own element.
    SaveRequest request = _saveQueue.front();
    _saveQueue.pop_front();
    --_queuedSaveCount;
    Log::Info("[CloudSaveManager] Processing save - ID: {}, Remaining in queue: {}", request.RequestId,
              _queuedSaveCount);
    PerformCloudSave(request);
}

// Each path past the first check must end in CompleteSave, at once or through the callbacks.
// Otherwise the busy flag stays set, later saves never start and loads keep waiting.
void CloudSaveManager::PerformCloudSave(const SaveRequest& request) {
    Log::Info("[CloudSaveManager] PerformCloudSave() called for request: {}", request.RequestId);
    if (_isProcessingSave) {
        Log::Warning("[CloudSaveManager] Save already in progress! This shouldn't happen.");
        return;
    }
    if (!IsAuthenticated()) {
        Log::Info("[CloudSaveManager] Cloud save skipped: not authenticated.");
        // A skipped request is dropped, not retried, and the queue moves on. _storedText is left
        // as it was, so the changes still count as unsaved.
        CompleteSave();
        return;
    }
    if (_loadedAccount != Account()->GetUserId()) {
        // Until the stored game has been read, writing the record could replace it with a fresh one.
        Log::Info("[CloudSaveManager] Cloud save skipped: the saved game has not been loaded yet.");
        CompleteSave();
        return;
    }
    // Set before the open, so a callback that runs at once already finds it set. It stays set
    // across open and commit until CompleteSave.
    _isProcessingSave = true;
    StampEnergyTime();
    const GameData& d = _currentGameData;
    Log::Info("[CloudSaveManager] Saving - Request: {}, Level: {}, Kills: {}, Deaths: {}, Energy: {}, Money: {}",
              request.RequestId, d.currentLevel, d.kills, d.deaths, d.currentEnergy, d.money);
    // If two devices stored different copies, the one with the longest played time wins. That is
    // why each commit below raises this time.
    Account()->OpenWithAutomaticConflictResolution(
        *this, SaveName, DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
        [this, request](SavedGameStatus status, const SavedGameMetadata& game) {
            OnSaveGameOpened(request, status, game);
        });
}

void CloudSaveManager::OnSaveGameOpened(const SaveRequest& request, SavedGameStatus status,
                                        const SavedGameMetadata& game) {
    Log::Info("[CloudSaveManager] OnSaveGameOpened - Request: {}, Status: {}", request.RequestId, StatusName(status));
    AccountService* account = Account();
    if (status != SavedGameStatus::Success || !account) {
        // Reached with Success only when the account service has gone. Without the replacement the
        // error message would name Success as its cause.
        if (status == SavedGameStatus::Success) status = SavedGameStatus::InternalError;
        RaiseStatus("Error opening save: " + std::string(StatusName(status)));
        Log::Error("[CloudSaveManager] Error opening save: {}", StatusName(status));
        CompleteSave();
        return;
    }
    // Taken now and not when the save was requested, so changes made while the open was under way
    // are included.
    const std::string text = _currentGameData.ToJson();
    Log::Info("[CloudSaveManager] Save data: {}", text);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());

    // The whole stored time plus a minute, so that the copy saved last also has the longest time.
    const auto playedTime = std::chrono::milliseconds(Saturating::Add<std::int64_t>(
        game.TotalTimePlayed.count(), std::chrono::milliseconds(std::chrono::minutes(1)).count()));
    Clock& clock = Device::Current().GetClock();
    const auto now = clock.WallNow();
    SavedGameUpdate update;
    // The played time is a marker for choosing between copies, not a measured duration: 600,000 ms
    // in the stored game become 660,000 ms.
    update.WithUpdatedPlayedTime(playedTime)
        .WithUpdatedDescription("Saved on " + Text::LocalDateTime(now, clock.UtcOffset(now)));
    // The comparison text is captured together with the bytes being written. A change made while
    // the commit runs is missing from it, and so still counts as unsaved when the commit succeeds.
    account->CommitUpdate(*this, game, update, std::move(bytes),
                          [this, request, stored = ComparableText(_currentGameData)](SavedGameStatus written) {
                              OnSaveWritten(request, written, stored);
                          });
}

void CloudSaveManager::OnSaveWritten(const SaveRequest& request, SavedGameStatus status, const std::string& stored) {
    Log::Info("[CloudSaveManager] OnSaveWritten - Request: {}, Status: {}", request.RequestId, StatusName(status));
    if (status == SavedGameStatus::Success) {
        // Updated only after a confirmed write, so after a failed one HasUnsavedChanges still
        // reports the difference.
        _storedText = stored;
        // Lets OnSaveRead notice that a save was written after its load began.
        ++_commits;
        // Listeners run while the busy flag is still set, so a save they ask for is queued and
        // then started by CompleteSave.
        OnCloudSaved.Raise();
        Log::Info("[CloudSaveManager] Cloud save successful for request: {}", request.RequestId);
    } else {
        RaiseStatus("Error saving: " + std::string(StatusName(status)));
        Log::Error("[CloudSaveManager] Error saving request {}: {}", request.RequestId, StatusName(status));
    }
    CompleteSave();
}

void CloudSaveManager::CompleteSave() {
    // Must be cleared before ProcessNextSave, which returns at once while the flag is set.
    _isProcessingSave = false;
    Log::Info("[CloudSaveManager] Save completed. Remaining saves in queue: {}", _queuedSaveCount);
    if (_saveQueue.empty()) {
        Log::Info("[CloudSaveManager] All saves completed!");
    } else {
        Log::Info("[CloudSaveManager] Processing next queued save...");
        ProcessNextSave();
    }
}

// Loads.

std::optional<std::string> CloudSaveManager::BusyText(BusyWith action) const {
    // No value means that nothing stands in the way. Otherwise the text tells the player what to
    // wait for, with a scheduled save named before running or queued ones.
    const bool load = action == BusyWith::Load;
    if (_hasPendingChanges) {
        const std::string left = Text::Fixed(_pendingSaveTimer, 1);
        return load ? fmt::format("Cannot load: save scheduled in {0}s. Please wait...", left)
                    : fmt::format("Cannot delete: save scheduled in {0}s. Please wait...", left);
    }
    if (_isProcessingSave || _queuedSaveCount > 0) {
        // One save running and two queued are reported as 3.
        const int saves = (_isProcessingSave ? 1 : 0) + _queuedSaveCount;
        return load ? fmt::format("Cannot load: {0} save(s) in progress. Please wait...", saves)
                    : fmt::format("Cannot delete: {0} save(s) in progress. Please wait...", saves);
    }
    return std::nullopt;
}

void CloudSaveManager::WaitAndLoadFromCloud() {
    // A reload must not throw away what this run has not saved yet: it is saved first.
    if (IsAuthenticated() && _loadedAccount == Account()->GetUserId() && IsSafeToLoad() && HasUnsavedChanges()) {
        Log::Info("[CloudSaveManager] Saving unsaved changes before reloading");
        // Usually leaves a save running, so the check below then takes the waiting path. If the
        // request is skipped or fails, OnSaveRead still protects the unsaved changes.
        Enqueue();
    }
    if (IsSafeToLoad()) {
        LoadFromCloud();
        return;
    }
    // A second request while one is waiting adds no routine: the one already running performs a
    // single load for both.
    if (!_waitingLoad.IsRunning()) _waitingLoad = StartRoutine(WaitForSavesThenLoad());
}

// Looks again every 0.1 seconds instead of blocking, so frames go on and OnFrame can run the very
// delay and saves that this routine waits for.
Routine CloudSaveManager::WaitForSavesThenLoad() {
    Log::Info("[CloudSaveManager] Waiting for saves to complete before loading...");
    if (_hasPendingChanges)
        RaiseStatus(fmt::format("Waiting for scheduled save ({}s)...", Text::Fixed(_pendingSaveTimer, 1)));
    else
        RaiseStatus("Waiting for saves to complete...");
    while (!IsSafeToLoad()) co_await Wait::Seconds(0.1);
    Log::Info("[CloudSaveManager] All saves completed, loading now...");
    LoadFromCloud();
}

void CloudSaveManager::LoadFromCloud() {
    Log::Info("[CloudSaveManager] LoadFromCloud() called");
    // Checked here as well, because this method can be called without waiting first. Reading
    // during a save could bring back the state from before it.
    if (auto busy = BusyText(BusyWith::Load)) {
        RaiseStatus(*busy);
        Log::Warning("[CloudSaveManager] {}", *busy);
        return;
    }
    // From here on the change handlers schedule nothing, so each way out of the load has to clear
    // the flag again, including the error paths in the callbacks.
    _isInitializing = true;
    if (!IsAuthenticated()) {
        RaiseStatus("Not authenticated. Loading default data.");
        Log::Info("[CloudSaveManager] Not authenticated - loading default data");
        _isInitializing = false;
        return;
    }
    Log::Info("[CloudSaveManager] Starting load from cloud - no saves in progress or pending");
    // Remembered before the request starts, so that a save finished at any time during the load
    // shows up as a different count.
    _commitsAtLoad = _commits;
    Account()->OpenWithAutomaticConflictResolution(
        *this, SaveName, DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
        [this](SavedGameStatus status, const SavedGameMetadata& game) { OnSaveGameOpenedForLoad(status, game); });
}

void CloudSaveManager::OnSaveGameOpenedForLoad(SavedGameStatus status, const SavedGameMetadata& game) {
    Log::Info("[CloudSaveManager] OnSaveGameOpenedForLoad - Status: {}", StatusName(status));
    AccountService* account = Account();
    if (status == SavedGameStatus::Success && account) {
        // The flag stays set here, because OnSaveRead finishes the load and clears it.
        account->ReadBinaryData(*this, game, [this](SavedGameStatus read, const std::vector<std::uint8_t>& data) {
            OnSaveRead(read, data);
        });
        return;
    }
    if (status == SavedGameStatus::Success) status = SavedGameStatus::InternalError;
    _isInitializing = false;
    RaiseStatus("Error opening save for load: " + std::string(StatusName(status)));
    Log::Error("[CloudSaveManager] Error opening save for load: {}", StatusName(status));
}

// Decides between three outcomes: adopt the stored record, keep the one in memory, or, when
// nothing is stored, make the current record the first save. Errors leave both the record and
// _loadedAccount as they were.
void CloudSaveManager::OnSaveRead(SavedGameStatus status, const std::vector<std::uint8_t>& data) {
    Log::Info("[CloudSaveManager] OnSaveRead - Status: {}, Data length: {}", StatusName(status), data.size());
    AccountService* account = Account();
    if (status == SavedGameStatus::Success && !account) status = SavedGameStatus::InternalError;
    if (status != SavedGameStatus::Success) {
        _isInitializing = false;
        RaiseStatus("Error reading save: " + std::string(StatusName(status)));
        Log::Error("[CloudSaveManager] Error reading save: {}", StatusName(status));
        return;
    }
    const std::string id = account->GetUserId();
    if (!data.empty()) {
        const std::string text(data.begin(), data.end());
        std::string error;
        std::optional<GameData> loaded = GameData::FromJson(text, error);
        if (!loaded) {
            // Not a record: the one in memory stays, and so do the stored bytes, as no save writes until a
            // load has succeeded.
            _isInitializing = false;
            RaiseStatus("Error reading save: " + std::string(StatusName(SavedGameStatus::BadInputError)));
            Log::Error("[CloudSaveManager] Error reading save: {} ({})", StatusName(SavedGameStatus::BadInputError),
                       error);
            return;
        }
        // Only a repeated load for the same account can find newer changes in memory. For a first
        // load or another account, the stored record replaces what is in memory.
        const bool reload = _loadedAccount == id;
        // The first test finds changes not yet stored. The second finds stored ones that the read
        // may have missed: if the load began at 4 commits and there are now 5, the data read may
        // be older than the last save.
        if (reload && (HasUnsavedChanges() || _commits != _commitsAtLoad)) {
            // Changes this run has not stored yet, or a save written while the read was under way: the
            // record in memory is newer than what was read, so it stays and is saved.
            Log::Info("[CloudSaveManager] Keeping the record in memory: it holds changes the saved game lacks");
            _isInitializing = false;
            // Called directly, as changes made during the load were ignored by the handlers and
            // have no save scheduled.
            ScheduleSave();
            // For listeners the load is finished here too, although the record was not replaced.
            OnCloudLoaded.Raise();
            return;
        }
        ApplyLoadedRecord(std::move(*loaded), text);
    } else {
        RaiseStatus("No cloud save found. Saving current progress...");
        Log::Info("[CloudSaveManager] No cloud save found - saving current local data to cloud");
        // Must be set before SaveToCloud below, as PerformCloudSave skips saving for an account
        // whose game has not been loaded.
        _loadedAccount = id;
        _storedText.clear();
        if (account->IsAuthenticated()) {
            _currentGameData.playerName = account->GetUserDisplayName();
            const std::string url = account->GetUserImageUrl();
            if (!url.empty()) DownloadAvatar(url);
        }
        // Goes to the queue directly, so the flag that is still set does not hold it back.
        SaveToCloud();
    }
    _isInitializing = false;
    OnCloudLoaded.Raise();
}

// Takes over a record that was read and parsed. The text is used only for the log.
void CloudSaveManager::ApplyLoadedRecord(GameData loaded, const std::string& text) {
    const std::string id = Account()->GetUserId();
    // The picture is fetched only for a new saved game, so a reload of the same account keeps it; another
    // account's record does not take this one's picture.
    if (_loadedAccount == id) loaded.playerAvatar = _currentGameData.playerAvatar;
    // Taken before the repairs below, so a repaired record differs from the stored one and is
    // written by a later save. It is built from the parsed record, not the raw text, so mere
    // differences in formatting do not count as changes.
    _storedText = ComparableText(loaded);
    _loadedAccount = id;

    // These repairs restore what the rest relies on: at least one owned skin, an equipped one,
    // energy from 0 to MaxEnergy and money not below zero. An energy of -5 becomes full, not 0.
    if (loaded.ownedSkinIds.empty()) loaded.ownedSkinIds = {RepairedSkinId};
    if (loaded.equippedSkinId.empty()) loaded.equippedSkinId = RepairedSkinId;
    if (loaded.currentEnergy < 0 || loaded.currentEnergy > MaxEnergy) loaded.currentEnergy = MaxEnergy;
    if (loaded.money < 0) loaded.money = 0;
    _currentGameData = std::move(loaded);
    Log::Info("[CloudSaveManager] Loaded data from cloud: {}", text);

    // Has to follow the assignment, as it reads the stamp and energy of the new record. The flag
    // is still set, so this event and those below refresh listeners without scheduling a save.
    InitializeEnergy();
    OnMoneyChanged.Raise(_currentGameData.money);
    OnDiamondsChanged.Raise(_currentGameData.diamonds);
    OnUpgradeTokensChanged.Raise(_currentGameData.upgradeTokens);
    RaiseStatus("Cloud save loaded successfully!");
}

// The picture is optional: without a download service, or after a failed download, the record
// keeps the picture it had.
void CloudSaveManager::DownloadAvatar(const std::string& url) {
    WebDownload* web = PlatformServices::Current().web.get();
    if (!web) {
        Log::Warning("[CloudSaveManager] Failed to download avatar: no download service");
        return;
    }
    web->GetTexture(*this, url, [this](const WebDownload::Result& result) {
        if (!result.ok) {
            Log::Warning("[CloudSaveManager] Failed to download avatar: {}", result.error);
            return;
        }
        // Held by shared pointer to a constant picture, so copies of the record, such as the one
        // made for comparing, can share it without copying its pixels.
        auto picture = std::make_shared<const PlayerPicture>(PlayerPicture::AvatarFrom(result.picture));
        _currentGameData.playerAvatar = picture;
        Log::Info("[CloudSaveManager] Avatar downloaded and assigned successfully.");
        Log::Info("Texture size: {}x{}", picture->texture->width, picture->texture->height);
    });
}

// Delete and reset.

void CloudSaveManager::DeleteCloudSave() {
    Log::Info("[CloudSaveManager] DeleteCloudSave() called");
    // Refused while saves are due or running, because a save finishing after the deletion would
    // bring the old game back. Unlike WaitAndLoadFromCloud, this does not wait and try again.
    if (auto busy = BusyText(BusyWith::Delete)) {
        RaiseStatus(*busy);
        Log::Warning("[CloudSaveManager] {}", *busy);
        return;
    }
    if (!IsAuthenticated()) {
        RaiseStatus("Not authenticated. Please sign in first.");
        return;
    }
    RaiseStatus("Deleting cloud save...");
    Account()->OpenWithAutomaticConflictResolution(
        *this, SaveName, DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
        [this](SavedGameStatus status, const SavedGameMetadata& game) { OnSaveGameOpenedForDelete(status, game); });
}

// On an error the stored game and the record in memory both stay as they are. The reset happens
// only after the deletion has been requested.
void CloudSaveManager::OnSaveGameOpenedForDelete(SavedGameStatus status, const SavedGameMetadata& game) {
    Log::Info("[CloudSaveManager] OnSaveGameOpenedForDelete - Status: {}", StatusName(status));
    AccountService* account = Account();
    if (status != SavedGameStatus::Success || !account) {
        if (status == SavedGameStatus::Success) status = SavedGameStatus::InternalError;
        RaiseStatus("Error opening save for delete: " + std::string(StatusName(status)));
        Log::Error("[CloudSaveManager] Error opening save for delete: {}", StatusName(status));
        return;
    }
    account->Delete(game);
    RaiseStatus("Cloud save deleted!");
    Log::Info("[CloudSaveManager] Cloud save deleted");
    _loadedAccount = account->GetUserId();  // nothing stored is left to protect
    // Forgets the deleted content, so the record in memory counts as unsaved until the next
    // successful write.
    _storedText.clear();
    // Ends in a new save, so the account gets a fresh record in place of the deleted one.
    ResetGameData();
}

void CloudSaveManager::ResetGameData() {
    GameData& d = _currentGameData;
    d.deaths = 0;
    d.currentLevel = 1;
    d.kills = 0;
    d.playerName = IsAuthenticated() ? Account()->GetUserDisplayName() : "Guest";
    d.equippedSkinId = RepairedSkinId;
    // Set together with the equipped skin, so that the equipped one is also owned.
    d.ownedSkinIds = {RepairedSkinId};
    d.currentEnergy = MaxEnergy;
    StampEnergyTime();
    d.money = 0;
    d.diamonds = 0;
    d.damageUpgradeLevel = 0;
    d.healthUpgradeLevel = 0;
    d.speedUpgradeLevel = 0;
    d.upgradeTokens = 0;
    Log::Info("[CloudSaveManager] Game data reset!");
    // Raised only after all the fields are set, so a listener that reads other values of the
    // record does not meet a half-reset state.
    OnEnergyChanged.Raise(d.currentEnergy);
    OnMoneyChanged.Raise(d.money);
    OnDiamondsChanged.Raise(d.diamonds);
    OnUpgradeTokensChanged.Raise(d.upgradeTokens);
    // Each event above may have restarted the save delay. This call cancels it and queues one save
    // at once.
    SaveToCloud();
}
