#pragma once
// Local position, rotation and scale with a parent; world values are derived and cached until
// something up the chain moves.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb {

class GameObject;
class Transform;

// Told when the world pose of a watched transform may have changed. The physics world watches
// the transforms its colliders and bodies sit on, so that a step looks only at what moved.
class TransformWatcher {
public:
    virtual void transformMoved(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    // Euler angles in degrees, applied z, then x, then y.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    // Both at once, as setPosition then setRotation would leave them, with one walk down.
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;  // +z
    glm::vec3 right() const;    // +x
    glm::vec3 up() const;       // +y
    void translate(const glm::vec3& delta, bool worldSpace = false);
    void rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);

    const glm::mat4& localToWorld() const;
    const glm::mat4& worldToLocal() const;  // the inverse, cached like the matrix
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;

    Transform* parent() const { return parent_; }
    Transform& root();
    // Keeps the world pose by default, as a level editor does when re-parenting.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& child(int i) const { return *children_.at(static_cast<std::size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Path of child names separated by '/', e.g. "Body/Wheels".
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    // Moves this to the end of its parent's children: in a UI, drawn over its siblings.
    void setAsLastSibling();

    // Bumped whenever the world pose of this transform may have changed.
    unsigned version() const;

    // One more (or one fewer) watcher of this transform, all of one world; `body` when it is a
    // rigidbody. The watcher is told of every move of this transform or of one above it.
    void watch(TransformWatcher& watcher, bool body);
    void unwatch(bool body);
    bool watched() const { return watchers_ > 0; }
    bool watchedHereOrBelow() const { return watchedBelow_ > 0; }

    // While one lives, moves of `moving` are not told to its watchers, nor to those of the
    // transforms below it down to the next rigidbody: the physics world writing a body's pose
    // back is no move of that body or of the colliders it carries.
    class QuietMoves {
    public:
        explicit QuietMoves(const Transform& moving) : previous_(quietRoot_) { quietRoot_ = &moving; }
        ~QuietMoves() { quietRoot_ = previous_; }
        QuietMoves(const QuietMoves&) = delete;
        QuietMoves& operator=(const QuietMoves&) = delete;

    private:
        const Transform* previous_;
    };

    static glm::quat euler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& q);

private:
    friend class GameObject;
    void markDirty();
    void touch(bool quiet);
    void tellWatchers(bool quiet);
    void tellBelow(bool quiet);
    void addWatchedBelow(int watchers, int bodies);
    void updatePose() const;
    void takeRotation(const glm::quat& q);
    const glm::quat& inverseRotation() const;
    void detachChild(Transform* c);

    // What a move's walk down the tree reads of every transform it passes, side by side at the
    // front: a walk over scattered children meets one line of each, not four.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // Watchers of this transform, rigidbodies among them, and watchers in its whole subtree.
    TransformWatcher* watcher_ = nullptr;
    mutable unsigned version_ = 0;
    std::uint32_t watchedBelow_ = 0;
    std::uint32_t bodiesBelow_ = 0;
    std::uint16_t watchers_ = 0;
    std::uint16_t bodies_ = 0;
    mutable bool dirty_ = true;
    mutable bool poseDirty_ = true;
    mutable bool inverseRotationValid_ = false;
    mutable bool inverseValid_ = false;

    // World rotation and lossy scale, cached apart from the matrix.
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 lossyScale_{1.f};
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    // The rotation localRotation_ was normalised from, and the product worldRotation_ was: a body
    // written back unturned gives the same ones step after step, and their square roots and
    // divisions are kept. Compared bit for bit; the identity normalises to itself.
    glm::quat givenRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::quat poseFrom_{1.f, 0.f, 0.f, 0.f};
    mutable glm::mat4 world_{1.f};
    // The inverse of the world rotation, for children that set world rotations: kept until the
    // pose is worked out again.
    mutable glm::quat inverseRotation_{1.f, 0.f, 0.f, 0.f};
    GameObject* owner_;
    mutable glm::mat4 worldInverse_{1.f};
    static inline const Transform* quietRoot_ = nullptr;
};

}  // namespace rb
