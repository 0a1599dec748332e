#pragma once
// A small scene kit for the physics tests: an engine with a world, boxes and bodies, and a
// component that writes every contact event it receives into a shared journal; and a vector
// comparison.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "platform/physics/rigidbody.h"

namespace rb::test {

inline void expectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

using Journal = std::vector<std::string>;

// Lines read "<receiver> enter|exit|hit <other collider's object>".
class ContactLog : public Component {
public:
    ContactLog(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}
    void onTriggerEnter(Collider& other) override { journal_->push_back(label_ + " enter " + other.name()); }
    void onTriggerExit(Collider& other) override { journal_->push_back(label_ + " exit " + other.name()); }
    void onCollisionEnter(const Collision& c) override {
        journal_->push_back(label_ + " hit " + c.collider->name());
        last = c;
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
        last.contacts = lastContacts;
    }
    Collision last;
    std::vector<ContactPoint> lastContacts;

private:
    Journal* journal_;
    std::string label_;
};

struct PhysicsScene {
    Platform platform{PlatformOptions{.physics = std::function<void(PhysicsWorld&)>{}}};
    Engine& engine = platform.engine();
    PhysicsWorld& world = *platform.physics();
    Journal journal;


    GameObject& object(const std::string& name, glm::vec3 pos, Transform* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        if (parent)
            o.transform().setLocalPosition(pos);
        else
            o.transform().setPosition(pos);
        return o;
    }
    // An object with a box collider (and a contact log under its own name).
    GameObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.f),
                    bool trigger = false, Transform* parent = nullptr) {
        GameObject& o = object(name, pos, parent);
        o.addComponent<BoxCollider>(size).setIsTrigger(trigger);
        o.addComponent<ContactLog>(journal, name);
        return o;
    }
    // A dynamic unit box, without gravity unless asked.
    Rigidbody& body(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.f), bool gravity = false) {
        GameObject& o = box(name, pos, size);
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setUseGravity(gravity);
        return rb;
    }
    void run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) engine.runFrame(1.f / 60.f);
    }
    // Exactly n fixed steps.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Time::fixedDeltaTime());
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : journal) n += l == line;
        return n;
    }
};

}  // namespace rb::test
