#include <gtest/gtest.h>

#include "app/script_player.h"
#include "platform/core/json_file.h"
#include "platform/input/input.h"

namespace rb::app {
namespace {

TEST(ScriptPlayerTest, RejectsBadLinesNamingFileAndLine) {
    struct Case {
        std::string text;
        std::string expect;
    };
    const Case cases[] = {
        {"{\"t\":1,\"key\":\"Left\"", "s.jsonl: line 1: syntax error"},
        {"\n{\"key\":\"Left\"}", "s.jsonl: line 2: \"t\""},
        {"{\"t\":-1,\"quit\":true}", "line 1: \"t\" must be 0 or more"},
        {"{\"t\":1}", "needs exactly one of"},
        {"{\"t\":1,\"quit\":true,\"key\":\"Up\"}", "needs exactly one of"},
        {"{\"t\":1,\"key\":\"F13\"}", "unknown key \"F13\""},
        {"{\"t\":1,\"tilt\":2}", "\"tilt\" must be a number from -1 to 1"},
        {"{\"t\":1,\"touch\":[1]}", "\"touch\" must be [x, y]"},
        {"{\"t\":1,\"click\":\"PlayBtnClick\"}", "\"click\" is not supported yet"},
        {"[1,2]", "each line must be a JSON object"},
    };
    for (const Case& c : cases) {
        try {
            ScriptPlayer::parse(c.text, "s.jsonl");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(ScriptPlayerTest, AppliesActionsInTimeOrderIntoTheInputState) {
    Input::reset();
    auto p = ScriptPlayer::parse(
        "{\"t\":2,\"key\":\"Left\",\"down\":false}\n"
        "{\"t\":0.5,\"key\":\"Left\",\"down\":true}\n"
        "{\"t\":1,\"tilt\":-0.4}\n"
        "{\"t\":1,\"touch\":[100,200],\"down\":true}\n"
        "{\"t\":3,\"quit\":true}\n",
        "s.jsonl");
    EXPECT_FALSE(p.apply(0.4));
    EXPECT_FALSE(Input::getKey(Key::Left));
    Input::beginFrame();
    EXPECT_FALSE(p.apply(0.5));
    EXPECT_TRUE(Input::getKey(Key::Left));
    EXPECT_TRUE(Input::getKeyDown(Key::Left));
    Input::beginFrame();
    EXPECT_FALSE(p.apply(1.2));
    EXPECT_FALSE(Input::getKeyDown(Key::Left));
    EXPECT_FLOAT_EQ(Input::accelerationX(), -0.4f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(100, 200));
    Input::beginFrame();
    EXPECT_FALSE(p.apply(2.5));
    EXPECT_TRUE(Input::getKeyUp(Key::Left));
    EXPECT_TRUE(p.apply(3));
    EXPECT_TRUE(p.finished());
    Input::reset();
}

}  // namespace
}  // namespace rb::app
