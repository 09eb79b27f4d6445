/*
 * Builds object trees from small JSON templates and compares them with the text, then feeds in
 * broken templates and checks the refusals. The fixture tests start with Arrow and Soldier already
 * added; each adds any further template it needs before instantiating it by name. The load tests
 * work on libraries of their own, so a refused text cannot disturb another test. Faults are
 * compared by file, place and a fragment of the expectation, not by the whole message.
 */
#include "engine/content/ContentSpecs.h"
#include "engine/content/ContentTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>

namespace Engine::Testing {
namespace {

constexpr const char* arrow = R"({"collider": {"shape": "sphere", "radius": 0.1}})";
// Each member of the Holder record sets one kind of field: numbers, flag, text, vector, enum,
// layer mask, object path, component path, template name, list of records and list of paths. The
// second wave leaves out delay and count, so that the record's defaults show.
constexpr const char* soldier = R"({
    "layer": 10,
    "collider": {"shape": "capsule", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
    "renderer": {"shape": "humanoid", "material": "SoldierRed", "tint": [1, 0, 0]},
    "animator": {"controller": "Soldier"},
    "behaviours": [{"type": "Holder", "count": 3, "speed": 1.5, "flag": true, "label": "captain",
                    "offset": [1, 2, 3], "mode": "angry", "mask": [0, 10], "eye": "Body/Head/Eye", "hit": "Body",
                    "spawn": "Arrow", "waves": [{"delay": 1.5, "prefab": "Arrow", "count": 4}, {"prefab": "Arrow"}],
                    "points": ["Body", "Body/Head"]}],
    "children": [{"name": "Body", "position": [0, 1, 0], "collider": {"shape": "box", "size": [1, 1, 1]},
                  "children": [{"name": "Head", "children": [{"name": "Eye", "position": [0, 0.1, 0]}]}]}]
})";

// Arrow must be added before Soldier, whose "spawn" and "waves" name it: a template name that the
// library does not know is refused while the text is being added.
struct TemplateTest : ContentFixture, ::testing::Test {
    TemplateTest() {
        AddTemplate("Arrow", arrow);
        AddTemplate("Soldier", soldier);
    }
    // The lookup is dereferenced unchecked, so the name must already have been added. The result
    // is a reference to the root of the new tree.
    SceneObject& Make(const std::string& name) { return Scenes().Instantiate(*library.FindTemplate(name)); }
};

TEST_F(TemplateTest, EveryFieldKindIsSetBeforeTheBehaviourWakes) {
    SceneObject& root = Make("Soldier");
    const Holder& h = *root.GetBehaviour<Holder>();
    EXPECT_EQ(h.countAtAwake, 3);
    EXPECT_EQ(h.eyeAtAwake, root.Find("Body/Head/Eye")) << "references are filled before anything wakes";
    EXPECT_FLOAT_EQ(h.speed, 1.5f);
    EXPECT_TRUE(h.flag);
    EXPECT_EQ(h.label, "captain");
    EXPECT_EQ(h.offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(h.mode, Holder::Mode::Angry);
    // The array lists single layers and is not a range: [0, 10] gives the OR of two bits, and
    // layers 1 to 9 stay out.
    EXPECT_EQ(h.mask, LayerBit(0) | LayerBit(10));
    // A template name is resolved to the same entry that the library returns for it, so nothing
    // has to look up the text again.
    EXPECT_EQ(h.spawn, library.FindTemplate("Arrow"));
    ASSERT_EQ(h.waves.size(), 2u);
    EXPECT_FLOAT_EQ(h.waves[0].delay, 1.5f);
    EXPECT_EQ(h.waves[0].count, 4);
    EXPECT_EQ(h.waves[1].count, 1); // the record's default
    EXPECT_EQ(h.waves[1].prefab, library.FindTemplate("Arrow"));
    EXPECT_EQ(h.points, (std::vector<SceneObject*>{root.Find("Body"), root.Find("Body/Head")}));
    EXPECT_EQ(root.Layer(), 10);
    // Local offsets add up from the root at the origin: Body gives y = 1, Head has no position and
    // adds 0, Eye adds 0.1, which makes 1.1.
    EXPECT_EQ(root.Find("Body/Head/Eye")->Position(), glm::vec3(0, 1.1f, 0));
    const RendererSpec& renderer = *root.GetBehaviour<RendererSpec>();
    EXPECT_EQ(renderer.shape, "humanoid");
    EXPECT_EQ(renderer.material, "SoldierRed");
    // The tint is read from the JSON section that the spec keeps, while shape and material are
    // fields of their own.
    EXPECT_EQ(renderer.section["tint"][0], 1);
    EXPECT_EQ(root.GetBehaviour<AnimatorSpec>()->controller, "Soldier");
}

TEST_F(TemplateTest, TwoInstancesOfATemplateWithNestedTemplatesReferToTheirOwnObjects) {
    // The outer Holder's paths start at the Squad root and so pass through the placed soldiers, as
    // in "A/Body". The Holder inside each soldier still says "Body", which is looked up from that
    // soldier.
    AddTemplate("Squad", R"({"children": [
        {"template": "Soldier", "name": "A", "position": [2, 0, 0]},
        {"template": "Soldier", "name": "B", "position": [-2, 0, 0]}],
        "behaviours": [{"type": "Holder", "hit": "A/Body", "eye": "B/Body/Head/Eye"}]})");
    // Both squads exist before anything is checked. If the second instantiation redirected the
    // first one's references, the loop would see it.
    SceneObject& first = Make("Squad");
    SceneObject& second = Make("Squad");
    for (SceneObject* squad : {&first, &second}) {
        const Holder& h = *squad->GetBehaviour<Holder>();
        EXPECT_EQ(h.hit.Get(), squad->Find("A/Body")->GetBehaviour<Collider>());
        EXPECT_EQ(h.eye, squad->Find("B/Body/Head/Eye"));
        for (const char* member : {"A", "B"}) {
            SceneObject& unit = *squad->Find(member);
            const Holder& inner = *unit.GetBehaviour<Holder>();
            EXPECT_EQ(inner.eye, unit.Find("Body/Head/Eye"))
                << "a nested instance's paths start at its own root";
            EXPECT_EQ(inner.hit.Get(), unit.Find("Body")->GetBehaviour<Collider>());
        }
    }
    // The loop compares each squad only with itself; this line shows that the two do not share one
    // Eye.
    EXPECT_NE(first.GetBehaviour<Holder>()->eye, second.GetBehaviour<Holder>()->eye);
    EXPECT_EQ(first.Find("A")->LocalPosition(), glm::vec3(2, 0, 0)); // the placement overrides the template's
    // The placement gives no layer, so the one in the Soldier template stays.
    EXPECT_EQ(first.Find("A")->Layer(), 10);
}

TEST_F(TemplateTest, PhysicsPartsAreBuiltAndTakePartOnceAwake) {
    // The joint sits on Leg but names its sibling "Hips" without any prefix: the path is looked up
    // from the template's root, not from the object that carries the joint.
    AddTemplate("Ragdoll", R"({"children": [
        {"name": "Hips", "position": [0, 5, 0], "collider": {"shape": "box", "size": [0.4, 0.3, 0.2]},
         "body": {"mass": 10, "kinematic": true}},
        {"name": "Leg", "position": [0, 4.5, 0], "collider": {"shape": "capsule", "radius": 0.1, "height": 0.8},
         "body": {"mass": 4, "drag": 0.1}, "joint": {"type": "hinge", "connectedBody": "Hips", "anchor": [0, 0.4, 0],
         "axis": [1, 0, 0], "low": -10, "high": 120}}]})");
    SceneObject& doll = Make("Ragdoll");
    EXPECT_TRUE(doll.Find("Hips")->GetBehaviour<Rigidbody>()->IsKinematic());
    EXPECT_FLOAT_EQ(doll.Find("Leg")->GetBehaviour<Rigidbody>()->Mass(), 4);
    // Hips and Leg count once each, although each has both a collider and a body. Neither the bare
    // root nor the joint adds to the count.
    EXPECT_EQ(PhysicsWorld::Of(Scenes().Active()).ObjectCount(), 2);
}

TEST(TemplateLoadTest, EveryFaultNamesTheFileTheJsonPathAndWhatWasExpected) {
    // Holder requires "hit", so cases about other members supply "." to get past that check. Most
    // of these roots have no collider for "." to refer to, yet the member's own fault is the one
    // reported. The "eye" cases do give the root a collider, since there the references themselves
    // are checked. A fault in the whole document has an empty path. Text that is not JSON has a
    // line and column instead: the last case is 13 characters long, so its end is found at column
    // 14.
    const ContentFault cases[] = {
        {R"({"behaviours": [{"type": "Holdr"}]})", "/behaviours/0/type",
         "a registered behaviour type (Holder)"},
        {R"({"behaviours": [{"type": "Holder", "hit": ".", "cont": 1}]})", "/behaviours/0/cont",
         "a known member", "\"cont\""},
        {R"({"behaviours": [{"type": "Holder", "hit": ".", "count": "3"}]})", "/behaviours/0/count",
         "an integer"},
        {R"({"behaviours": [{"type": "Holder", "hit": ".", "mode": "sad"}]})", "/behaviours/0/mode",
         "calm, angry"},
        {R"({"collider": {"shape": "box", "size": [1,1,1]}, "behaviours": [{"type": "Holder"}]})",
         "/behaviours/0", "a member \"hit\" (it is required)"},
        {R"({"collider": {"shape": "box", "size": [1,1,1]}, "behaviours": [{"type": "Holder", "hit": ".",
            "eye": "Body/Hed"}], "children": [{"name": "Body", "children": [{"name": "Head"}]}]})",
         "/behaviours/0/eye", "has no object \"Hed\""},
        {R"({"behaviours": [{"type": "Holder", "hit": "Body"}], "children": [{"name": "Body"}]})",
         "/behaviours/0/hit", "carries a \"collider\""},
        {R"({"behaviours": [{"type": "Holder", "hit": ".", "spawn": "Nope"}]})", "/behaviours/0/spawn",
         "the name of a template"},
        {R"({"behaviours": [{"type": "Holder", "hit": ".", "waves": [{"delay": 1}]}]})",
         "/behaviours/0/waves/0", "a member \"prefab\""},
        {R"({"behaviours": [{"type": "Holder", "hit": ".", "mask": ["Nowhere"]}]})", "/behaviours/0/mask/0",
         "a layer name"},
        {R"({"colider": {}})", "/colider",
         "a section (agent, animator, body, collider, joint, nav, renderer)"},
        {R"({"collider": {"shape": "cone"}})", "/collider/shape", "one of box, sphere, capsule, mesh"},
        {R"({"collider": {"shape": "sphere", "radius": -1}})", "/collider/radius", "a number from 0"},
        {R"({"collider": {"shape": "box", "size": [1, 1]}})", "/collider/size", "an array of 3 numbers"},
        {R"({"layer": 40})", "/layer", "an integer from 0 to 31"},
        {R"({"children": [{"template": "Missing"}]})", "/children/0/template", "the name of a template"},
        {R"({"children": [{"name": "A"}, {"name": "A"}], "collider": {"shape": "box", "size": [1,1,1]},
            "behaviours": [{"type": "Holder", "hit": ".", "eye": "A"}]})",
         "/behaviours/0/eye", "two objects are called \"A\""},
        {R"({"joint": {"type": "ball"}})", "/joint/type", "coneTwist or hinge"},
        {R"({"nav": "floor"})", "/nav", "walkable or obstacle"},
        {R"({"children": {"name": "A"}})", "/children", "an array"},
        {R"([1, 2])", "", "an object"},
        {R"({"name": "x",)", "line 1, column 14", "valid JSON"},
    };
    // A new library for each text keeps the cases independent. Holder has to be registered first,
    // or each case that uses it would fail on its type instead of on the fault it is about. The
    // template is called "Broken", and the error must name it as "Broken.json".
    ExpectFaults(cases, "Broken.json", [](const char* text) {
        ContentLibrary library;
        Holder::Register(library.Registry());
        auto added = library.AddTemplate("Broken", text);
        EXPECT_FALSE(library.HasTemplate("Broken")) << "a broken template is not kept";
        return added;
    });
}

// The cycle takes two steps, A to B and back to A, so looking only for a template that names
// itself directly would miss it. It needs a folder load: added one by one, the first template
// would already be refused for naming an unknown one.
TEST(TemplateLoadTest, ATemplateThatContainsItselfIsRefused) {
    const Tavrine::Test::TemporaryFolder temporary;
    const std::filesystem::path dir = temporary.Path() / "content";
    std::filesystem::create_directories(dir / "templates");
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement, before the folder is loaded.
    std::ofstream(dir / "templates" / "A.json") << R"({"children": [{"template": "B"}]})";
    std::ofstream(dir / "templates" / "B.json") << R"({"children": [{"template": "A"}]})";
    ContentLibrary folder;
    auto loaded = folder.LoadFolder(dir);
    ASSERT_FALSE(loaded);
    const Error& error = loaded.Err();
    EXPECT_NE(error.expected.find("does not contain itself"), std::string::npos) << error.Text();
    // Calling rfind with position 0 tests for a prefix. The file name after it is left open,
    // because either member of the cycle may be the one reported.
    EXPECT_EQ(error.file.rfind("content/templates/", 0), 0u) << error.file;
}

} // namespace
} // namespace Engine::Testing
