/*
 * Carries animator parameters from the machine with authority to the object's other copies. At a
 * limited rate the authority compares its values with those last sent, packs the differences into
 * a string and publishes it: the host calls every copy, an owner elsewhere goes through the host,
 * which applies and relays. Triggers travel by name in calls of their own, and a full set of
 * values goes with the spawn state, held until OnSpawned. Entries name a parameter by its list
 * position, so both ends need the same parameters in the same order.
 */
#include "engine/net/AnimatorSync.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/SceneObject.h"

namespace {
// A float that has moved less than this since it was last sent counts as unchanged.
constexpr float FloatTolerance = 0.001f;
// Binds both ends: WriteParameters leaves out parameters past this position, and Parse refuses a
// larger count before reading any entry.
constexpr std::size_t MaxParameters = 256;
}  // namespace

namespace {

/// The engine's animator seen through the parameters of its controller.
class EngineAnimatorParameters : public AnimatorParameters {
public:
    explicit EngineAnimatorParameters(::Animator& animator) : animator_(&animator) {}
    const ::Animator* Target() const { return animator_; }

    // The list is the adapter's own and is refilled in place, so a reference held across a change
    // of controller shows the new contents after the next call. Without a controller it is empty.
    const std::vector<Parameter>& Parameters() const override {
        // Listed again only when the animator plays another controller.
        const AnimatorController* controller = animator_->Controller().get();
        if (controller == listed_ && controller) return all_;
        listed_ = controller;
        all_.clear();
        if (!controller) return all_;
        for (const auto& p : controller->Parameters()) {
            switch (p.type) {
                case AnimatorController::ParameterType::Bool: all_.push_back({p.name, Kind::Bool}); break;
                case AnimatorController::ParameterType::Int: all_.push_back({p.name, Kind::Int}); break;
                case AnimatorController::ParameterType::Float: all_.push_back({p.name, Kind::Float}); break;
                case AnimatorController::ParameterType::Trigger: all_.push_back({p.name, Kind::Trigger}); break;
            }
        }
        return all_;
    }
    bool GetBool(const std::string& name) const override { return animator_->GetBool(name); }
    void SetBool(const std::string& name, bool value) override { animator_->SetBool(name, value); }
    std::int32_t GetInteger(const std::string& name) const override { return animator_->GetInt(name); }
    void SetInteger(const std::string& name, std::int32_t value) override { animator_->SetInt(name, value); }
    float GetFloat(const std::string& name) const override { return animator_->GetFloat(name); }
    void SetFloat(const std::string& name, float value) override { animator_->SetFloat(name, value); }
    void SetTrigger(const std::string& name) override { animator_->SetTrigger(name); }

private:
    ::Animator* animator_;
    mutable const AnimatorController* listed_ = nullptr;
    mutable std::vector<Parameter> all_;
};

}  // namespace

AnimatorSync::AnimatorSync() = default;
AnimatorSync::~AnimatorSync() = default;

// Prefers a component that implements AnimatorParameters itself and falls back to the engine's
// animator behind an adapter. A hit is kept in found_ and parameters_ and returned without another
// search; a miss leaves found_ unset, so an animator added later is still picked up.
AnimatorParameters* AnimatorSync::Animator() const {
    if (found_) return parameters_;
    parameters_ = nullptr;
    for (const auto& c : Object().Components())
        if (auto* own = dynamic_cast<AnimatorParameters*>(c.get())) {
            found_ = c.get();
            return parameters_ = own;
        }
    ::Animator* engine = Object().GetComponent<::Animator>();
    if (!engine) return nullptr;
    found_ = engine;
    auto* adapter = static_cast<EngineAnimatorParameters*>(adapter_.get());
    // An adapter's target is fixed when it is built, so one made for another animator has to be
    // replaced.
    if (!adapter || adapter->Target() != engine) {
        adapter_ = std::make_unique<EngineAnimatorParameters>(*engine);
        adapter = static_cast<EngineAnimatorParameters*>(adapter_.get());
    }
    return parameters_ = adapter;
}

bool AnimatorSync::IsAuthority() const { return IsServerAuthoritative() ? IsServer() : IsOwner(); }

// With sent_ empty each parameter counts as changed, and -1 lets the first update go without
// waiting for the interval. An authority discards the spawn state so that its own values stand.
void AnimatorSync::OnSpawned() {
    sent_.clear();
    lastSent_ = -1;
    if (!IsAuthority() && !state_.received.empty()) Apply(state_.received);
    state_.received.clear();
}

// Parses only to reject a bad spawn state: the entries are thrown away and the raw bytes wait in
// received for OnSpawned.
bool AnimatorSync::State::ReadAll(Reader& in) {
    std::span<const std::uint8_t> bytes;
    in.Take(in.Remaining(), bytes);
    std::string update(bytes.begin(), bytes.end());
    std::vector<Entry> entries;
    if (!sync_->Parse(update, entries)) return false;
    received = std::move(update);
    return true;
}

// Skipped parameters still use up a position. With Speed (float), Jump (trigger) and Grounded
// (bool), where only Grounded has turned true, the output is count 1, index 2, value 1. A full
// write leaves sent_ alone, so writing a spawn message does not disturb the tracking of changes.
std::uint64_t AnimatorSync::WriteParameters(::Writer& out, bool changedOnly) {
    AnimatorParameters* animator = Animator();
    static const std::vector<AnimatorParameters::Parameter> none;
    const auto& parameters = animator ? animator->Parameters() : none;
    const std::size_t count = std::min(parameters.size(), MaxParameters);
    if (changedOnly) sent_.resize(count);
    // Collected apart because the count goes in front and is known only after the loop.
    Writer entries;
    std::uint64_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& p = parameters[i];
        Sent now;
        switch (p.kind) {
            case AnimatorParameters::Kind::Bool:
            case AnimatorParameters::Kind::Int:
                now = {
                    true,
                    p.kind == AnimatorParameters::Kind::Bool ? animator->GetBool(p.name) : animator->GetInteger(p.name),
                    0};
                if (changedOnly && sent_[i].known && sent_[i].whole == now.whole) continue;
                break;
            case AnimatorParameters::Kind::Float:
                now = {true, 0, animator->GetFloat(p.name)};
                // NaN and infinity are not sent. The comparison is with the last value sent, not
                // the last one seen, so slow drift gets through: after 0.5 was sent, 0.5004 and
                // 0.5008 are held back and 0.5012 goes out.
                if (!std::isfinite(now.real) ||
                    (changedOnly && sent_[i].known && std::fabs(sent_[i].real - now.real) < FloatTolerance))
                    continue;
                break;
            case AnimatorParameters::Kind::Trigger: continue;
        }
        if (changedOnly) sent_[i] = now;
        entries.Packed(i);
        if (p.kind == AnimatorParameters::Kind::Float)
            entries.F32(now.real);
        else
            entries.I32(now.whole);
        ++written;
    }
    out.Packed(written);
    out.Bytes(entries.Data());
    return written;
}

void AnimatorSync::OnLateFrame() {
    if (!IsSpawned() || !IsAuthority()) return;
    const double now = Time::RealTimeSinceStart();
    // The 1e-6 keeps a frame that falls a rounding error short of the interval from being put off.
    // lastSent_ moves only when something was written, so a change after a quiet spell goes out at
    // once.
    if (lastSent_ >= 0 && now - lastSent_ < 1.0 / NetworkController::UnreliableRate - 1e-6) return;
    if (!Animator()) return;
    Writer update;
    if (WriteParameters(update, true) == 0) return;
    lastSent_ = now;
    Publish(std::string(update.Data().begin(), update.Data().end()));
}

void AnimatorSync::Publish(const std::string& update) {
    if (IsServer())
        parametersToAll_(update, Packed<std::uint64_t>(OwnerId()));
    else
        parametersToHost_(update);
}

// Set here first; the id of the machine that set it travels with the call, and TriggerToAll skips
// that copy. Without authority, or before the spawn, the trigger stays local.
void AnimatorSync::SetTrigger(const std::string& name) {
    if (AnimatorParameters* animator = Animator()) animator->SetTrigger(name);
    if (!IsSpawned() || !IsAuthority()) return;
    if (IsServer())
        triggerToAll_(name, Packed<std::uint64_t>(NetworkController::Instance()->LocalClientId()));
    else
        triggerToHost_(name);
}

// Fails on a count over the cap, an index outside the list, an entry for a trigger, missing bytes
// or bytes left over. With no animator there is nothing to check against, so it succeeds with no
// entries. After a failure, entries may hold what was read before it.
bool AnimatorSync::Parse(const std::string& update, std::vector<Entry>& entries) const {
    AnimatorParameters* animator = Animator();
    if (!animator) return true;
    const auto& parameters = animator->Parameters();
    Reader in(std::span(reinterpret_cast<const std::uint8_t*>(update.data()), update.size()));
    std::uint64_t count = 0;
    if (!in.Packed(count) || count > MaxParameters) return false;
    for (std::uint64_t n = 0; n < count; ++n) {
        std::uint64_t index = 0;
        if (!in.Packed(index) || index >= parameters.size()) return false;
        Entry e{static_cast<std::size_t>(index), 0, 0};
        const auto kind = parameters[e.index].kind;
        if (kind == AnimatorParameters::Kind::Trigger) return false;
        if (kind == AnimatorParameters::Kind::Float ? !in.F32(e.real) : !in.I32(e.whole)) return false;
        entries.push_back(e);
    }
    return in.AtEnd();
}

// The whole update is parsed before any value is set, so a malformed one changes nothing.
bool AnimatorSync::Apply(const std::string& update) {
    std::vector<Entry> entries;
    if (!Parse(update, entries)) return false;
    AnimatorParameters* animator = Animator();
    if (!animator) return true;
    const auto& parameters = animator->Parameters();
    for (const Entry& e : entries) {
        const auto& p = parameters[e.index];
        if (p.kind == AnimatorParameters::Kind::Bool)
            animator->SetBool(p.name, e.whole != 0);
        else if (p.kind == AnimatorParameters::Kind::Int)
            animator->SetInteger(p.name, e.whole);
        else
            animator->SetFloat(p.name, e.real);
    }
    return true;
}

// Applied here before it is relayed, so an update that does not fit the host's animator goes no
// further. When the host is the authority, values from an owner are ignored.
void AnimatorSync::ParametersToHost(std::string update) {
    if (IsServerAuthoritative()) return;
    if (!Apply(update)) {
        Log::Warning("[AnimatorSync] Dropped a malformed parameter update for {}", Object().Name());
        return;
    }
    parametersToAll_(update, Packed<std::uint64_t>(CallSender()));
}

void AnimatorSync::ParametersToAll(std::string update, Packed<std::uint64_t> sender) {
    auto net = NetworkController::Instance();
    if (!net || IsAuthority() || (IsServer() && sender.value != net->LocalClientId() && !IsServerAuthoritative()))
        return;  // the authority has them already; the host applied an owner's update when it arrived
    if (!Apply(update)) Log::Warning("[AnimatorSync] Dropped a malformed parameter update for {}", Object().Name());
}

// Unlike ParametersToHost, this sets nothing itself and leaves that to TriggerToAll, which tells
// the originating copy by the sender's id.
void AnimatorSync::TriggerToHost(std::string name) {
    if (IsServerAuthoritative()) return;
    triggerToAll_(name, Packed<std::uint64_t>(CallSender()));
}

void AnimatorSync::TriggerToAll(std::string name, Packed<std::uint64_t> sender) {
    auto net = NetworkController::Instance();
    if (!net || sender.value == net->LocalClientId()) return;  // set already where it was set
    AnimatorParameters* animator = Animator();
    if (!animator) return;
    // The name must belong to a trigger on this animator; a bool of the same name does not count.
    for (const auto& p : animator->Parameters())
        if (p.name == name && p.kind == AnimatorParameters::Kind::Trigger) {
            animator->SetTrigger(name);
            return;
        }
    Log::Warning("[AnimatorSync] Dropped an unknown trigger '{}' for {}", name, Object().Name());
}
