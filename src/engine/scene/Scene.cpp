/*
 * Keeps a scene's root objects and reads templates. roots_ owns the objects, while rootList_ holds
 * plain pointers to them in the same order for Roots() to hand out, so Adopt and Release must
 * change both together.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/Application.h"

SceneObject& Scene::AddObject(std::string name) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*app_, *this, std::move(name)));
    SceneObject& added = *object;
    Adopt(std::move(object));
    return added;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->parent_ = nullptr;
    rootList_.push_back(object.get());
    roots_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    // An object that is not a root here leaves both lists as they were.
    if (it == roots_.end()) return nullptr;
    auto released = std::move(*it);
    roots_.erase(it);
    std::erase(rootList_, &object);
    return released;
}

const std::string& Template::Name() const {
    // Static, so that the reference returned for an empty template stays valid.
    static const std::string none;
    return data_ ? data_->name : none;
}

void Template::Build(SceneObject& root) const {
    if (data_ && data_->build) data_->build(root);
}
