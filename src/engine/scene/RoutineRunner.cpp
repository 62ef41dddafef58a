/*
 * Drives coroutines that wait on frames, time, a test or another routine. Start lists a routine
 * and runs it to its first wait, which Run turns into a wake condition. ResumeFrame stores the
 * frame's times, from which later waits are measured, and resumes what is due; ResumeEndOfFrame
 * handles the end-of-frame waits. Finish destroys an ended coroutine and resumes the parent that
 * awaited it, and Sweep drops finished entries from the list.
 */
#include "engine/scene/RoutineRunner.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

struct RoutineHandle::State {
    Routine::Handle handle;
    const Component* owner = nullptr;
    std::shared_ptr<LifeAnchor> ownerLife;
    // Weak because the parent owns its child through the pointer below; two shared pointers would
    // keep each other alive.
    std::weak_ptr<State> parent;
    std::shared_ptr<State> child;
    RoutineWait::Kind kind = RoutineWait::Kind::None;
    double wakeAt = 0;
    long long waitFrame = 0;
    std::function<bool()> until;
    bool running = false;
    bool done = false;
    bool stopped = false;
    bool parentTold = false;
};

bool RoutineHandle::IsRunning() const { return state_ && !state_->done && !state_->stopped; }

RoutineRunner::~RoutineRunner() {
    for (auto& state : routines_)
        if (state->handle) state->handle.destroy();
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    auto state = std::make_shared<RoutineHandle::State>();
    state->handle = routine.Release();
    state->owner = &owner;
    state->ownerLife = owner.Anchor();
    if (!state->handle) {
        state->done = true;
        return RoutineHandle(state);
    }
    // Listed before its first run, so that a StopAll from inside that run finds it.
    routines_.push_back(state);
    Run(state);
    return RoutineHandle(state);
}

void RoutineRunner::Run(const StatePtr& state) {
    if (state->done) return;
    if (state->stopped || !state->ownerLife->target) {
        Finish(state);
        return;
    }
    ++depth_;
    state->running = true;
    state->handle.resume();
    state->running = false;
    --depth_;

    auto& promise = state->handle.promise();
    if (promise.failure) {
        try {
            std::rethrow_exception(promise.failure);
        } catch (const std::exception& e) {
            Log::Error("Exception in a routine of {}: {}", state->owner->Object().Name(), e.what());
        } catch (...) {
            Log::Error("Unknown exception in a routine of {}", state->owner->Object().Name());
        }
        state->stopped = true;
    }
    // Stop only marks a routine that is running, so one that stopped itself is finished here, once
    // it has suspended.
    if (state->stopped || state->handle.done()) {
        Finish(state);
        return;
    }

    RoutineWait wait = std::move(promise.wait);
    promise.wait = {};
    state->kind = wait.kind;
    state->waitFrame = frame_;
    switch (wait.kind) {
        // Measured from the time of the latest ResumeFrame: with time_ at 12 and a wait of 0.5,
        // wakeAt is 12.5.
        case RoutineWait::Kind::Seconds: state->wakeAt = time_ + wait.seconds; break;
        case RoutineWait::Kind::RealSeconds: state->wakeAt = realTime_ + wait.seconds; break;
        case RoutineWait::Kind::Until: state->until = std::move(wait.until); break;
        case RoutineWait::Kind::Child: {
            auto child = std::make_shared<RoutineHandle::State>();
            child->handle = wait.child.Release();
            child->owner = state->owner;
            child->ownerLife = state->ownerLife;
            child->parent = state;
            state->child = child;
            if (!child->handle) {
                state->child.reset();
                Run(state);
                return;
            }
            routines_.push_back(child);
            // If the child ends at once, Finish resumes the parent inside this call and the nested
            // Run files its next wait, so state must not be changed afterwards.
            Run(child);
            break;
        }
        default: break;
    }
}

void RoutineRunner::Finish(const StatePtr& state) {
    state->done = true;
    if (state->running) return;  // the frame is destroyed once it has suspended
    if (state->handle) {
        state->handle.destroy();
        state->handle = {};
    }
    if (state->child) {
        state->child->stopped = true;
        Finish(state->child);
        state->child.reset();
    }
    if (state->parentTold) return;
    state->parentTold = true;
    if (auto parent = state->parent.lock(); parent && !state->stopped && !parent->done) {
        parent->child.reset();
        Run(parent);
    }
}

void RoutineRunner::Stop(RoutineHandle& handle) {
    if (!handle.state_ || handle.state_->done) return;
    handle.state_->stopped = true;
    if (!handle.state_->running) Finish(handle.state_);
}

void RoutineRunner::StopAll(const Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        StatePtr state = routines_[i];
        if (state->owner != &owner || state->done) continue;
        state->stopped = true;
        if (!state->running) Finish(state);
    }
    Sweep();
}

bool RoutineRunner::Due(const RoutineHandle::State& state, double time, double realTime, long long frame) const {
    // A wait filed in frame 10 first comes up in frame 11, so even a wait of zero seconds lasts
    // until the next frame.
    if (frame <= state.waitFrame) return false;
    switch (state.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::Seconds: return time >= state.wakeAt;
        case RoutineWait::Kind::RealSeconds: return realTime >= state.wakeAt;
        case RoutineWait::Kind::Until: return state.until && state.until();
        default: return false;
    }
}

void RoutineRunner::ResumeFrame(double time, double realTime, long long frame) {
    time_ = time;
    realTime_ = realTime;
    frame_ = frame;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, since a resumed routine can start others and the growing list
        // would invalidate a reference.
        StatePtr state = routines_[i];
        if (state->done || state->running) continue;
        // Tested before Due, so that an Until test is not called once its owner has ended.
        if (!state->ownerLife->target) {
            state->stopped = true;
            Finish(state);
            continue;
        }
        bool due = false;
        try {
            due = Due(*state, time, realTime, frame);
        } catch (const std::exception& e) {
            Log::Error("Exception in the wait of a routine of {}: {}", state->owner->Object().Name(), e.what());
            state->stopped = true;
            Finish(state);
            continue;
        }
        if (due) Run(state);
    }
    Sweep();
}

void RoutineRunner::ResumeEndOfFrame(long long frame) {
    // The count is fixed before the loop: a routine started during this pass that waits on the end
    // of the frame lies beyond it and is not resumed again in the same pass.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        StatePtr state = routines_[i];
        if (state->done || state->running || state->kind != RoutineWait::Kind::EndOfFrame) continue;
        if (frame >= state->waitFrame) Run(state);
    }
    Sweep();
}

void RoutineRunner::Sweep() {
    // A routine that calls StopAll gets here while a resume loop may be indexing the list; erasing
    // then would shift entries under that loop.
    if (depth_ > 0) return;
    std::erase_if(routines_, [](const StatePtr& s) { return s->done; });
}

int RoutineRunner::Count() const {
    // A parent waiting on its child is counted as well as the child, so one started routine can
    // count as two.
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const StatePtr& s) { return !s->done && !s->stopped; }));
}
