#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Device.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "support/LogExpectations.h"

/// An owner whose life a test can end while it still exists.
struct TweenOwner : Tracked {
    void End() { EndLife(); }
};

/// A running device with its tween runner, stepped by hand; fails the test on an unexpected error or warning.
class TweenTest : public ::testing::Test {
protected:
    void TearDown() override { log->Verify(); }

    /// A tween of `value` through a plain getter and setter, owned by `by` or else by the fixture's owner.
    template <class T>
    TweenHandle Move(T& value, T end, float duration, const Tracked* by = nullptr) {
        return Tween::To(
            by ? by : &owner, [&value] { return value; }, [&value](T v) { value = v; }, end, duration);
    }

    /// `count` frames of `delta` seconds, scaled and real alike.
    void Step(float delta, int count = 1) {
        for (int i = 0; i < count; ++i) runner.Step(delta, delta);
    }

    std::shared_ptr<LogExpectations> log = std::make_shared<LogExpectations>();
    Device device{std::make_shared<FakeClock>(), log, 1};
    Device::Scope scope{device};
    TweenRunner& runner = device.Extension<TweenRunner>();
    TweenOwner owner;
};
