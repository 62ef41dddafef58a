/*
 * Keeps a tree of objects whose world poses are worked out only when asked for. Setters write
 * local values and mark the subtree stale; a later read rebuilds the world matrix, ancestors
 * first, and caches it. Steps that can make an object active or inactive compare its state in the
 * hierarchy and hand it to the Application. A parent owns its children through `children_`, while
 * `childList_` holds the same objects as plain pointers in the same order, so both must change
 * together; an object without a parent is owned by its scene.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <stdexcept>
#include <utility>

#include "engine/scene/Application.h"

// An object made while `building_` is nonzero starts unbuilt, and the `built_` checks in
// SetActive, SetParent and Attach then hold its creation steps back.
SceneObject::SceneObject(Application& app, Scene& scene, std::string name)
    : app_(&app), scene_(&scene), name_(std::move(name)), built_(app.building_ == 0) {}

SceneObject::~SceneObject() {
    // Components go before children, as they went in; each ends its life in its destructor.
    components_.clear();
    children_.clear();
}

void SceneObject::SetLayer(int layer) {
    layer_ = layer;
    // The pointer is cleared before the call, so a watcher that registers again from inside Moved
    // is not wiped out afterwards.
    if (placeWatcher_) std::exchange(placeWatcher_, nullptr)->Moved(*this);
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    if (!active) {
        // Must be read before the flag falls, as the answer is false from then on. An object under
        // an inactive parent was inactive already and needs no deactivation.
        const bool was = ActiveInHierarchy();
        activeSelf_ = false;
        if (was) app_->Deactivate(*this);
        return;
    }
    activeSelf_ = true;
    if (built_ && !destroying_ && ActiveInHierarchy()) app_->CreateAndEnable({this});
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A cycle would make every walk up the parents endless. The check comes before any change, so
    // a throw leaves the tree as it was.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("an object cannot become its own descendant");

    // Pose and activity depend on the old ancestors, so they are read before the links change.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const bool wasActive = ActiveInHierarchy();

    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        // Ownership is held here between the two parents; the slot erased next is already empty,
        // so nothing is destroyed.
        self = std::move(*it);
        siblings.erase(it);
        std::erase(parent_->childList_, this);
    } else {
        self = scene_->Release(*this);
    }

    if (parent) {
        parent_ = parent;
        parent->childList_.push_back(this);
        parent->children_.push_back(std::move(self));
        // Each object stores its own scene pointer, so a move to another scene has to reach the
        // whole subtree.
        if (parent->scene_ != scene_) {
            Scene* scene = parent->scene_;
            std::vector<SceneObject*> stack{this};
            while (!stack.empty()) {
                SceneObject* o = stack.back();
                stack.pop_back();
                o->scene_ = scene;
                for (SceneObject* c : o->childList_) stack.push_back(c);
            }
        }
    } else {
        scene_->Adopt(std::move(self));
    }

    // Only position and rotation are restored, now converted through the new parent. The local
    // scale stays: a root of scale 1 put under a parent of scale 2 doubles its world size.
    if (keepWorldPose) {
        SetPosition(position);
        SetRotation(rotation);
    } else {
        // The local values are unchanged, but they now combine with another parent, so the cached
        // world pose is stale.
        MarkPoseChanged();
    }

    const bool isActive = ActiveInHierarchy();
    if (wasActive && !isActive) app_->Deactivate(*this);
    if (!wasActive && isActive && built_ && !destroying_) app_->CreateAndEnable({this});
}

// Goes down one level of direct children per name: for "a/b" it looks for "a", then for "b" among
// the children of that one. It takes the first sibling that matches and does not go back to try
// another. An empty path gives this object itself.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* c : at->childList_)
            if (c->name_ == name) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::FindInSubtree(std::string_view name) {
    if (name_ == name) return this;
    for (SceneObject* c : childList_)
        if (SceneObject* found = c->FindInSubtree(name)) return found;
    return nullptr;
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

Scene& SceneObject::GetScene() const { return *scene_; }

SceneObject& SceneObject::AddChild(std::string name) {
    // The constructor is private, so std::make_unique could not call it. A new object starts with
    // a stale pose, so it needs no mark here.
    auto child = std::unique_ptr<SceneObject>(new SceneObject(*app_, *scene_, std::move(name)));
    SceneObject& added = *child;
    child->parent_ = this;
    childList_.push_back(child.get());
    children_.push_back(std::move(child));
    return added;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // The back pointer and the ownership are in place before creation runs, as a component finds
    // its siblings through `object_`.
    added.object_ = this;
    components_.push_back(std::move(component));
    if (built_ && !destroying_ && ActiveInHierarchy()) app_->CreateAndEnable({this});
}

// Transform.

void SceneObject::MarkPoseChanged() {
    // Called for every move of every object: it walks the tree in place, with no list of its own. A pose
    // still to be worked out has not been read since it last changed, and neither has any pose below it:
    // none of them needs a new mark.
    if (worldDirty_) return;
    // Set before the watcher is told, so that reading this pose inside Moved gives the new one.
    worldDirty_ = true;
    ++poseVersion_;
    // A watcher waiting for a layer change alone stays registered through any number of moves.
    if (placeWatcher_ && watchesPose_) std::exchange(placeWatcher_, nullptr)->Moved(*this);
    for (SceneObject* c : childList_) c->MarkPoseChanged();
}

void SceneObject::UpdateWorld() const {
    if (!worldDirty_) return;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands on (7, 0, 0).
    Matrix4 local =
        glm::translate(Matrix4(1), localPosition_) * glm::toMat4(localRotation_) * glm::scale(Matrix4(1), localScale_);
    // This line must come first: LocalToWorld also refreshes the parent's rotation and scale,
    // which the next two lines read straight from its fields.
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldRotation_ = parent_ ? parent_->worldRotation_ * localRotation_ : localRotation_;
    lossyScale_ = parent_ ? parent_->lossyScale_ * localScale_ : localScale_;
    worldDirty_ = false;
}

const Matrix4& SceneObject::LocalToWorld() const {
    UpdateWorld();
    return world_;
}

// The version rises only when a clean pose turns stale. Read without the update, a version of 3 on
// a stale pose would still be 3 after another move, and the reader would miss it.
std::uint64_t SceneObject::PoseVersion() const {
    UpdateWorld();  // a later move marks the pose anew
    return poseVersion_;
}

void SceneObject::SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    MarkPoseChanged();
}

void SceneObject::SetLocalRotation(Quaternion rotation) {
    // A quaternion that is not of unit length would distort the matrix built from it.
    localRotation_ = glm::normalize(rotation);
    MarkPoseChanged();
}

void SceneObject::SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    MarkPoseChanged();
}

void SceneObject::SetLocalPose(Vector3 position, Quaternion rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkPoseChanged();
}

Vector3 SceneObject::Position() const {
    if (!parent_) return localPosition_;
    return Vector3(LocalToWorld()[3]);
}

void SceneObject::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion SceneObject::Rotation() const {
    if (!parent_) return localRotation_;
    UpdateWorld();
    return worldRotation_;
}

void SceneObject::SetRotation(Quaternion rotation) {
    // World rotation is the parent's times the local one, so the parent's is undone from the left:
    // 90 degrees wanted under a parent turned by 30 about the same axis gives 60.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

void SceneObject::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
    MarkPoseChanged();
}

Vector3 SceneObject::LossyScale() const {
    if (!parent_) return localScale_;
    UpdateWorld();
    return lossyScale_;
}

Vector3 SceneObject::EulerAngles() const { return Math::EulerAngles(Rotation()); }

Vector3 SceneObject::Forward() const { return Rotation() * Math::Forward; }
Vector3 SceneObject::Right() const { return Rotation() * Math::Right; }
Vector3 SceneObject::Up() const { return Rotation() * Math::Up; }

void SceneObject::LookAt(Vector3 target, Vector3 up) {
    const Vector3 direction = target - Position();
    // Too short a vector has no usable direction, so the rotation stays as it is.
    if (Math::Length(direction) <= Math::NormalizeLimit) return;
    SetRotation(Math::LookRotation(direction, up));
}

Vector3 SceneObject::TransformPoint(Vector3 local) const { return Vector3(LocalToWorld() * Vector4(local, 1)); }

Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
    // The world matrix is affine: its inverse is that of its 3×3 part, after the translation.
    const Matrix4& m = LocalToWorld();
    // Undoes the example in UpdateWorld: (7, 0, 0) less (5, 0, 0) is (2, 0, 0), and halving gives
    // (1, 0, 0).
    return glm::inverse(glm::mat3(m)) * (world - Vector3(m[3]));
}

Vector3 SceneObject::TransformDirection(Vector3 local) const { return Rotation() * local; }
