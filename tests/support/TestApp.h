#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Application.h"
#include "support/LogExpectations.h"

/// One device for a test: an application on a fake clock whose log fails the test on any error or
/// warning it was not told to expect. It is the running device while it lives.
class TestApp {
public:
    explicit TestApp(std::vector<SceneDefinition> scenes = {}, std::uint64_t seed = 1);
    ~TestApp();

    Application& app() { return *app_; }
    FakeClock& clock() { return *clock_; }
    LogExpectations& log() { return *log_; }
    Application* operator->() { return app_.get(); }

    /// Advances the clock and runs one frame.
    void Frame(double seconds = 1.0 / 60);
    void Frames(int count, double seconds = 1.0 / 60);
    /// Runs frames of `frame` seconds until `seconds` have passed.
    void RunFor(double seconds, double frame = 1.0 / 60);

    /// Runs `body` with this application as the running device, for tests that hold several; returns
    /// what `body` returns.
    template <class F>
    decltype(auto) In(F&& body) {
        Device::Scope scope(*app_);
        return body();
    }

private:
    std::shared_ptr<FakeClock> clock_;
    std::shared_ptr<LogExpectations> log_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<Device::Scope> scope_;
};
