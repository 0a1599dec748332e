#include "platform/core/transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>


#include "platform/core/game_object.h"
#include "platform/core/same_bits.h"

namespace rb {

glm::quat Transform::euler(const glm::vec3& d) {
    // Every step eases a car model back to level: the three turns of +0 are the identity to the
    // bit, and cost three sines and cosines. A -0 takes the long way, as its signs may differ.
    if (std::bit_cast<std::uint32_t>(d.x) == 0 && std::bit_cast<std::uint32_t>(d.y) == 0 &&
        std::bit_cast<std::uint32_t>(d.z) == 0)
        return glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::toEuler(const glm::quat& qIn) {
    // Inverse of euler(): R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; element (row 1, col 2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.9999f) {
        x = std::asin(std::clamp(sx, -1.f, 1.f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        if (deg < 0) deg += 360.f;
        if (deg >= 359.9995f) deg = 0.f;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

namespace {
// Stamps come from one clock, so a newer stamp anywhere up the chain is larger than any stamp a
// caller has seen before.
unsigned gVersionClock = 0;
}  // namespace

void Transform::markDirty() { touch(this == quietRoot_); }

void Transform::touch(bool quiet) {
    version_ = ++gVersionClock;
    if (watchers_ && !quiet) watcher_->transformMoved(*this);
    // A transform whose caches are both stale has a stale subtree already: the walk stops here,
    // but for the watchers below.
    if (dirty_ && poseDirty_) {
        tellBelow(quiet);
        return;
    }
    dirty_ = poseDirty_ = true;
    inverseValid_ = false;
    for (Transform* c : children_) {
        const bool childQuiet = quiet && !c->bodies_;
        // A stale child with no one to tell, here or below, has nothing to gain from the walk (a body's
        // wheels and volumes, every step): version() finds this newer stamp on its way up.
        if (c->dirty_ && c->poseDirty_ &&
            (childQuiet ? c->bodiesBelow_ == c->bodies_ : c->watchedBelow_ == 0))
            continue;
        c->touch(childQuiet);
    }
}

void Transform::tellWatchers(bool quiet) {
    if (watchers_ && !quiet) watcher_->transformMoved(*this);
    tellBelow(quiet);
}

void Transform::tellBelow(bool quiet) {
    // A quiet walk has only other bodies' subtrees to tell.
    if (quiet ? bodiesBelow_ == bodies_ : watchedBelow_ == watchers_) return;
    for (Transform* c : children_) {
        const bool childQuiet = quiet && !c->bodies_;
        if (childQuiet ? c->bodiesBelow_ : c->watchedBelow_) c->tellWatchers(childQuiet);
    }
}

void Transform::watch(TransformWatcher& watcher, bool body) {
    watcher_ = &watcher;
    ++watchers_;
    if (body) ++bodies_;
    addWatchedBelow(1, body ? 1 : 0);
}

void Transform::unwatch(bool body) {
    if (watchers_ == 0) return;
    --watchers_;
    const bool wasBody = body && bodies_ > 0;
    if (wasBody) --bodies_;
    if (watchers_ == 0) watcher_ = nullptr;
    addWatchedBelow(-1, wasBody ? -1 : 0);
}

void Transform::addWatchedBelow(int watchers, int bodies) {
    for (Transform* t = this; t; t = t->parent_) {
        t->watchedBelow_ = static_cast<std::uint32_t>(static_cast<int>(t->watchedBelow_) + watchers);
        t->bodiesBelow_ = static_cast<std::uint32_t>(static_cast<int>(t->bodiesBelow_) + bodies);
    }
}

void Transform::updatePose() const {
    if (!poseDirty_) return;
    // A clean child under a stale parent would be missed by the walk in markDirty.
    if (parent_) parent_->updatePose();
    // Multiplied from this transform up, the order the chain has always been taken in.
    glm::quat q = localRotation_;
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        q = p->localRotation_ * q;
        s *= p->localScale_;
    }
    lossyScale_ = s;
    poseDirty_ = false;
    if (sameBits(q, poseFrom_)) return;  // the rotation and its inverse stand
    worldRotation_ = glm::normalize(q);
    poseFrom_ = q;
    inverseRotationValid_ = false;
}

const glm::quat& Transform::inverseRotation() const {
    updatePose();
    if (!inverseRotationValid_) {
        inverseRotation_ = glm::inverse(worldRotation_);
        inverseRotationValid_ = true;
    }
    return inverseRotation_;
}

unsigned Transform::version() const {
    // The walk in markDirty stops at dirty transforms, so a descendant's own stamp can miss an
    // ancestor's move; the newest stamp on the way up cannot.
    unsigned v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::takeRotation(const glm::quat& q) {
    if (sameBits(q, givenRotation_)) return;
    localRotation_ = glm::normalize(q);
    givenRotation_ = q;
}

void Transform::setLocalRotation(const glm::quat& q) {
    takeRotation(q);
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}
glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(euler(d)); }

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        // Translation × rotation × scale, written out: the rotation's columns scaled. Adding +0
        // gives every zero the positive sign that the zero terms of the full products gave it.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        glm::mat4 local;
        local[0] = glm::vec4(r[0] * localScale_.x, 0.f) + glm::vec4(0.f);
        local[1] = glm::vec4(r[1] * localScale_.y, 0.f) + glm::vec4(0.f);
        local[2] = glm::vec4(r[2] * localScale_.z, 0.f) + glm::vec4(0.f);
        local[3] = glm::vec4(localPosition_, 1.f) + glm::vec4(0.f);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

const glm::mat4& Transform::worldToLocal() const {
    // Only valid on a clean matrix, so the walk in markDirty always reaches a valid one.
    if (dirty_ || !inverseValid_) {
        worldInverse_ = glm::inverse(localToWorld());
        inverseValid_ = true;
    }
    return worldInverse_;
}

glm::vec3 Transform::position() const {
    if (!dirty_) return glm::vec3(world_[3]);
    // The matrix's last column alone, worked out as the full product would: many readers (a
    // car's position each frame) never need the rest.
    const glm::vec4 local = glm::vec4(localPosition_, 1.f) + glm::vec4(0.f);
    if (!parent_) return glm::vec3(local);
    const glm::mat4& p = parent_->localToWorld();
    return glm::vec3(p[0] * local[0] + p[1] * local[1] + p[2] * local[2] + p[3] * local[3]);
}

glm::quat Transform::rotation() const {
    updatePose();
    return worldRotation_;
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }

glm::vec3 Transform::lossyScale() const {
    updatePose();
    return lossyScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    setLocalPosition(glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.f)));
}

void Transform::setRotation(const glm::quat& q) {
    if (!parent_) {
        setLocalRotation(q);
        return;
    }
    setLocalRotation(parent_->inverseRotation() * q);
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (parent_) {
        localPosition_ = glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.f));
        takeRotation(parent_->inverseRotation() * q);
    } else {
        localPosition_ = p;
        takeRotation(q);
    }
    markDirty();
}

void Transform::setEulerAngles(const glm::vec3& d) { setRotation(euler(d)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::translate(const glm::vec3& d, bool worldSpace) {
    if (worldSpace)
        setPosition(position() + d);
    else
        setLocalPosition(localPosition_ + localRotation_ * d);
}

void Transform::rotate(const glm::vec3& d, bool worldSpace) {
    const glm::quat q = euler(d);
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1.f));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A destroyed subtree goes in one piece, in any order: unlink both ways so nothing dangles.
Transform::~Transform() {
    if (parent_) {
        parent_->addWatchedBelow(-static_cast<int>(watchedBelow_), -static_cast<int>(bodiesBelow_));
        parent_->detachChild(this);
    }
    for (Transform* c : children_) c->parent_ = nullptr;
}

void Transform::detachChild(Transform* c) {
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    if (parent_) {
        parent_->addWatchedBelow(-static_cast<int>(watchedBelow_), -static_cast<int>(bodiesBelow_));
        parent_->detachChild(this);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->addWatchedBelow(static_cast<int>(watchedBelow_), static_cast<int>(bodiesBelow_));
    }
    if (worldPositionStays) {
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        localScale_ = ws / ps;
        dirty_ = poseDirty_ = false;  // force markDirty to walk the subtree
        setPosition(wp);
        setRotation(wr);
    }
    dirty_ = poseDirty_ = false;
    markDirty();
    owner_->onParentChanged();
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void Transform::setAsLastSibling() {
    if (!parent_) return;
    auto& v = parent_->children_;
    const auto it = std::find(v.begin(), v.end(), this);
    std::rotate(it, it + 1, v.end());
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

}  // namespace rb
