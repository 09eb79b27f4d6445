#include "AutomationTestSupport.h"
#include "engine/core/Log.h"

using Engine::Script;
using Engine::Testing::GameFixture;
using Engine::Testing::KeyMark;
using Engine::Testing::ParseOrThrow;
using Engine::Testing::Spawned;

TEST(ScriptRunner, PressesWidgetsByNameThroughThePlayersInputPath) {
    GameFixture f;
    f.Play(ParseOrThrow(R"([
      {"at": 0.1, "pointerDown": "lobby.start"},
      {"pointer": "up"},
      {"click": "spawn"},
      {"click": "spawn"},
      {"key": "F3"},
      {"when": {"visible": "late"}, "click": "late"},
      {"quit": true}
    ])"));
    f.Run(10);
    EXPECT_FALSE(f.runner->Failed()) << f.runner->Failure();
    EXPECT_TRUE(f.runner->Done());
    const std::vector<std::string> expected = {"down:lobby.start", "click:lobby.start", "down:spawn",
                                               "click:spawn",      "down:spawn",        "click:spawn",
                                               "down:late",        "click:late"};
    EXPECT_EQ(f.log, expected);
    EXPECT_EQ(f.world.Count<Spawned>(), 2u);
    EXPECT_EQ(f.world.Count<KeyMark>(), 1u) << "the key reached Input like a player's";
    EXPECT_TRUE(f.runtime.QuitRequested());
    EXPECT_GE(f.runtime.GetTime().time, 0.5) << "the click on \"late\" waited for it to show";
    EXPECT_LT(f.runtime.GetTime().time, 0.6);
}

TEST(ScriptRunner, AStepNamingAMissingOrHiddenWidgetFailsTheRunWithTheName) {
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {R"([{"at": 0.2, "click": "lobby.begin"}, {"quit": true}])",
         "step 0 {\"at\":0.2,\"click\":\"lobby.begin\"}: no visible widget is called \"lobby.begin\""},
        {R"([{"pointerDown": "inside"}])", "(one exists but it or a parent is inactive)"},
        {R"([{"when": {"visible": "inside"}, "click": "inside"}])",
         "before step 0 {\"click\":\"inside\",\"when\":{\"visible\":\"inside\"}} could run: its widget never "
         "became "
         "visible"},
        {R"([{"at": 20, "quit": true}])", "the run ended at 2.000 s of game time before step 0"},
        {R"([{"screenshot": "shot.png"}])", "screenshot"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture capture;
        GameFixture f;
        f.Play(ParseOrThrow(c.script));
        f.Run(2);
        ASSERT_TRUE(f.runner->Failed()) << c.script;
        EXPECT_NE(f.runner->Failure().find(c.expected), std::string::npos) << f.runner->Failure();
        EXPECT_TRUE(f.runtime.QuitRequested());
        EXPECT_TRUE(f.log.empty()) << "nothing was pressed: " << c.script;
    }
}

TEST(Script, MalformedScriptsNameTheSourceTheStepAndTheFault) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"click": "a"})", "test script: must be a list of steps"},
        {R"([{"click": "a"}, {"at": 1}])", "step 1 ({\"at\":1}) has no action"},
        {R"([{"click": "a", "key": "F3"}])", "has two actions"},
        {R"([{"clik": "a"}])", "unknown member \"clik\""},
        {R"([{"pointer": "sideways"}])", "\"pointer\" must be \"down\" or \"up\""},
        {R"([{"at": -1, "quit": true}])", "\"at\" must be a number of seconds, 0 or more"},
        {R"([{"when": {"shown": "a"}, "quit": true}])", "\"when\" must be {\"visible\": NAME}"},
        {R"([{"click": "a", "pos": [1, 2]}])", "\"pos\" belongs only to"},
        {R"([{"move": [1]}])", "\"move\" must be [x, y]"},
        {R"([{"click": ""}])", "\"click\" must be a non-empty string"},
        {R"([{"quit": false}])", "\"quit\" must be true"},
        {"[{", "test script: is not valid JSON"},
    };
    for (const Case& c : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, "test script", script, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(Script, WrittenScriptsReadBackToTheSameSteps) {
    const Script script = ParseOrThrow(R"([
      {"at": 0.016666666666666666, "pointer": "down", "pos": [10.5, 20.25]},
      {"move": [3, -4], "pos": [13.5, 16.25]},
      {"when": {"visible": "fail.restart"}, "click": "fail.restart"},
      {"focus": false}, {"key": "F3"}, {"snapshot": "a.json"}, {"screenshot": "a.png"}, {"pointerDown": "x"},
      {"quit": true}
    ])");
    const Script again = ParseOrThrow(script.ToJson());
    ASSERT_EQ(again.steps.size(), script.steps.size());
    for (std::size_t i = 0; i < script.steps.size(); ++i)
        EXPECT_EQ(again.steps[i].Describe(), script.steps[i].Describe());
    EXPECT_EQ(*again.steps[0].at, 1.0 / 60.0);
}
