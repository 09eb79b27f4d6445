// A reader can require that one of the objects it refers to was marked by another object's reader
// (a level needs an active wave point), checked once the whole file is read, through templates too.
#include "engine/content/ContentTestSupport.h"

namespace Engine::Testing {
namespace {

// Neither type holds any data: the mark exists while a file is read, and the built objects carry
// no trace of it.
struct Lamp : Behaviour {};
struct Switchboard : Behaviour {};

struct ObjectMarksTest : ContentFixture, ::testing::Test {
    ObjectMarksTest() {
        // A reader works in two stages. The outer function runs when the entry is read and may
        // mark or require things; the step it returns runs later, when an object is built.
        library.Registry().RegisterBehaviour(
            "Lamp",
            [](const JsonNode& entry, LoadContext& context) -> ObjectStep {
                // A lamp without "lit" counts as unlit, which is what DarkLamp relies on.
                if (entry.Bool("lit", false))
                    context.Mark("lit");
                return [](SceneObject& object, InstanceContext&) { object.AddBehaviour<Lamp>(); };
            },
            typeid(Lamp));
        library.Registry().RegisterBehaviour(
            "Switchboard",
            [](const JsonNode& entry, LoadContext& context) -> ObjectStep {
                // Paths are collected instead of pointers, because no objects have been built when
                // the entry is read.
                std::vector<ObjectPath> lamps;
                for (const JsonNode& lamp : entry["lamps"].Elements())
                    lamps.push_back(context.Path(lamp, typeid(Lamp)));
                // The first argument is the node to blame: a failure is reported at the "lamps"
                // list, not at one of the lamps.
                context.RequireMarked(entry["lamps"], std::move(lamps), "lit", "at least one lit lamp");
                return [](SceneObject& object, InstanceContext&) { object.AddBehaviour<Switchboard>(); };
            },
            typeid(Switchboard));
        // The templates come last because reading them needs the Lamp reader registered above.
        AddTemplate("LitLamp", R"({"behaviours": [{"type": "Lamp", "lit": true}]})");
        AddTemplate("DarkLamp", R"({"behaviours": [{"type": "Lamp"}]})");
    }
};

// Puts `lamps` in as Hall's children and `board` as the Switchboard's list. Board is always the
// second root object with a single behaviour, so its list sits at /objects/1/behaviours/0/lamps,
// the path the refusal test expects.
std::string HallWith(const char* lamps, const char* board) {
    return std::string(R"({"objects": [{"name": "Hall", "children": [)") + lamps +
           R"(]}, {"name": "Board", "behaviours": [{"type": "Switchboard", "lamps": )" + board + "}]}]}";
}

TEST_F(ObjectMarksTest, AFileLoadsWhenOneOfTheNamedObjectsCarriesTheMark) {
    // In both cases only B is lit. One marked object among those named is enough, whether the mark
    // comes from its own entry or from its template.
    const struct {
        const char* name;
        std::string scene;
    } cases[] = {
        {"marked by its own entry", HallWith(R"({"name": "A", "behaviours": [{"type": "Lamp"}]},
                  {"name": "B", "behaviours": [{"type": "Lamp", "lit": true}]})",
                                             R"(["Hall/A", "Hall/B"])")},
        {"marked inside the template it instantiates",
         HallWith(R"({"name": "A", "template": "DarkLamp"}, {"name": "B", "template": "LitLamp"})",
                  R"(["Hall/A", "Hall/B"])")},
    };
    for (const auto& c : cases) {
        const Status added = library.AddScene("Hall", c.scene);
        EXPECT_TRUE(added) << c.name << ": " << (added ? "" : added.Err().Text());
    }
}

TEST_F(ObjectMarksTest, AFileIsRefusedWhenNoNamedObjectCarriesTheMark) {
    // A lit lamp elsewhere in the file does not help if the list leaves it out, and an empty list
    // is refused too, not taken as having nothing to check.
    const struct {
        const char* name;
        std::string scene;
    } cases[] = {
        {"none marked",
         HallWith(R"({"name": "A", "template": "DarkLamp"}, {"name": "B", "behaviours": [{"type": "Lamp"}]})",
                  R"(["Hall/A", "Hall/B"])")},
        {"the marked one not named",
         HallWith(R"({"name": "A", "template": "DarkLamp"}, {"name": "B", "template": "LitLamp"})",
                  R"(["Hall/A"])")},
        {"nothing named", HallWith(R"({"name": "A", "template": "LitLamp"})", "[]")},
    };
    for (const auto& c : cases) {
        const Status added = library.AddScene("Hall", c.scene);
        ASSERT_FALSE(added) << c.name;
        // The scene was added from a string under the name "Hall"; errors name it as that plus
        // ".json".
        EXPECT_EQ(added.Err().file, "Hall.json") << c.name;
        EXPECT_EQ(added.Err().where, "/objects/1/behaviours/0/lamps") << c.name;
        EXPECT_EQ(added.Err().expected, "at least one lit lamp") << c.name;
    }
}

} // namespace
} // namespace Engine::Testing
