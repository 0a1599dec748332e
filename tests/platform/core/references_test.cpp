/*
 * Feeds null, empty and filled references to one ReferenceList through chained calls and checks
 * that unwired names the empty ones in the order given, with an index for a null vector element.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/references.h"

namespace rb::test {
namespace {

using ::testing::ElementsAre;

TEST(ReferenceList, NamesWhatHoldsNothing) {
    Handle<GameObject> none;
    int value = 0;
    std::vector<Handle<GameObject>> emptyList;
    std::vector<const int*> partly{&value, nullptr};
    ReferenceList refs;
    refs("none", none)("set", &value)("emptyList", emptyList)("partly", partly)("templates", false);
    EXPECT_THAT(refs.unwired(), ElementsAre("none", "emptyList", "partly[1]", "templates"));
}

}  // namespace
}  // namespace rb::test
