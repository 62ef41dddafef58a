#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Application.h"
#include "platform/Account.h"
#include "progression/economy/SpendType.h"
#include "progression/save/GameData.h"

/// Keeps the player's record for the whole run: hands it out, announces every change of energy, balances
/// and upgrades, and keeps it in the account's saved game "GameSave" through debounced, queued saves and
/// loads that repair what they read. Its economy operations are the game's economy rules.
class CloudSaveManager : public Component {
public:
    static constexpr const char* SaveName = "GameSave";
    static constexpr float SaveDebounceDelay = 2.0f;

    static constexpr std::int32_t MaxEnergy = 30;
    static constexpr std::int32_t EnergyPerPlay = 10;
    static constexpr float EnergyRecoverySeconds = 120.0f;
    static constexpr std::int32_t MaxUpgradeLevel = 10;
    static constexpr float DamageUpgradePercent = 0.3f;
    static constexpr float HealthUpgradePercent = 0.3f;
    static constexpr float SpeedUpgradePercent = 0.02f;
    static constexpr std::int32_t UpgradeCostInDiamonds = 10;
    static constexpr std::int32_t UpgradeCostInTokens = 1;
    static constexpr std::int32_t RefillEnergyCostInDiamonds = 15;
    static constexpr std::int32_t BonusCoinsCostInDiamonds = 5;
    static constexpr std::int32_t ReviveCostInDiamonds = 5;
    static constexpr std::int32_t MaxEnergyRefillCostInDiamonds = 10;

    /// One save waiting in the queue; it carries no data, as every save writes the record as it then is.
    struct SaveRequest {
        std::string RequestId;
        Clock::WallTime Timestamp;
    };

    static Ref<CloudSaveManager> Instance();

    Event<const std::string&> OnStatusUpdated;
    Event<> OnCloudSaved;
    Event<> OnCloudLoaded;
    Event<std::int32_t> OnEnergyChanged;
    Event<std::int64_t> OnMoneyChanged;
    Event<std::int64_t> OnSessionEarningsChanged;
    Event<std::int64_t> OnDiamondsChanged;
    Event<std::int64_t> OnUpgradeTokensChanged;
    Event<std::int32_t> OnDamageUpgraded;
    Event<std::int32_t> OnHealthUpgraded;
    Event<std::int32_t> OnSpeedUpgraded;

    /// The live record; a load replaces it, so fetch it at the moment of use.
    const GameData& GetCurrentGameData() const { return _currentGameData; }

    // Persistence.
    void SaveToCloud();
    void WaitAndLoadFromCloud();
    void LoadFromCloud();
    void DeleteCloudSave();
    void FlushPendingSave();
    std::int32_t GetQueuedSaveCount() const { return _queuedSaveCount; }
    bool IsSaveInProgress() const { return _isProcessingSave; }
    bool HasPendingChanges() const { return _hasPendingChanges; }
    float GetPendingSaveTimer() const { return _pendingSaveTimer; }
    bool IsSafeToLoad() const { return !_isProcessingSave && _queuedSaveCount == 0 && !_hasPendingChanges; }

    // Energy.
    bool HasEnoughEnergy() const { return _currentGameData.currentEnergy >= EnergyPerPlay; }
    bool UseEnergy();
    void AddEnergy(std::int32_t amount);
    std::int32_t GetCurrentEnergy() const { return _currentGameData.currentEnergy; }
    std::int32_t GetMaxEnergy() const { return MaxEnergy; }
    float GetTimeUntilNextEnergy() const;
    float GetTimeUntilFullEnergy() const;

    // Money and session earnings.
    void AddMoney(std::int64_t amount);
    void AddMoneyToBalance(std::int64_t amount);
    bool SpendMoney(std::int64_t amount);
    bool HasEnoughMoney(std::int64_t amount) const { return _currentGameData.money >= amount; }
    std::int64_t GetMoney() const { return _currentGameData.money; }
    std::string FormatMoney(std::int64_t amount) const;
    std::int64_t GetSessionEarnings() const { return _sessionEarnings; }

    // Diamonds and upgrade tokens.
    void AddDiamonds(std::int64_t amount);
    bool SpendDiamonds(std::int64_t amount);
    bool HasEnoughDiamonds(std::int64_t amount) const { return _currentGameData.diamonds >= amount; }
    std::int64_t GetDiamonds() const { return _currentGameData.diamonds; }
    void SetDiamonds(std::int64_t amount);
    std::string FormatDiamonds(std::int64_t amount) const;
    std::string GetFormattedDiamonds() const { return FormatDiamonds(_currentGameData.diamonds); }
    void AddUpgradeTokens(std::int64_t amount);
    bool SpendUpgradeTokens(std::int64_t amount);
    bool HasEnoughUpgradeTokens(std::int64_t amount) const { return _currentGameData.upgradeTokens >= amount; }
    std::int64_t GetUpgradeTokens() const { return _currentGameData.upgradeTokens; }
    void SetUpgradeTokens(std::int64_t amount);

    // Upgrades.
    bool CanUpgrade(std::int32_t currentLevel) const;
    bool CanUpgradeDamage() const { return CanUpgrade(_currentGameData.damageUpgradeLevel); }
    bool CanUpgradeHealth() const { return CanUpgrade(_currentGameData.healthUpgradeLevel); }
    bool CanUpgradeSpeed() const { return CanUpgrade(_currentGameData.speedUpgradeLevel); }
    bool UpgradeDamage(SpendType spendType);
    bool UpgradeHealth(SpendType spendType);
    bool UpgradeSpeed(SpendType spendType);
    bool SpendCurrencyForUpgrade(SpendType spendType);
    float GetDamageMultiplier() const;
    float GetHealthMultiplier() const;
    float GetSpeedMultiplier() const;
    std::int32_t GetDamageUpgradeLevel() const { return _currentGameData.damageUpgradeLevel; }
    std::int32_t GetHealthUpgradeLevel() const { return _currentGameData.healthUpgradeLevel; }
    std::int32_t GetSpeedUpgradeLevel() const { return _currentGameData.speedUpgradeLevel; }
    std::int32_t GetMinimumUpgradeLevel() const;
    bool SpendCurrencyForEnergy(SpendType spendType);
    std::int32_t GetUpgradeCostInDiamonds() const { return UpgradeCostInDiamonds; }
    std::int32_t GetUpgradeCostInTokens() const { return UpgradeCostInTokens; }
    std::int32_t GetRefillEnergyCostInDiamonds() const { return RefillEnergyCostInDiamonds; }
    std::int32_t GetBonusCoinsCostInDiamonds() const { return BonusCoinsCostInDiamonds; }
    std::int32_t GetReviveCostInDiamonds() const { return ReviveCostInDiamonds; }

    // Statistics, level progress and skins.
    void AddKill();
    void AddDeath();
    void AddRevive();
    void AddWin();
    void AddGamePlayed();
    void AddLevel();
    bool IsSkinOwned(const std::string& id) const;
    void AddOwnedSkin(const std::string& id);
    void SetEquippedSkin(const std::string& id);
    const std::string& GetEquippedSkinId() const { return _currentGameData.equippedSkinId; }
    std::vector<std::string> GetOwnedSkinIds() const { return _currentGameData.ownedSkinIds; }

    // Game flow.
    void HandleOnGameStart(std::int32_t levelIndex);
    void HandleOnGameVictory();
    void HandleOnReturnedToMainMenu();
    void DoubleEarningOnGameVictory();

    // Debug balances.
    void AddFewMoney();
    void AddFewDiamonds();
    void AddFewUpgradeTokens();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void RaiseStatus(const std::string& text);
    void ScheduleSave();
    void HandleEnergyChanged(std::int32_t energy);
    void HandleMoneyChanged(std::int64_t money);
    void HandleDiamondsChanged(std::int64_t diamonds);
    void HandleUpgradeTokensChanged(std::int64_t tokens);
    void HandleDamageUpgraded(std::int32_t level);
    void HandleHealthUpgraded(std::int32_t level);
    void HandleSpeedUpgraded(std::int32_t level);
    void HandleQuit();

    void RunDebouncedSave();
    void Enqueue();
    void ProcessNextSave();
    void PerformCloudSave(const SaveRequest& request);
    void OnSaveGameOpened(const SaveRequest& request, SavedGameStatus status, const SavedGameMetadata& game);
    void OnSaveWritten(const SaveRequest& request, SavedGameStatus status, const std::string& text);
    void CompleteSave();
    enum class BusyWith { Load, Delete };
    /// The refusal text of a load or delete while a save is running, queued or scheduled, or none.
    std::optional<std::string> BusyText(BusyWith action) const;
    Routine WaitForSavesThenLoad();
    void OnSaveGameOpenedForLoad(SavedGameStatus status, const SavedGameMetadata& game);
    void OnSaveRead(SavedGameStatus status, const std::vector<std::uint8_t>& data);
    void ApplyLoadedRecord(GameData loaded, const std::string& text);
    void OnSaveGameOpenedForDelete(SavedGameStatus status, const SavedGameMetadata& game);
    void ResetGameData();
    void DownloadAvatar(const std::string& url);
    /// The record differs from what the saved game holds (the energy time stamp aside).
    bool HasUnsavedChanges() const;
    /// The record's text as the saved game would hold it, with the energy time stamp left out.
    static std::string ComparableText(const GameData& data);

    void InitializeEnergy();
    void UpdateEnergyRecovery();
    void ApplyOfflineRegain(Clock::WallTime since);
    void RecoverEnergy(std::int32_t points);
    void StampEnergyTime();
    bool Upgrade(std::int32_t GameData::*level, Event<std::int32_t>& upgraded, const char* track,
                 float multiplierPercent, SpendType spendType);

    GameData _currentGameData;
    bool _isInitializing = true;
    bool _hasPendingChanges = false;
    float _pendingSaveTimer = 0;
    std::deque<SaveRequest> _saveQueue;
    std::int32_t _queuedSaveCount = 0;
    bool _isProcessingSave = false;
    RoutineHandle _waitingLoad;
    /// The account whose saved game this run has loaded (or found empty, or deleted); until then a save
    /// writes nothing, so that a record that was never read cannot replace a stored one.
    std::optional<std::string> _loadedAccount;
    /// ComparableText of what the saved game holds, as far as this run knows.
    std::string _storedText;
    std::uint64_t _commits = 0;  ///< saves written this run
    std::uint64_t _commitsAtLoad = 0;

    float _energyRecoveryTimer = 0;
    std::int64_t _tempSessionEarnings = 0;
    std::int64_t _sessionEarnings = 0;
    std::int64_t _sessionStartMoney = 0;
};
