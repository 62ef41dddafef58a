#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

/// A loaded scene: its name, its place in the build list and its root objects.
class Scene {
public:
    Scene(Application& app, std::string name, int buildIndex)
        : app_(&app), name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    /// The scene's index in the build list; -1 for the scene of kept objects.
    int BuildIndex() const { return buildIndex_; }
    const std::vector<SceneObject*>& Roots() const { return rootList_; }

    /// Makes a root object. While the scene is being built it takes part in the creation of the tree;
    /// afterwards it is live at once.
    SceneObject& AddObject(std::string name);

private:
    friend class SceneObject;
    friend class Application;

    void Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject& object);

    Application* app_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<SceneObject*> rootList_;
};

/// How a load treats the scenes already loaded.
enum class LoadSceneMode { Single, Additive };

/// An entry of the build list: a scene's name and the function that builds its objects.
struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
};

/// What an editor would call a prefab: a named function that builds an object tree and sets its fields.
class Template {
public:
    Template() = default;
    Template(std::string name, std::function<void(SceneObject&)> build)
        : data_(std::make_shared<Data>(Data{std::move(name), std::move(build)})) {}

    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(const Template& other) const { return data_ == other.data_; }
    const std::string& Name() const;
    /// Fills `root` with the template's tree; the engine runs the creation steps afterwards.
    void Build(SceneObject& root) const;

private:
    struct Data {
        std::string name;
        std::function<void(SceneObject&)> build;
    };
    std::shared_ptr<const Data> data_;
};
