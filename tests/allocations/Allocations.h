#pragma once

/// Counts the heap allocations made through operator new while it lives, to hold code to a promise of
/// allocating nothing. A test program that uses it replaces the global operator new with a counting one.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    /// Allocations made since it was made.
    int Made() const;

private:
    int start_;
};

/// Runs a component's own frame step, and nothing else of the frame, so that a count can surround it alone.
template <class C>
void RunFrameStep(C& component) {
    struct Access : C {
        static auto Step() { return &Access::OnFrame; }
    };
    (component.*Access::Step())();
}
