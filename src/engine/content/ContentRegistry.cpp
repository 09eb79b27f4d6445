/*
 * Keeps the readers for sections and behaviour types in two maps, found by name or by the type
 * they attach. The engine's own sections go in at construction, so a layer that registers one of
 * those names afterwards replaces the reader.
 */
#include "engine/content/ContentRegistry.h"

namespace Engine {

void RegisterEngineSections(ContentRegistry& registry);

namespace {

// Joins the names in map order, for example "agent, animator, body".
std::string Names(const std::map<std::string, ContentRegistry::Entry, std::less<>>& entries) {
    std::string names;
    for (const auto& [name, entry] : entries)
        names += (names.empty() ? "" : ", ") + name;
    return names.empty() ? "none registered" : names;
}

} // namespace

ContentRegistry::ContentRegistry() {
    RegisterEngineSections(*this);
}

void ContentRegistry::RegisterSection(std::string name, SectionReader reader, std::type_index attaches) {
    _sections.insert_or_assign(std::move(name), Entry{std::move(reader), attaches});
}

void ContentRegistry::RegisterBehaviour(std::string type, SectionReader reader, std::type_index attaches) {
    _behaviours.insert_or_assign(std::move(type), Entry{std::move(reader), attaches});
}

const ContentRegistry::Entry* ContentRegistry::Section(std::string_view name) const {
    auto it = _sections.find(name);
    return it == _sections.end() ? nullptr : &it->second;
}

const ContentRegistry::Entry* ContentRegistry::BehaviourType(std::string_view type) const {
    auto it = _behaviours.find(type);
    return it == _behaviours.end() ? nullptr : &it->second;
}

// Behaviour types are searched before sections, each in name order, and the first match wins. The
// pointer is to the map's own key, so it lasts as long as that entry.
const std::string* ContentRegistry::NameOfType(std::type_index type) const {
    for (const auto* entries : {&_behaviours, &_sections})
        for (const auto& [name, entry] : *entries)
            if (entry.attaches == type)
                return &name;
    return nullptr;
}

std::string ContentRegistry::SectionNames() const {
    return Names(_sections);
}

std::string ContentRegistry::BehaviourNames() const {
    return Names(_behaviours);
}

} // namespace Engine
