/*
 * Runs an application on a fake clock, one step per requested frame. Clock and log are shared with
 * the application, so a test can use both from outside.
 */
#include "support/TestApp.h"

namespace {
ApplicationSetup SetupFor(std::shared_ptr<FakeClock> clock, std::shared_ptr<LogExpectations> log,
                          std::vector<SceneDefinition> scenes, std::uint64_t seed) {
    ApplicationSetup setup;
    setup.clock = std::move(clock);
    setup.log = std::move(log);
    setup.scenes = std::move(scenes);
    setup.seed = seed;
    return setup;
}
}  // namespace

TestApp::TestApp(std::vector<SceneDefinition> scenes, std::uint64_t seed)
    : clock_(std::make_shared<FakeClock>()),
      log_(std::make_shared<LogExpectations>()),
      app_(std::make_unique<Application>(SetupFor(clock_, log_, std::move(scenes), seed))),
      scope_(std::make_unique<Device::Scope>(*app_)) {}

TestApp::~TestApp() {
    // The scope refers to the application and must end first. The log is checked last, so lines
    // written during teardown count too.
    scope_.reset();
    app_.reset();
    log_->Verify();
}

void TestApp::Frame(double seconds) {
    clock_->Advance(seconds);
    app_->Step();
}

void TestApp::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) Frame(seconds);
}

void TestApp::RunFor(double seconds, double frame) {
    // Adding 0.5 rounds to the nearest frame, so a quotient of 11.999 still gives 12.
    const int frames = static_cast<int>(seconds / frame + 0.5);
    Frames(frames, frame);
}
