#pragma once
#include <memory>
#include <string>
#include <vector>

namespace rb {

class Engine;
class GameObject;
class Transform;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }

    // A new object, active, under `parent` when given (it then joins the parent's scene).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> rootObjects() const;

private:
    friend class Engine;
    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
};

}  // namespace rb
