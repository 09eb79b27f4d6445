/*
 * Reads the engine's built-in object sections. Each reader checks its JSON once, at load, and
 * returns a step that adds and fills the behaviour on every instance; the step holds its own
 * copies of the values and does not go back to the node. Only the joint refers to another object,
 * so it alone records a path in the LoadContext and queues work for after the build. The renderer
 * and animator sections are just stored, for other layers to read.
 */
#include "engine/content/ContentRegistry.h"
#include "engine/content/ContentSpecs.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

// Gives the axis as an index, x 0, y 1, z 2. Fail throws, so nothing is returned after it.
int Axis(const JsonNode& node) {
    const std::string axis = node.String();
    if (axis == "x")
        return 0;
    if (axis == "y")
        return 1;
    if (axis == "z")
        return 2;
    node.Fail("one of x, y, z");
}

std::shared_ptr<const TriangleMesh> ReadMesh(const JsonNode& node) {
    auto mesh = std::make_shared<TriangleMesh>();
    const JsonNode vertices = node["vertices"];
    for (std::size_t i = 0; i < vertices.Size(); ++i)
        mesh->vertices.push_back(vertices.At(i).Vec3());
    // Three indices make one triangle, so an empty list or one of 7 is refused.
    const JsonNode triangles = node["triangles"];
    if (triangles.Size() == 0 || triangles.Size() % 3 != 0)
        triangles.Fail("an array of vertex indices, three per triangle");
    // The vertices must be read first, as their count sets the limit: with 4 vertices an index may
    // be 0 to 3.
    for (std::size_t i = 0; i < triangles.Size(); ++i)
        mesh->indices.push_back(
            static_cast<std::uint32_t>(triangles.At(i).Int(0, static_cast<int>(mesh->vertices.size()) - 1)));
    return mesh;
}

// The shape is read first because it decides which members are allowed: "radius" belongs to a
// sphere or capsule but is not in the list for a box.
ObjectStep ReadCollider(const JsonNode& node) {
    const std::string shape = node["shape"].String();
    const glm::vec3 center = node.Vec3("center", glm::vec3(0));
    const bool trigger = node.Bool("trigger", false);
    // Holds the one call that differs between shapes, so a single step at the end serves all four.
    std::function<void(Collider&)> setShape;
    if (shape == "box") {
        node.ExpectOnly({"shape", "size", "center", "trigger"});
        glm::vec3 size = node["size"].Vec3();
        // A size of 0 is accepted, so a box may be flat; only negative sizes fail.
        if (size.x < 0 || size.y < 0 || size.z < 0)
            node["size"].Fail("sizes of 0 or more");
        setShape = [size](Collider& c) { c.SetBox(size); };
    } else if (shape == "sphere") {
        node.ExpectOnly({"shape", "radius", "center", "trigger"});
        float radius = node["radius"].Float(0, 1e4f);
        setShape = [radius](Collider& c) { c.SetSphere(radius); };
    } else if (shape == "capsule") {
        node.ExpectOnly({"shape", "radius", "height", "axis", "center", "trigger"});
        float radius = node["radius"].Float(0, 1e4f);
        float height = node["height"].Float(0, 1e4f);
        // Without "axis" the capsule lies along y.
        int axis = node.Has("axis") ? Axis(node["axis"]) : 1;
        setShape = [radius, height, axis](Collider& c) { c.SetCapsule(radius, height, axis); };
    } else if (shape == "mesh") {
        node.ExpectOnly({"shape", "vertices", "triangles", "center", "trigger"});
        // Read once and held by shared pointer, so the step does not copy the vertices for each
        // instance.
        auto mesh = ReadMesh(node);
        setShape = [mesh](Collider& c) { c.SetMesh(mesh); };
    } else {
        node["shape"].Fail("one of box, sphere, capsule, mesh");
    }
    return [setShape, center, trigger](SceneObject& object, InstanceContext&) {
        Collider& c = object.AddBehaviour<Collider>();
        setShape(c);
        c.SetCenter(center);
        c.SetTrigger(trigger);
    };
}

// Takes one collider or an array of them. An array of three puts three Collider behaviours on the
// same object, in file order; an empty array adds none.
ObjectStep ReadColliders(const JsonNode& node, LoadContext&) {
    if (!node.IsArray())
        return ReadCollider(node);
    std::vector<ObjectStep> steps;
    for (std::size_t i = 0; i < node.Size(); ++i)
        steps.push_back(ReadCollider(node.At(i)));
    return [steps](SceneObject& object, InstanceContext& instance) {
        for (const ObjectStep& step : steps)
            step(object, instance);
    };
}

// Every member is optional: an empty object gives a dynamic body of mass 1 with gravity,
// collisions, no drag and an angular drag of 0.05. The lower limit keeps a given mass above zero.
ObjectStep ReadBody(const JsonNode& node, LoadContext&) {
    node.ExpectOnly({"mass", "kinematic", "useGravity", "detectCollisions", "drag", "angularDrag"});
    const float mass = node.Has("mass") ? node["mass"].Float(1e-4f, 1e6f) : 1.f;
    const float drag = node.Has("drag") ? node["drag"].Float(0, 1) : 0.f;
    const float angularDrag = node.Has("angularDrag") ? node["angularDrag"].Float(0, 1) : 0.05f;
    const bool kinematic = node.Bool("kinematic", false);
    const bool useGravity = node.Bool("useGravity", true);
    const bool detect = node.Bool("detectCollisions", true);
    return [=](SceneObject& object, InstanceContext&) {
        Rigidbody& body = object.AddBehaviour<Rigidbody>();
        body.SetMass(mass);
        body.SetDrag(drag);
        body.SetAngularDrag(angularDrag);
        body.SetKinematic(kinematic);
        body.SetUseGravity(useGravity);
        body.SetDetectCollisions(detect);
    };
}

// Cone and hinge limits are both read, checked and set whatever the type is, so a wrong hinge
// limit fails on a cone joint too.
ObjectStep ReadJoint(const JsonNode& node, LoadContext& context) {
    node.ExpectOnly({"type", "connectedBody", "anchor", "axis", "swing1", "swing2", "twist", "low", "high"});
    const std::string type = node["type"].String();
    if (type != "coneTwist" && type != "hinge")
        node["type"].Fail("coneTwist or hinge");
    // Stays empty when no body is named; the step then leaves the joint's connected body alone.
    std::optional<ObjectPath> connected;
    // Records the path together with the behaviour wanted at its end, to be checked once the file
    // is read.
    if (auto n = node.Find("connectedBody"))
        connected = context.Path(*n, typeid(Rigidbody));
    const glm::vec3 anchor = node.Vec3("anchor", glm::vec3(0));
    const glm::vec3 axis = node.Vec3("axis", {1, 0, 0});
    // Compares the squared length, so an axis shorter than about 0.000001 counts as zero. The
    // default axis passes.
    if (glm::dot(axis, axis) < 1e-12f)
        node["axis"].Fail("a non-zero axis");
    // The upper limit is 180 for every angle; the lower one is 0 for the cone angles and -180 for
    // the hinge limits.
    auto angle = [&](const char* key, float fallback, float min) {
        return node.Has(key) ? node[key].Float(min, 180) : fallback;
    };
    const float swing1 = angle("swing1", 45, 0), swing2 = angle("swing2", 45, 0),
                twist = angle("twist", 30, 0);
    const float low = angle("low", -90, -180), high = angle("high", 90, -180);
    // Defaults take part: "low" at 100 without "high" fails against 90. Equal limits pass.
    if (low > high)
        node["low"].Fail("a low limit no higher than the high one");
    const bool hinge = type == "hinge";
    return [=](SceneObject& object, InstanceContext& instance) {
        Joint& joint = object.AddBehaviour<Joint>();
        joint.SetKind(hinge ? Joint::Kind::Hinge : Joint::Kind::ConeTwist);
        joint.SetAnchor(anchor);
        joint.SetAxis(axis);
        joint.SetConeLimits(swing1, swing2, twist);
        joint.SetHingeLimits(low, high);
        // The other body may not be built yet, so the lookup waits for RunLater. The joint and the
        // instance are captured by reference and must both live until then; the path is copied.
        if (connected)
            instance.Later([&joint, path = *connected, &instance] {
                SceneObject* target = instance.Find(path);
                // A path that finds no object, or one without a Rigidbody, passes nullptr.
                joint.SetConnectedBody(target ? target->GetBehaviour<Rigidbody>() : nullptr);
            });
    };
}

ObjectStep ReadAgent(const JsonNode& node, LoadContext&) {
    node.ExpectOnly({"radius", "height", "speed", "acceleration", "angularSpeed", "stoppingDistance"});
    // A temporary agent that supplies the defaults, so they are kept in NavAgent alone. Stopping
    // distance is the exception and falls back to 0 here.
    NavAgent defaults;
    const float radius = node.Has("radius") ? node["radius"].Float(0, 20) : defaults.Radius();
    const float height = node.Has("height") ? node["height"].Float(0.01f, 20) : defaults.Height();
    const float speed = node.Has("speed") ? node["speed"].Float(0, 100) : defaults.Speed();
    const float acceleration =
        node.Has("acceleration") ? node["acceleration"].Float(0, 1000) : defaults.Acceleration();
    const float angular =
        node.Has("angularSpeed") ? node["angularSpeed"].Float(0, 1e5f) : defaults.AngularSpeed();
    const float stopping = node.Has("stoppingDistance") ? node["stoppingDistance"].Float(0, 100) : 0.f;
    return [=](SceneObject& object, InstanceContext&) {
        NavAgent& agent = object.AddBehaviour<NavAgent>();
        agent.SetRadius(radius);
        agent.SetHeight(height);
        agent.SetSpeed(speed);
        agent.SetAcceleration(acceleration);
        agent.SetAngularSpeed(angular);
        agent.SetStoppingDistance(stopping);
    };
}

// The section is a plain string, not an object. The check comes first, so whatever is not
// "walkable" below must be "obstacle".
ObjectStep ReadNav(const JsonNode& node, LoadContext&) {
    const std::string kind = node.String();
    if (kind != "walkable" && kind != "obstacle")
        node.Fail("walkable or obstacle");
    const auto k = kind == "walkable" ? NavGeometry::Kind::Walkable : NavGeometry::Kind::Obstacle;
    return [k](SceneObject& object, InstanceContext&) { object.AddBehaviour<NavGeometry>(k); };
}

// Shape and material are read at load, so a fault in them is reported with the file rather than
// when an object is built.
ObjectStep ReadRenderer(const JsonNode& node, LoadContext&) {
    const std::string shape = node["shape"].Name();
    const std::string material = node["material"].Name();
    // A copy of the whole section, so settings that are not looked at here still reach the
    // renderer.
    const nlohmann::ordered_json section = node.Raw();
    return [=](SceneObject& object, InstanceContext&) {
        RendererSpec& described = object.AddBehaviour<RendererSpec>();
        described.shape = shape;
        described.material = material;
        described.section = section;
    };
}

ObjectStep ReadAnimator(const JsonNode& node, LoadContext&) {
    // A list is a rider's animator followed by its mount's; the first one is the object's own.
    std::string controller;
    if (node.IsArray()) {
        if (node.Size() == 0)
            node.Fail("at least one animator");
        // Every entry's controller is read, so a fault in a later one is still found, but only the
        // first is kept: a list with "Rider" and "Horse" stores "Rider".
        for (std::size_t i = 0; i < node.Size(); ++i) {
            const std::string name = node.At(i)["controller"].Name();
            if (i == 0)
                controller = name;
        }
    } else {
        controller = node["controller"].Name();
    }
    // Keeps the whole list, which is where the later animators can still be found.
    const nlohmann::ordered_json section = node.Raw();
    return [=](SceneObject& object, InstanceContext&) {
        AnimatorSpec& described = object.AddBehaviour<AnimatorSpec>();
        described.controller = controller;
        described.section = section;
    };
}

} // namespace

// Runs from the ContentRegistry constructor, when its maps already exist. The type given must be
// the behaviour the step adds, because IsAttachedType and TypeLabel rely on it.
void RegisterEngineSections(ContentRegistry& registry) {
    registry.RegisterSection("collider", ReadColliders, typeid(Collider));
    registry.RegisterSection("body", ReadBody, typeid(Rigidbody));
    registry.RegisterSection("joint", ReadJoint, typeid(Joint));
    registry.RegisterSection("agent", ReadAgent, typeid(NavAgent));
    registry.RegisterSection("nav", ReadNav, typeid(NavGeometry));
    registry.RegisterSection("renderer", ReadRenderer, typeid(RendererSpec));
    registry.RegisterSection("animator", ReadAnimator, typeid(AnimatorSpec));
}

} // namespace Engine
