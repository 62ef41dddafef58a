/*
 * One base class does all the reading, subscribing and formatting, while each final class supplies
 * just its label and, through its constructor, the balance to follow.
 */
#pragma once

#include <cstdint>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class CloudSaveManager;
class Label;

namespace General {

/// Follows one balance of the save manager on a label, in thousands grouping.
class BalanceCounter : public Component {
protected:
    // Pointers to members, not values: they name a getter and an event, and are applied to
    // whichever save manager exists at the time of use.
    struct Balance {
        std::int64_t (CloudSaveManager::*current)() const;
        Event<std::int64_t> CloudSaveManager::*changed;
        /// Also refreshes when a saved game has been loaded.
        bool followsLoads;
    };
    explicit BalanceCounter(Balance balance) : balance_(balance) {}

    // Returns the field itself, so an assignment made after construction is seen; an empty one is
    // skipped.
    virtual Ref<Label>& Target() = 0;
    void OnFirstFrame() override;

private:
    void Refresh();
    void Show(std::int64_t balance);

    Balance balance_;
};

class MoneyCounter final : public BalanceCounter {
public:
    Ref<Label> moneyText;
    MoneyCounter();

private:
    Ref<Label>& Target() override { return moneyText; }
};

class DiamondsCounter final : public BalanceCounter {
public:
    Ref<Label> diamondText;
    DiamondsCounter();

private:
    Ref<Label>& Target() override { return diamondText; }
};

class UpgradeTokenCounter final : public BalanceCounter {
public:
    Ref<Label> upgradeTokenText;
    UpgradeTokenCounter();

private:
    Ref<Label>& Target() override { return upgradeTokenText; }
};

}  // namespace General
