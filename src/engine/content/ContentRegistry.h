#pragma once

#include "engine/content/FieldTable.h"
#include "engine/content/ObjectTree.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

/// Readers for the parts of an object in template and scene files, by name. Each layer registers
/// its own when the game starts, before the content is loaded:
///
/// - Behaviours, listed in an object's "behaviours" array as {"type": "<Type>", <fields>...}.
///   Most register a field table that binds JSON fields to members:
///
///       auto& view = registry.Behaviour<CharacterView>("CharacterView");
///       view.Field("damage", &CharacterView::damage)                 // checked as an integer
///           .Field("navAgent", &CharacterView::navAgent, Need::Required) // a path, e.g. "." or "Body"
///           .Field("characterRagdollPrefab", &CharacterView::ragdoll);   // a template name
///
///   A behaviour that needs more registers a BehaviourReader that reads the entry and returns the
///   step that attaches and fills the behaviour on each instance.
/// - Sections, members of an object such as "collider", "body", "renderer" or "animator": a
///   SectionReader gets the member's value. The engine registers "collider", "body", "joint",
///   "agent" and "nav", and stores "renderer" and "animator" as RendererSpec and AnimatorSpec
///   until the rendering and animation layers register readers of those names (a later
///   registration replaces an earlier one).
///
/// Readers run when a file loads: they throw through JsonNode::Fail (file, JSON path and what was
/// expected) and record references with LoadContext::Path, which are checked once the file is read.
/// The steps they return run on every instance, while the objects are still asleep; steps that
/// need other objects queue work with InstanceContext::Later.
class ContentRegistry {
public:
    using SectionReader = std::function<ObjectStep(const JsonNode& value, LoadContext& context)>;

    ContentRegistry();

    void RegisterSection(std::string name, SectionReader reader, std::type_index attaches = typeid(void));
    /// A behaviour type with a reader of its own; `attaches` is the behaviour type it adds.
    void RegisterBehaviour(std::string type, SectionReader reader, std::type_index attaches);
    /// A behaviour type read with a field table; returns the table to fill.
    template <class T> FieldTable<T>& Behaviour(std::string type) {
        auto table = std::make_shared<FieldTable<T>>();
        RegisterBehaviour(
            std::move(type),
            [table](const JsonNode& entry, LoadContext& context) -> ObjectStep {
                auto apply = table->Read(entry, context, "type");
                return [apply](SceneObject& object, InstanceContext& instance) {
                    apply(object.AddBehaviour<T>(), instance);
                };
            },
            typeid(T));
        return *table;
    }

    struct Entry {
        SectionReader read;
        std::type_index attaches;
    };
    const Entry* Section(std::string_view name) const;
    const Entry* BehaviourType(std::string_view type) const;
    /// The section or behaviour name registered as attaching `type`, or nullptr.
    const std::string* NameOfType(std::type_index type) const;
    std::string SectionNames() const;
    std::string BehaviourNames() const;

private:
    std::map<std::string, Entry, std::less<>> _sections;
    std::map<std::string, Entry, std::less<>> _behaviours;
};

} // namespace Engine
