#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetworkedComponent.h"
#include "engine/net/RemoteCall.h"

/// What an animator offers for keeping it in step: its parameters by name. The synchroniser uses the one
/// on its own object, or else the engine's animator there, seen through its controller's parameters.
class AnimatorParameters {
public:
    enum class Kind : std::uint8_t { Bool, Int, Float, Trigger };
    struct Parameter {
        std::string name;
        Kind kind;
    };

    virtual ~AnimatorParameters() = default;
    virtual const std::vector<Parameter>& Parameters() const = 0;
    virtual bool GetBool(const std::string& name) const = 0;
    virtual void SetBool(const std::string& name, bool value) = 0;
    virtual std::int32_t GetInteger(const std::string& name) const = 0;
    virtual void SetInteger(const std::string& name, std::int32_t value) = 0;
    virtual float GetFloat(const std::string& name) const = 0;
    virtual void SetFloat(const std::string& name, float value) = 0;
    virtual void SetTrigger(const std::string& name) = 0;
};

/// Keeps the animator parameters of an object's copies in step: the authority's bool, integer and float
/// parameters are sent when they change, and triggers set through `SetTrigger` fire on every copy. A copy
/// made later starts from the parameters as the host has them. The host is the authority unless a subclass
/// says otherwise; then the owner is.
class AnimatorSync : public NetworkedComponent {
public:
    AnimatorSync();
    ~AnimatorSync() override;

    /// Sets the trigger here and, from the authority, on every other copy.
    void SetTrigger(const std::string& name);
    bool IsAuthority() const;

protected:
    /// Whether the host, rather than the object's owner, drives the parameters.
    virtual bool IsServerAuthoritative() const { return true; }
    void OnSpawned() override;
    void OnLateFrame() override;

private:
    /// The parameters as they stand, carried by the spawn message and never changed on their own.
    class State : public ReplicatedBase {
    public:
        explicit State(AnimatorSync* sync) : ReplicatedBase(sync, WrittenBy::Host), sync_(sync) {}
        void WriteAll(::Writer& out) const override { sync_->WriteParameters(out, false); }
        bool ReadAll(Reader& in) override;
        bool ReadChange(Reader&, const std::function<void()>&) override { return false; }
        std::string received;

    private:
        AnimatorSync* sync_;
    };
    struct Entry {
        std::size_t index;
        std::int32_t whole;
        float real;
    };

    AnimatorParameters* Animator() const;
    /// A count and the parameters, all of them or those changed since they were last sent; returns the count.
    std::uint64_t WriteParameters(::Writer& out, bool changedOnly);
    /// The entries of an update that fits this animator, or false.
    bool Parse(const std::string& update, std::vector<Entry>& entries) const;
    void Publish(const std::string& update);
    void ParametersToHost(std::string update);
    void ParametersToAll(std::string update, Packed<std::uint64_t> sender);
    void TriggerToHost(std::string name);
    void TriggerToAll(std::string name, Packed<std::uint64_t> sender);
    bool Apply(const std::string& update);

    State state_{this};
    CallToHost<std::string> parametersToHost_{this, "AnimatorParametersServerRpc", &AnimatorSync::ParametersToHost,
                                              Sender::Owner};
    CallToAll<std::string, Packed<std::uint64_t>> parametersToAll_{this, "AnimatorParametersClientRpc",
                                                                   &AnimatorSync::ParametersToAll};
    CallToHost<std::string> triggerToHost_{this, "AnimatorTriggerServerRpc", &AnimatorSync::TriggerToHost,
                                           Sender::Owner};
    CallToAll<std::string, Packed<std::uint64_t>> triggerToAll_{this, "AnimatorTriggerClientRpc",
                                                                &AnimatorSync::TriggerToAll};

    struct Sent {
        bool known = false;
        std::int32_t whole = 0;
        float real = 0;
    };
    std::vector<Sent> sent_;
    mutable std::unique_ptr<AnimatorParameters> adapter_;
    /// The component that the parameters were last found on, and them.
    mutable Ref<Component> found_;
    mutable AnimatorParameters* parameters_ = nullptr;
    double lastSent_ = -1;
};
