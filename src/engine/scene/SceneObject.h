#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class Scene;
class Application;
class SceneObject;

/// Mirrors where some objects are, their world poses and layers (the physics world, for its colliders), and
/// hears when one of them moves.
class PlaceWatcher {
public:
    virtual ~PlaceWatcher() = default;
    /// `object`'s world pose or layer changed for the first time since this watcher asked to hear of it.
    virtual void Moved(SceneObject& object) = 0;
};

/// An object of a scene: a name, tag, layer and active switch, a place in the hierarchy with its
/// transform, and its components.
class SceneObject final : public Tracked {
public:
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    /// The name of the template this object's tree was made from, on the root of that tree; empty otherwise.
    const std::string& TemplateName() const { return templateName_; }

    /// Being destroyed at the end of this frame (or already ended).
    bool IsDestroying() const { return destroying_; }

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    const std::vector<SceneObject*>& Children() const { return childList_; }
    /// A descendant by a path of names separated by '/', or nullptr.
    SceneObject* Find(std::string_view path) const;
    /// The first object of that name in this subtree, depth first, this object included.
    SceneObject* FindInSubtree(std::string_view name);
    SceneObject& Root();
    Scene& GetScene() const;
    /// Makes an empty child; during building it takes part in the creation of the tree.
    SceneObject& AddChild(std::string name);

    // Transform.
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale);
    void SetLocalPose(Vector3 position, Quaternion rotation);

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const;

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    void LookAt(Vector3 target, Vector3 up = Math::Up);

    const Matrix4& LocalToWorld() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    /// Grows with changes of this object's world pose, for those that mirror it: it differs from a value read
    /// earlier once the pose has changed since.
    std::uint64_t PoseVersion() const;
    /// `watcher` hears of the next change of this object's world pose (that of a parent included) or layer,
    /// once; nullptr cancels. One watcher at a time.
    void WatchNextMove(PlaceWatcher* watcher) {
        placeWatcher_ = watcher;
        watchesPose_ = true;
    }
    /// The same for the next change of its layer alone, whatever moves it makes meanwhile.
    void WatchNextLayerChange(PlaceWatcher* watcher) {
        placeWatcher_ = watcher;
        watchesPose_ = false;
    }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroying_) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) found.push_back(t);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return includeInactive || ActiveInHierarchy() ? FirstInTree<T>(includeInactive) : nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        GetComponentsInChildren(found, includeInactive);
        return found;
    }
    /// The same, added to `found`: a caller that asks every frame keeps one list.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy()) AppendInTree(found, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Application;
    friend class Component;

    SceneObject(Application& app, Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    // The searches of this object's tree, once it is known to be active or inactive objects are asked for too:
    // below an active object, a child is active when its own flag is.
    template <class T>
    T* FirstInTree(bool includeInactive) const {
        if (T* found = GetComponent<T>()) return found;
        for (const SceneObject* child : childList_)
            if (includeInactive || child->activeSelf_)
                if (T* found = child->FirstInTree<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    void AppendInTree(std::vector<T*>& found, bool includeInactive) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) found.push_back(t);
        for (const SceneObject* child : childList_)
            if (includeInactive || child->activeSelf_) child->AppendInTree(found, includeInactive);
    }
    void MarkPoseChanged();
    void UpdateWorld() const;

    Application* app_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool built_ = false;  ///< its tree has been built and its creation steps may run
    bool destroying_ = false;

    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<SceneObject*> childList_;
    std::vector<std::unique_ptr<Component>> components_;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_{1};
    mutable Quaternion worldRotation_{1, 0, 0, 0};  ///< kept with `world_`
    mutable Vector3 lossyScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    std::uint64_t poseVersion_ = 0;
    PlaceWatcher* placeWatcher_ = nullptr;
    bool watchesPose_ = true;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return object_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}
