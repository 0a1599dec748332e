// Materials are shared: a keyword switched on one shows on every renderer holding it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace rb {
namespace {

TEST(Material, KeywordsAreSharedByEveryRendererHoldingTheMaterial) {
    Engine engine;
    auto brake = Material::create("BrakeLight", {1, 0, 0, 1});
    auto paint = Material::create("Paint");
    MeshRenderer& left = engine.createObject("LeftLamp").addComponent<MeshRenderer>();
    MeshRenderer& right = engine.createObject("RightLamp").addComponent<MeshRenderer>();
    left.materials = {paint, brake};
    right.materials = {brake};

    // Index 1 is the brake material, since paint holds index 0 in the left lamp's list. The right
    // lamp never gets a call of its own, so seeing the keyword there proves that both lists point
    // at one object.
    left.materials[1]->enableKeyword("_EMISSION");
    EXPECT_TRUE(right.material()->isKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(paint->isKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(brake->isKeywordEnabled("_emission"));  // names are exact

    // Enabling twice is one keyword; one disable turns it off.
    brake->enableKeyword("_EMISSION");
    brake->enableKeyword("_FOG");
    // "_EMISSION" was enabled twice, once through the left lamp and once directly, yet it is
    // listed once.
    EXPECT_EQ(brake->keywords(), (std::vector<std::string>{"_EMISSION", "_FOG"}));
    right.material()->disableKeyword("_EMISSION");
    EXPECT_FALSE(left.materials[1]->isKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(brake->isKeywordEnabled("_FOG"));
    // Disabling a keyword that is not on must leave the others as they were.
    brake->disableKeyword("_NEVER_ON");
    EXPECT_EQ(brake->keywords(), std::vector<std::string>{"_FOG"});
}

TEST(MeshRenderer, OnlyRenderersThatAreOnAreListedForDrawing) {
    Engine engine;
    MeshRenderer& a = engine.createObject("A").addComponent<MeshRenderer>();
    GameObject& parent = engine.createObject("Parent");
    MeshRenderer& b = engine.createObject("B", &parent.transform()).addComponent<MeshRenderer>();
    // A renderer whose material list is empty answers null, so callers have to check.
    EXPECT_EQ(a.material(), nullptr);
    // Compares addresses, so it finds this very renderer and not one that looks like it.
    auto listed = [](const MeshRenderer& r) {
        const auto& all = MeshRenderer::active();
        return std::find(all.begin(), all.end(), &r) != all.end();
    };
    EXPECT_TRUE(listed(a) && listed(b));
    // The two go off by different routes: B through its inactive parent, A through its own enabled
    // switch.
    parent.setActive(false);
    a.setEnabled(false);
    EXPECT_FALSE(listed(a) || listed(b));
    parent.setActive(true);
    EXPECT_TRUE(listed(b));
}

}  // namespace
}  // namespace rb
