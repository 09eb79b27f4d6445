/*
 * Drives a fixture game with scripts of input steps and checks what they press, how they wait and
 * how they fail, then checks the parser that makes those steps from JSON. A runner test parses a
 * script, hands it to Play before Run, and judges the result by the fixture's press log, entity
 * counts, game time and the runner's failure. The parser tests need no game: they look at the
 * error texts, and at a script written out and read back.
 */
#include "AutomationTestSupport.h"
#include "engine/core/Log.h"

using Engine::Script;
using Engine::Testing::FailureText;
using Engine::Testing::GameFixture;
using Engine::Testing::KeyMark;
using Engine::Testing::ParseOrThrow;
using Engine::Testing::Spawned;

TEST(ScriptRunner, PressesWidgetsByNameThroughThePlayersInputPath) {
    GameFixture f;
    // The bare "up" gives no position, yet it must complete a click on lobby.start, so it lets go
    // where pointerDown left the pointer.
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
    EXPECT_FALSE(f.runner->Failed()) << FailureText(*f.runner);
    EXPECT_TRUE(f.runner->Done());
    // Each completed press logs two entries, a down and a click. The four presses therefore give
    // eight, and the key step adds none.
    const std::vector<std::string> expected = {"down:lobby.start", "click:lobby.start", "down:spawn",
                                               "click:spawn",      "down:spawn",        "click:spawn",
                                               "down:late",        "click:late"};
    EXPECT_EQ(f.log, expected);
    EXPECT_EQ(f.world.Count<Spawned>(), 2u);
    EXPECT_EQ(f.world.Count<KeyMark>(), 1u) << "the key reached Input like a player's";
    EXPECT_TRUE(f.runtime.QuitRequested());
    EXPECT_GE(f.runtime.GetTime().time, 0.5) << "the click on \"late\" waited for it to show";
    // The lower bound shows the wait for "late"; this upper one shows that the quit step ended the
    // run long before the 10 s given to Run.
    EXPECT_LT(f.runtime.GetTime().time, 0.6);
}

TEST(ScriptRunner, AStepThatCannotRunFailsTheRunWithTheStepWhatItNeededAndWhatItFound) {
    struct Case {
        const char* script;
        const char* where;
        const char* expected;
        const char* found;
    };
    // A step is quoted with its members in alphabetical order, whatever order the script used: the
    // case that writes "when" before "click" expects "click" first.
    const Case cases[] = {
        {R"([{"at": 0.2, "click": "lobby.begin"}, {"quit": true}])",
         "step 0 {\"at\":0.2,\"click\":\"lobby.begin\"}", "a visible widget called \"lobby.begin\"", "none"},
        {R"([{"pointerDown": "inside"}])", "step 0 {\"pointerDown\":\"inside\"}",
         "a visible widget called \"inside\"", "one, but it or a parent is inactive"},
        {R"([{"when": {"visible": "inside"}, "click": "inside"}])",
         "step 0 {\"click\":\"inside\",\"when\":{\"visible\":\"inside\"}}",
         "the step to run before the run ended",
         "the run ended at 2.000 s of game time; its widget never became visible"},
        {R"([{"at": 20, "quit": true}])", "step 0 {\"at\":20", "the step to run before the run ended",
         "the run ended at 2.000 s of game time"},
        {R"([{"screenshot": "shot.png"}])", "step 0 {\"screenshot\":\"shot.png\"}",
         "a rendered frame to take the screenshot of", "a headless run, which draws nothing"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count below to that case's own messages. It is
        // declared before the fixture, so it also outlives it.
        Engine::LogCapture capture;
        GameFixture f;
        f.Play(ParseOrThrow(c.script));
        // Two seconds is the end that the waiting cases report: "inside" never shows, and a step
        // at 20 s is never reached.
        f.Run(2);
        ASSERT_TRUE(f.runner->Failed()) << c.script;
        const Engine::Error& failure = *f.runner->Failure();
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. It lets the case at 20 s quote just the beginning of its step.
        EXPECT_EQ(failure.where.rfind(c.where, 0), 0u) << failure.where;
        EXPECT_EQ(failure.expected, c.expected) << c.script;
        EXPECT_EQ(failure.found, c.found) << c.script;
        // The failure must be logged exactly once, with the same text that the runner's error
        // gives.
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "script failed: " + failure.Text()), 1) << c.script;
        EXPECT_TRUE(f.runtime.QuitRequested());
        EXPECT_TRUE(f.log.empty()) << "nothing was pressed: " << c.script;
    }
}

namespace {

/// Hides its object from game time 0.5 s on (a dialog closing over a button).
class HideLater : public Engine::Behaviour {
public:
    void Update() override {
        if (Shared().Get<Engine::Time>().time >= 0.5)
            Object().SetActive(false);
    }
};

} // namespace

TEST(ScriptRunner, APressOnACoveredWidgetFailsNamingTheCoverAndPressableWaitsForItToGo) {
    struct Case {
        const char* script;
        double seconds;
        const char* failure; ///< Empty: the script runs through.
        std::vector<std::string> presses;
    };
    // The cover goes away at 0.5 s. "visible" already holds while the widget is covered, so the
    // click goes ahead and fails; "pressable" holds the click back until the cover is gone. With 2
    // s to run that succeeds, while with 0.4 s the run ends first and the step is reported as
    // never reached.
    const Case cases[] = {
        {R"([{"click": "spawn"}])", 2, "\"spawn\" is covered by \"cover\" (TestScreen/cover)", {}},
        {R"([{"when": {"visible": "spawn"}, "click": "spawn"}])", 2, "is covered by \"cover\"", {}},
        {R"([{"when": {"pressable": "spawn"}, "click": "spawn"}, {"quit": true}])",
         2,
         "",
         {"down:spawn", "click:spawn"}},
        {R"([{"when": {"pressable": "spawn"}, "click": "spawn"}])",
         0.4,
         "its widget never became visible with nothing over it",
         {}},
    };
    for (const Case& c : cases) {
        Engine::LogCapture capture;
        GameFixture f;
        Engine::SceneObject& cover = f.ui.Find("cover")->Object();
        // The cover is switched on before the script is played, so it lies over spawn from the
        // start of the run.
        cover.SetActive(true);
        cover.AddBehaviour<HideLater>();
        f.Play(ParseOrThrow(c.script));
        f.Run(c.seconds);
        // An empty expected text is found in any string, so for the case that should succeed this
        // line proves nothing; the next one checks that there was no failure.
        EXPECT_NE(FailureText(*f.runner).find(c.failure), std::string::npos) << FailureText(*f.runner);
        // The first character of an empty C string is its terminating zero, so an empty entry
        // expects Failed() to be false.
        EXPECT_EQ(f.runner->Failed(), *c.failure != 0) << c.script << ": " << FailureText(*f.runner);
        EXPECT_EQ(f.log, c.presses) << c.script;
    }
}

TEST(ScriptRunner, AfterCountsFromTheStepBeforeIt) {
    GameFixture f;
    f.Play(ParseOrThrow(R"([{"when": {"visible": "late"}, "key": "F3"}, {"after": 0.25, "click": "late"},
                            {"quit": true}])"));
    f.Run(5);
    EXPECT_FALSE(f.runner->Failed()) << FailureText(*f.runner);
    EXPECT_EQ(f.log, (std::vector<std::string>{"down:late", "click:late"}));
    // "late" shows at about 0.5 s, which lets the key step run; 0.25 s after that gives 0.75 s.
    // Counting from the start of the run would let the click go at once and end too early.
    EXPECT_GE(f.runtime.GetTime().time, 0.75);
    EXPECT_LT(f.runtime.GetTime().time, 0.85);
}

TEST(Script, MalformedScriptsNameTheSourceTheStepAndTheFault) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Places inside a script are given as JSON pointers counted from 0, so /1 is the second step
    // and /0/at a member of the first. Numbers are refused by range as well: 1e999 is too large
    // for a double, while 1e39 fits a double but not a 32-bit float, whose limit is about 3.4e38.
    // The text "[{" ends after two characters, so its fault is at column 3. The long run of
    // brackets must come back as an ordinary error about nesting.
    const Case cases[] = {
        {R"({"click": "a"})", "test script: expected a list of steps"},
        {R"([{"click": "a"}, {"at": 1}])", "test script: at /1: expected a step with one action"},
        {R"([{"click": "a", "key": "F3"}])", "at /0/key: expected one action per step"},
        {R"([{"clik": "a"}])", "at /0/clik: expected a known member (at, after, when, pos, "},
        {R"([{"clik": "a"}])", "(found the unknown member \"clik\")"},
        {R"([{"pointer": "sideways"}])", "at /0/pointer: expected \"down\" or \"up\" (found \"sideways\")"},
        {R"([{"at": -1, "quit": true}])", "at /0/at: expected a number of seconds, 0 or more (found -1)"},
        {R"([{"after": "soon", "quit": true}])", "at /0/after: expected a number of seconds"},
        {R"([{"at": 1e999, "quit": true}])",
         "at /0/at: expected a number within the range of a double (found 1e999)"},
        {R"([{"when": {"shown": "a"}, "quit": true}])",
         "at /0/when: expected {\"visible\": NAME} or {\"pressable\": NAME}"},
        {R"([{"click": "a", "pos": [1, 2]}])", "at /0/pos: expected no \"pos\""},
        {R"([{"move": [1]}])", "at /0/move: expected [x, y] in pixels"},
        {R"([{"move": [1, 1e300]}])", "at /0/move/1: expected a finite number that fits a 32-bit float"},
        {R"([{"pointer": "down", "pos": [1e39, 0]}])", "at /0/pos/0: expected a finite number"},
        {R"([{"click": ""}])", "at /0/click: expected a non-empty name"},
        {R"([{"quit": false}])", "at /0/quit: expected true (found false)"},
        {R"([{"autoplay": 1}])", "at /0/autoplay: expected true or false"},
        {R"([{"key": "f3"}])", "at /0/key: expected a key name as the window names keys"},
        {R"([{"key": "Banana"}])", "(found \"Banana\")"},
        {"[{", "test script: at line 1, column 3: expected valid JSON"},
        {std::string(100000, '['), "expected objects and arrays nested"},
    };
    // The caller decides which key names exist. Here only "F3" and "9" do, which is why "f3" is
    // refused: case counts.
    const auto isKeyName = [](std::string_view name) { return name == "F3" || name == "9"; };
    for (const Case& c : cases) {
        const Engine::Result<Script> script = Script::Parse(c.text, "test script", isKeyName);
        // Cutting the text keeps the message readable for the case with 100000 brackets.
        ASSERT_FALSE(script) << c.text.substr(0, 80);
        EXPECT_NE(script.Err().Text().find(c.expected), std::string::npos) << script.Err().Text();
    }
}

TEST(Script, WrittenScriptsReadBackToTheSameSteps) {
    const Script script = ParseOrThrow(R"([
      {"at": 0.016666666666666666, "pointer": "down", "pos": [10.5, 20.25]},
      {"move": [3, -4], "pos": [13.5, 16.25]},
      {"when": {"visible": "fail.restart"}, "click": "fail.restart"},
      {"focus": false}, {"autoplay": true}, {"autoplay": false}, {"key": "F3"}, {"snapshot": "a.json"}, {"screenshot": "a.png"}, {"pointerDown": "x"},
      {"quit": true}
    ])");
    const Script again = ParseOrThrow(script.ToJson());
    // This has to stop the test on a mismatch, since the loop below indexes both lists by the
    // first one's size.
    ASSERT_EQ(again.steps.size(), script.steps.size());
    for (std::size_t i = 0; i < script.steps.size(); ++i)
        EXPECT_EQ(again.steps[i].Describe(), script.steps[i].Describe());
    // The comparison is exact: the time must survive both parses and the writing between them to
    // the last bit. Written as 0.016667, it would read back as a different double.
    EXPECT_EQ(*again.steps[0].at, 1.0 / 60.0);
}
