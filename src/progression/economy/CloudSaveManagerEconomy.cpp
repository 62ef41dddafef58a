// The economy rules: energy, session earnings, balances, upgrades, statistics and skins.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/flow/GameManager.h"
#include "core/ui/PopupMessageManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "progression/economy/Saturating.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/wallet/Offers.h"

using Managers::GameManager;

namespace {

/// The texts of one balance's operations.
struct BalanceTexts {
    // Has one placeholder, for the rejected amount, as have the spendNegative and setNegative
    // texts.
    const char* addNegative;
    const char* spendNegative;
    const char* setNegative;
    // Takes three values in this order: old balance, amount, new balance. The spent text uses the
    // same order, so 500, 200 and 300 read as "500 - 200 = 300".
    const char* added;
    const char* spent;
    // Takes the old balance, then the new one.
    const char* set;
    // Takes the balance held, then the amount asked for.
    const char* shortfall;
};

// Money has no set operation, so both of its set texts are null. MoneyTexts must therefore not be
// passed to SetTo, which would build a format string from a null pointer.
constexpr BalanceTexts MoneyTexts{"[CloudSaveManager] Attempted to add negative money to balance: {}",
                                  "[CloudSaveManager] Attempted to spend negative money: {}",
                                  nullptr,
                                  "[CloudSaveManager] Money added to balance: {} + {} = {}",
                                  "[CloudSaveManager] Money spent: {} - {} = {}",
                                  nullptr,
                                  "[CloudSaveManager] Insufficient funds! Has: {}, Needs: {}"};
constexpr BalanceTexts DiamondTexts{"[CloudSaveManager] Attempted to add negative diamonds: {}",
                                    "[CloudSaveManager] Attempted to spend negative diamonds: {}",
                                    "[CloudSaveManager] Attempted to set negative diamonds: {}",
                                    "[CloudSaveManager] Diamonds added: {} + {} = {}",
                                    "[CloudSaveManager] Diamonds spent: {} - {} = {}",
                                    "[CloudSaveManager] Diamonds set: {} -> {}",
                                    "[CloudSaveManager] Insufficient diamonds! Has: {}, Needs: {}"};
constexpr BalanceTexts TokenTexts{"[CloudSaveManager] Attempted to add negative tokens: {}",
                                  "[CloudSaveManager] Attempted to spend negative tokens: {}",
                                  "[CloudSaveManager] Attempted to set negative tokens: {}",
                                  "[CloudSaveManager] Upgrade tokens added: {} + {} = {}",
                                  "[CloudSaveManager] Upgrade tokens spent: {} - {} = {}",
                                  "[CloudSaveManager] Upgrade tokens set: {} -> {}",
                                  "[CloudSaveManager] Insufficient tokens! Has: {}, Needs: {}"};

// The format is chosen at run time, so the compiler does not check its placeholders against the
// arguments. A text with more placeholders than the caller passes values makes fmt throw when the
// line is written, so a changed text must keep its count and order.
template <class... Args>
void Write(LogLevel level, const char* format, Args... args) {
    Log::Write(level, fmt::format(fmt::runtime(format), args...));
}

// Shared credit path of the three balances. A negative amount changes nothing and raises no event.
// Zero is accepted and still raises the event, which restarts the save delay. A sum past the
// 64-bit maximum stays at that maximum instead of turning negative.
void AddTo(std::int64_t& balance, Event<std::int64_t>& changed, std::int64_t amount, const BalanceTexts& texts) {
    if (amount < 0) {
        Write(LogLevel::Warning, texts.addNegative, amount);
        return;
    }
    const std::int64_t old = balance;
    balance = Saturating::Add(balance, amount);
    changed.Raise(balance);
    Write(LogLevel::Info, texts.added, old, amount, balance);
}

// Shared debit path: returns true only when the whole amount was taken, so callers can grant the
// goods on that result. With 100 held, spending 100 leaves 0 and succeeds, while 101 takes nothing
// and returns false.
bool SpendFrom(std::int64_t& balance, Event<std::int64_t>& changed, std::int64_t amount, const BalanceTexts& texts) {
    if (amount < 0) {
        Write(LogLevel::Warning, texts.spendNegative, amount);
        return false;
    }
    if (balance < amount) {
        Write(LogLevel::Info, texts.shortfall, balance, amount);
        return false;
    }
    const std::int64_t old = balance;
    // Cannot overflow or go below zero, because the checks above leave only amounts from 0 up to
    // the balance.
    balance -= amount;
    changed.Raise(balance);
    Write(LogLevel::Info, texts.spent, old, amount, balance);
    return true;
}

// Unlike AddTo and SpendFrom, a negative amount does not end the call: it is logged, replaced by 0
// and stored, so setting -5 empties the balance and raises the event.
void SetTo(std::int64_t& balance, Event<std::int64_t>& changed, std::int64_t amount, const BalanceTexts& texts) {
    if (amount < 0) {
        Write(LogLevel::Warning, texts.setNegative, amount);
        amount = 0;
    }
    const std::int64_t old = balance;
    balance = amount;
    changed.Raise(balance);
    Write(LogLevel::Info, texts.set, old, balance);
}

Clock::WallTime Now() { return Device::Current().GetClock().WallNow(); }

// Without a popup manager the message is dropped, and the caller's own result is unaffected.
void ShowToast(const std::string& message) {
    if (auto toasts = UI::PopupMessageManager::Instance()) toasts->ShowPopupMessage(message);
}

}  // namespace

// Energy.

void CloudSaveManager::StampEnergyTime() {
    // The offset is looked up for the same instant that is written, so a change of daylight saving
    // between two clock readings cannot put a mismatched pair into the stamp.
    Clock& clock = Device::Current().GetClock();
    const auto now = clock.WallNow();
    _currentGameData.lastEnergyUpdateTime = Text::RoundTripTime(now, clock.UtcOffset(now));
}

// Turns the stored stamp into regained energy. An empty stamp, as in a record that never had one,
// and an unreadable stamp both start counting from now and give no points.
void CloudSaveManager::InitializeEnergy() {
    const std::string& stamp = _currentGameData.lastEnergyUpdateTime;
    if (stamp.empty()) {
        StampEnergyTime();
    } else {
        Clock& clock = Device::Current().GetClock();
        if (auto since = Text::ParseDateTime(stamp, clock.UtcOffset(clock.WallNow()))) {
            ApplyOfflineRegain(*since);
        } else {
            // Must come before the new stamp is made: the reference points into the record, and
            // StampEnergyTime overwrites the text reported here.
            Log::Error("[CloudSaveManager] Error parsing energy timestamp: '{}' is not a valid date and time", stamp);
            StampEnergyTime();
        }
    }
    // Raised on each path, even when the energy did not change, so listeners receive the starting
    // value.
    OnEnergyChanged.Raise(_currentGameData.currentEnergy);
}

// Credits one point for each full recovery period since the given instant. With a period of 300
// seconds, 750 seconds away give floor(2.5) = 2 points. MaxEnergy is applied later, in
// RecoverEnergy.
void CloudSaveManager::ApplyOfflineRegain(Clock::WallTime since) {
    // Both times are instants, so a change of the UTC offset while the game was closed changes nothing.
    const double elapsed = std::chrono::duration<double>(Now() - since).count();
    // A clock that was set back gives a negative span, which counts as no points. A very long
    // absence is capped at the 32-bit maximum by Truncate, where a plain cast would be undefined.
    const std::int32_t points =
        elapsed > 0
            ? Saturating::Truncate<std::int32_t>(std::floor(static_cast<float>(elapsed) / EnergyRecoverySeconds))
            : 0;
    if (points >= 1) {
        RecoverEnergy(points);
        Log::Info("[CloudSaveManager] Recovered {} energy from offline time", points);
    }
    // Needed even after RecoverEnergy, which leaves the stamp alone when energy is already full.
    // Without it the same absence would be counted again at the next start.
    StampEnergyTime();
}

// Common end of offline and in-game recovery. The saturating sum matters for huge counts: 3 plus
// the largest 32-bit value stays at that value and is then cut to MaxEnergy, instead of wrapping
// to a negative number that std::min would keep.
void CloudSaveManager::RecoverEnergy(std::int32_t points) {
    const std::int32_t old = _currentGameData.currentEnergy;
    const std::int32_t energy = std::min(Saturating::Add(old, points), MaxEnergy);
    // Already full: no stamp, event or log, and so no save is scheduled for nothing.
    if (energy == old) return;
    _currentGameData.currentEnergy = energy;
    StampEnergyTime();
    OnEnergyChanged.Raise(energy);
    Log::Info("[CloudSaveManager] Energy recovered: {} -> {}", old, energy);
}

// Runs every frame from OnFrame. While energy is full the timer stands still, so time spent at the
// maximum earns nothing towards a later point.
void CloudSaveManager::UpdateEnergyRecovery() {
    if (_currentGameData.currentEnergy >= MaxEnergy) return;
    _energyRecoveryTimer += Time::DeltaTime();
    if (_energyRecoveryTimer < EnergyRecoverySeconds) return;
    // One long frame may cover several periods, so whole periods are counted before the timer is
    // reduced. A timer at 2.5 periods gives 2 points, and the remaining half period counts towards
    // the next one.
    const auto points = Saturating::Truncate<std::int32_t>(std::floor(_energyRecoveryTimer / EnergyRecoverySeconds));
    _energyRecoveryTimer = std::fmod(_energyRecoveryTimer, EnergyRecoverySeconds);
    RecoverEnergy(points);
}

// Takes the cost of one play, or nothing at all. The caller must start the play only on true.
bool CloudSaveManager::UseEnergy() {
    GameData& d = _currentGameData;
    if (d.currentEnergy < EnergyPerPlay) {
        Log::Info("[CloudSaveManager] Not enough energy! Current: {}, Required: {}", d.currentEnergy, EnergyPerPlay);
        return false;
    }
    d.currentEnergy -= EnergyPerPlay;
    StampEnergyTime();
    OnEnergyChanged.Raise(d.currentEnergy);
    Log::Info("[CloudSaveManager] Used {} energy. Remaining: {}", EnergyPerPlay, d.currentEnergy);
    return true;
}

// Differs from RecoverEnergy in that it stamps, raises the event and logs even when the energy was
// already full and stays the same.
void CloudSaveManager::AddEnergy(std::int32_t amount) {
    GameData& d = _currentGameData;
    const std::int32_t old = d.currentEnergy;
    d.currentEnergy = std::min(Saturating::Add(d.currentEnergy, amount), MaxEnergy);
    StampEnergyTime();
    OnEnergyChanged.Raise(d.currentEnergy);
    Log::Info("[CloudSaveManager] Energy added: {} -> {}", old, d.currentEnergy);
}

// Zero means full, not that a point is due now. Below the maximum, the timer holds only the part
// of the current period already waited.
float CloudSaveManager::GetTimeUntilNextEnergy() const {
    if (_currentGameData.currentEnergy >= MaxEnergy) return 0;
    return EnergyRecoverySeconds - _energyRecoveryTimer;
}

float CloudSaveManager::GetTimeUntilFullEnergy() const {
    if (_currentGameData.currentEnergy >= MaxEnergy) return 0;
    // All missing points at a full period each, less the part already waited: 3 missing points
    // with a quarter period gone leave 2.75 periods.
    return static_cast<float>(MaxEnergy - _currentGameData.currentEnergy) * EnergyRecoverySeconds -
           _energyRecoveryTimer;
}

// Session earnings.

void CloudSaveManager::AddMoney(std::int64_t amount) {
    // Collects earnings for the running session only. The stored balance is not touched until
    // HandleOnReturnedToMainMenu pays them out.
    if (amount < 0) {
        Log::Warning("[CloudSaveManager] Attempted to add negative money: {}", amount);
        return;
    }
    const std::int32_t level = GameManager::Instance()->GetCurrentLevel();
    std::int64_t credit = amount;
    // Levels 1 to 10 multiply the amount by the level, so 50 earned on level 3 becomes 150. A
    // level outside that range is logged and the plain 50 is credited, so the player still gets
    // the base amount.
    if (level >= 1 && level <= 10) {
        credit = Saturating::Truncate<std::int64_t>(static_cast<float>(amount) * static_cast<float>(level));
    } else {
        Log::Warning("[CloudSaveManager] Invalid level for money bonus calculation.");
    }
    _tempSessionEarnings = Saturating::Add(_tempSessionEarnings, credit);
    OnSessionEarningsChanged.Raise(_tempSessionEarnings);
    Log::Info("[CloudSaveManager] Session earnings: +{} (Total this session: {})", credit, _tempSessionEarnings);
}

// Clears what an earlier session left before new earnings arrive, so that unpaid money cannot
// carry over, and tells listeners to show 0.
void CloudSaveManager::HandleOnGameStart(std::int32_t) {
    AddGamePlayed();
    _tempSessionEarnings = 0;
    _sessionStartMoney = _currentGameData.money;
    _sessionEarnings = 0;
    OnSessionEarningsChanged.Raise(0);
    Log::Info("[CloudSaveManager] Session started. Starting money: {}", _sessionStartMoney);
}

// Nothing is paid here: the doubled sum waits for the return to the main menu.
void CloudSaveManager::HandleOnGameVictory() {
    AddLevel();
    AddWin();
    DoubleEarningOnGameVictory();
}

void CloudSaveManager::DoubleEarningOnGameVictory() {
    // Doubles what was collected up to this moment, so 150 becomes 300. Money added after the
    // victory is credited without doubling.
    _tempSessionEarnings = Saturating::Multiply<std::int64_t>(_tempSessionEarnings, 2);
}

void CloudSaveManager::HandleOnReturnedToMainMenu() {
    // A session without earnings leaves the balance alone, raises no event and does not show the
    // bonus offer.
    if (_tempSessionEarnings <= 0) {
        _sessionEarnings = 0;
        Log::Info("[CloudSaveManager] Session ended with no earnings");
        return;
    }
    // Kept separately because the running total is cleared below, while this value still tells
    // what the last session paid.
    _sessionEarnings = _tempSessionEarnings;
    const std::int64_t old = _currentGameData.money;
    _currentGameData.money = Saturating::Add(old, _sessionEarnings);
    Log::Info("[CloudSaveManager] Session complete! Earned: {}", _sessionEarnings);
    Log::Info("[CloudSaveManager] Money balance: {} -> {}", old, _currentGameData.money);
    // The handler of this event schedules the cloud save of the new balance.
    OnMoneyChanged.Raise(_currentGameData.money);
    // Reached only after a session that paid something. A scene without the offer is logged and
    // does not stop the payout, which is already done.
    if (auto* offer = FindObjectOfType<General::BonusCoinOffer>(true)) {
        offer->Object().SetActive(true);
        Log::Info("[CloudSaveManager] BonusCoinOffer enabled");
    } else {
        Log::Warning("[CloudSaveManager] BonusCoinOffer not found in scene!");
    }
    // Cleared once paid, so a second return to the menu without a new game finds 0 and pays
    // nothing.
    _tempSessionEarnings = 0;
    OnSessionEarningsChanged.Raise(0);
}

// Balances.

void CloudSaveManager::AddMoneyToBalance(std::int64_t amount) {
    // Goes straight to the stored balance, without the level bonus or the session total that
    // AddMoney applies.
    AddTo(_currentGameData.money, OnMoneyChanged, amount, MoneyTexts);
}
bool CloudSaveManager::SpendMoney(std::int64_t amount) {
    return SpendFrom(_currentGameData.money, OnMoneyChanged, amount, MoneyTexts);
}
std::string CloudSaveManager::FormatMoney(std::int64_t amount) const { return Text::Grouped(amount); }

void CloudSaveManager::AddDiamonds(std::int64_t amount) {
    AddTo(_currentGameData.diamonds, OnDiamondsChanged, amount, DiamondTexts);
}
bool CloudSaveManager::SpendDiamonds(std::int64_t amount) {
    return SpendFrom(_currentGameData.diamonds, OnDiamondsChanged, amount, DiamondTexts);
}
void CloudSaveManager::SetDiamonds(std::int64_t amount) {
    SetTo(_currentGameData.diamonds, OnDiamondsChanged, amount, DiamondTexts);
}
std::string CloudSaveManager::FormatDiamonds(std::int64_t amount) const { return Text::Grouped(amount); }

void CloudSaveManager::AddUpgradeTokens(std::int64_t amount) {
    AddTo(_currentGameData.upgradeTokens, OnUpgradeTokensChanged, amount, TokenTexts);
}
bool CloudSaveManager::SpendUpgradeTokens(std::int64_t amount) {
    return SpendFrom(_currentGameData.upgradeTokens, OnUpgradeTokensChanged, amount, TokenTexts);
}
void CloudSaveManager::SetUpgradeTokens(std::int64_t amount) {
    SetTo(_currentGameData.upgradeTokens, OnUpgradeTokensChanged, amount, TokenTexts);
}

void CloudSaveManager::AddFewMoney() {
    // Replaces the balance instead of adding to it: 2,000,000 would drop to 1,000,000.
    _currentGameData.money = 1'000'000;
    OnMoneyChanged.Raise(_currentGameData.money);
    Log::Info("[CloudSaveManager] Unlimited money set!");
}
void CloudSaveManager::AddFewDiamonds() {
    // Also replaces the balance, so 250 diamonds would become 100.
    _currentGameData.diamonds = 100;
    OnDiamondsChanged.Raise(_currentGameData.diamonds);
    Log::Info("[CloudSaveManager] Unlimited diamonds set!");
}
void CloudSaveManager::AddFewUpgradeTokens() {
    _currentGameData.upgradeTokens = 100;
    OnUpgradeTokensChanged.Raise(_currentGameData.upgradeTokens);
    Log::Info("[CloudSaveManager] Unlimited upgrade tokens set!");
}

// Upgrades.

bool CloudSaveManager::CanUpgrade(std::int32_t currentLevel) const {
    // True means that at least one of the two currencies covers the cost, not that the one the
    // player picked does. SpendCurrencyForUpgrade checks the picked one.
    if (currentLevel >= MaxUpgradeLevel) {
        Log::Info("[CloudSaveManager] Already at max upgrade level!");
        return false;
    }
    return _currentGameData.upgradeTokens >= UpgradeCostInTokens || _currentGameData.diamonds >= UpgradeCostInDiamonds;
}

// Takes the cost from the chosen currency only and never falls back to the other. On false nothing
// was taken. A shortfall is shown to the player.
bool CloudSaveManager::SpendCurrencyForUpgrade(SpendType spendType) {
    GameData& d = _currentGameData;
    switch (spendType) {
        case SpendType::Diamonds:
            if (d.diamonds < UpgradeCostInDiamonds) {
                ShowToast("Not enough Diamonds");
                return false;
            }
            d.diamonds -= UpgradeCostInDiamonds;
            OnDiamondsChanged.Raise(d.diamonds);
            return true;
        case SpendType::UpgradeTokens:
            if (d.upgradeTokens < UpgradeCostInTokens) {
                ShowToast("Not enough Tokens");
                return false;
            }
            d.upgradeTokens -= UpgradeCostInTokens;
            OnUpgradeTokensChanged.Raise(d.upgradeTokens);
            return true;
        // Upgrades cannot be bought with Money, so it ends here like any unknown value.
        default: Log::Warning("[CloudSaveManager] Invalid SpendType for UpgradeDamage"); return false;
    }
}

// Shared by the three tracks: the member pointer selects which level of the record is raised, and
// the event belongs to that same track.
bool CloudSaveManager::Upgrade(std::int32_t GameData::*level, Event<std::int32_t>& upgraded, const char* track,
                               float multiplierPercent, SpendType spendType) {
    // The order matters: the level cap is tested before payment, so a track at its maximum costs
    // nothing, and the level rises only after the payment succeeded.
    if (!CanUpgrade(_currentGameData.*level) || !SpendCurrencyForUpgrade(spendType)) return false;
    std::int32_t& value = _currentGameData.*level;
    value = Saturating::Add(value, 1);
    upgraded.Raise(value);
    // Only for the log, but it must keep the formula of the multiplier getters below. With 0.1 per
    // level, level 3 gives 1.3.
    const float multiplier = 1.0f + multiplierPercent * static_cast<float>(value);
    Log::Info("[CloudSaveManager] {} upgraded to level {} (Multiplier: {}), Tokens: {}", track, value,
              Text::Fixed(multiplier, 2), _currentGameData.upgradeTokens);
    return true;
}

bool CloudSaveManager::UpgradeDamage(SpendType spendType) {
    return Upgrade(&GameData::damageUpgradeLevel, OnDamageUpgraded, "Damage", DamageUpgradePercent, spendType);
}
bool CloudSaveManager::UpgradeHealth(SpendType spendType) {
    return Upgrade(&GameData::healthUpgradeLevel, OnHealthUpgraded, "Health", HealthUpgradePercent, spendType);
}
bool CloudSaveManager::UpgradeSpeed(SpendType spendType) {
    return Upgrade(&GameData::speedUpgradeLevel, OnSpeedUpgraded, "Speed", SpeedUpgradePercent, spendType);
}

// Worked out from the stored level at each call, so a loaded or reset record takes effect at once.
// Level 0 gives 1.0, no bonus.
float CloudSaveManager::GetDamageMultiplier() const {
    return 1.0f + DamageUpgradePercent * static_cast<float>(_currentGameData.damageUpgradeLevel);
}
float CloudSaveManager::GetHealthMultiplier() const {
    return 1.0f + HealthUpgradePercent * static_cast<float>(_currentGameData.healthUpgradeLevel);
}
float CloudSaveManager::GetSpeedMultiplier() const {
    return 1.0f + SpeedUpgradePercent * static_cast<float>(_currentGameData.speedUpgradeLevel);
}

// The weakest of the three tracks: levels 4, 2 and 3 give 2.
std::int32_t CloudSaveManager::GetMinimumUpgradeLevel() const {
    const GameData& d = _currentGameData;
    return std::min({d.damageUpgradeLevel, d.healthUpgradeLevel, d.speedUpgradeLevel});
}

// Takes only the payment, and only in diamonds. The energy is not changed here, so the caller has
// to refill it after true.
bool CloudSaveManager::SpendCurrencyForEnergy(SpendType spendType) {
    if (spendType != SpendType::Diamonds) {
        Log::Warning("[CloudSaveManager] Invalid SpendType for SpendCurrencyForEnergy");
        return false;
    }
    if (_currentGameData.diamonds < MaxEnergyRefillCostInDiamonds) {
        ShowToast("Not enough Diamonds");
        return false;
    }
    _currentGameData.diamonds -= MaxEnergyRefillCostInDiamonds;
    OnDiamondsChanged.Raise(_currentGameData.diamonds);
    return true;
}

// Statistics and level progress.

void CloudSaveManager::AddKill() {
    // The statistics counters raise no event and so start no save delay. They reach the cloud with
    // the next save made for another reason, or at quit.
    _currentGameData.kills = Saturating::Add(_currentGameData.kills, 1);
    Log::Info("[CloudSaveManager] Kill added! Total: {}", _currentGameData.kills);
}
void CloudSaveManager::AddDeath() {
    _currentGameData.deaths = Saturating::Add(_currentGameData.deaths, 1);
    Log::Info("[CloudSaveManager] Death added! Total: {}", _currentGameData.deaths);
}
void CloudSaveManager::AddRevive() {
    _currentGameData.revives = Saturating::Add(_currentGameData.revives, 1);
    Log::Info("[CloudSaveManager] Revive added! Total: {}", _currentGameData.revives);
}
void CloudSaveManager::AddWin() {
    _currentGameData.wins = Saturating::Add(_currentGameData.wins, 1);
    Log::Info("[CloudSaveManager] Win added! Total: {}", _currentGameData.wins);
}
void CloudSaveManager::AddGamePlayed() {
    _currentGameData.totalGamesPlayed = Saturating::Add(_currentGameData.totalGamesPlayed, 1);
    Log::Info("[CloudSaveManager] Game played added! Total: {}", _currentGameData.totalGamesPlayed);
}

// Moves progress on only when the level just played is the furthest one reached. With 5 stored,
// winning level 3 changes nothing, and winning level 5 stores 6.
void CloudSaveManager::AddLevel() {
    const std::int32_t level = GameManager::Instance()->GetCurrentLevel();
    if (level != _currentGameData.currentLevel) return;
    _currentGameData.currentLevel = Saturating::Add(level, 1);
    Log::Info("[CloudSaveManager] Level advanced to: {}", _currentGameData.currentLevel);
}

// Skins.

bool CloudSaveManager::IsSkinOwned(const std::string& id) const {
    const auto& owned = _currentGameData.ownedSkinIds;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

void CloudSaveManager::AddOwnedSkin(const std::string& id) {
    // Keeps the list free of duplicates, so granting the same skin twice is harmless.
    if (IsSkinOwned(id)) return;
    _currentGameData.ownedSkinIds.push_back(id);
    Log::Info("[CloudSaveManager] Added owned skin: {}", id);
}

void CloudSaveManager::SetEquippedSkin(const std::string& id) {
    // Keeps the equipped skin one of the owned ones: a new skin has to go through AddOwnedSkin
    // first. On refusal the previous skin stays equipped.
    if (!IsSkinOwned(id)) {
        Log::Warning("[CloudSaveManager] Cannot equip unowned skin: {}", id);
        return;
    }
    _currentGameData.equippedSkinId = id;
    Log::Info("[CloudSaveManager] Equipped skin: {}", id);
}
