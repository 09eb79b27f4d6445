/*
 * Maps the saved state to an object graph and back. Serialize builds a root object whose members
 * point to the parts, and lets NrbfWriter turn the graph into bytes. Deserialize has NrbfReader
 * rebuild the graph, then ReadParts looks up each part by name, checks its class and copies its
 * fields. The helpers below report a mismatch by throwing SaveReadError, which Deserialize catches
 * and turns into an ordinary error result.
 */
#include "game/core/save/SaveFormatter.h"

#include "game/core/save/NrbfReader.h"
#include "game/core/save/NrbfWriter.h"
#include "game/core/save/SaveReadError.h"
#include "game/core/save/SaveService.h"

#include <fmt/format.h>

namespace Tavrine {
namespace {

// These names are both written to the stream and compared on reading, so changing one makes files
// saved under the old name unreadable.
constexpr std::string_view saveServiceClass = "Client.SaveService";
constexpr std::string_view moneyServiceClass = "Client.MoneyService";
constexpr std::string_view upgradeSavesClass = "Client.UpgradeSaves";
constexpr std::string_view levelSavesClass = "Client.LevelSaves";
constexpr std::string_view playerSavesClass = "Client.PlayerSaves";
constexpr std::string_view netServiceSavesClass = "Client.NetServiceSaves";

// The type name stays empty because the writer asks for it only with references and nulls, and the
// fields made here hold plain values.
NrbfMember Field(std::string_view name, NrbfValue value) {
    return {std::string(name), {}, value};
}

/// Adds the root's member for a part and, when the part is present, the part's object.
void AddPart(NrbfGraph& graph, std::string_view member, std::string_view className, bool present,
             std::vector<NrbfMember> fields, std::int32_t& nextId) {
    // The member starts as null and becomes a reference only for a present part, so the root lists
    // an absent part too.
    NrbfMember reference{std::string(member), std::string(className), NrbfNull{}};
    if (present)
        reference.value = NrbfReference{nextId};
    // The root has to be the first object in the graph, since front() is how it is found here.
    graph.objects.front().members.push_back(std::move(reference));
    // The number rises only after the reference above has taken it, so both carry the same one.
    // With only money and level present, they get 3 and 4, and the absent parts use up no number.
    if (present)
        graph.objects.push_back({nextId++, std::string(className), std::move(fields)});
}

// The pointer leads into the object's own member, so it is good only while the graph lives and is
// not changed.
const NrbfValue* FindValue(const NrbfObject& object, std::string_view name) {
    const NrbfMember* member = object.FindMember(name);
    return member ? &member->value : nullptr;
}

/// What a value is, for messages.
std::string Kind(const NrbfValue& value) {
    struct Namer {
        std::string operator()(NrbfNull) const { return "null"; }
        std::string operator()(bool) const { return "a boolean"; }
        std::string operator()(std::int32_t) const { return "a 32-bit integer"; }
        std::string operator()(NrbfReference) const { return "an object"; }
        std::string operator()(NrbfOtherValue other) const {
            // A primitive type of zero stands for a string here; other numbers are printed as they
            // are.
            return other.primitiveType ? fmt::format("a value of primitive type {}", other.primitiveType)
                                       : "a string";
        }
    };
    return std::visit(Namer{}, value);
}

// Being noreturn lets Primitive end on this call without a return value after it.
[[noreturn]] void Mismatch(const NrbfObject& object, std::string_view member, std::string expected,
                           std::string found) {
    throw SaveReadError(Engine::Error{"", fmt::format("{}.{}", object.className, member), std::move(expected),
                                      std::move(found)});
}

// A missing member gives the fallback, but a member that is there with another type throws, null
// included. Nothing is converted: the integer 1 is refused where a boolean is expected.
template <class T>
T Primitive(const NrbfObject& object, std::string_view name, T fallback, std::string_view typeName) {
    const NrbfValue* value = FindValue(object, name);
    if (!value)
        return fallback;
    if (const T* typed = std::get_if<T>(value))
        return *typed;
    Mismatch(object, name, std::string(typeName), Kind(*value));
}

std::int32_t Int(const NrbfObject& object, std::string_view name) {
    return Primitive<std::int32_t>(object, name, 0, "a 32-bit integer");
}

bool Bool(const NrbfObject& object, std::string_view name) {
    return Primitive<bool>(object, name, false, "a boolean");
}

/// The object of the root's part `member`, or null when the part is absent.
const NrbfObject* Part(const NrbfGraph& graph, const NrbfObject& root, std::string_view member,
                       std::string_view className) {
    const NrbfValue* value = FindValue(root, member);
    // An absent member and an explicit null mean the same: the part was not saved. Any other value
    // that is not a reference is a mismatch.
    if (!value || std::holds_alternative<NrbfNull>(*value))
        return nullptr;
    const NrbfReference* reference = std::get_if<NrbfReference>(value);
    if (!reference)
        Mismatch(root, member, fmt::format("a {}", className), Kind(*value));
    const NrbfObject* object = graph.FindObject(reference->id);
    // A reference says nothing about its target's class, so the class is compared before the
    // fields are read; otherwise missing fields would quietly turn into defaults.
    if (object->className != className)
        Mismatch(root, member, fmt::format("a {}", className), fmt::format("a {}", object->className));
    return object;
}

// Sets only the parts that the graph holds and leaves the other pointers null. A mismatch in a
// later part throws after earlier ones were already filled, so the state is of use only when this
// returns normally.
void ReadParts(const NrbfGraph& graph, Client::SaveService& state) {
    const NrbfObject& root = *graph.FindObject(graph.rootId);
    if (root.className != saveServiceClass)
        throw SaveReadError(Engine::Error{"", "the root object", fmt::format("a {}", saveServiceClass),
                                          fmt::format("a {}", root.className)});
    if (const NrbfObject* money = Part(graph, root, "moneyService", moneyServiceClass)) {
        state.moneyService = std::make_unique<Client::MoneyService>();
        state.moneyService->SetAmount(Int(*money, "_amount"));
        // Assigned after SetAmount so that the flag from the file is the one that stays.
        state.moneyService->isDirty = Bool(*money, "isDirty");
    }
    // The values are matched to the struct's fields by position, so their order must follow the
    // declaration in UpgradeSaves; a swap of two integers would still compile.
    if (const NrbfObject* upgrades = Part(graph, root, "upgradeSaves", upgradeSavesClass))
        state.upgradeSaves = std::make_unique<Client::UpgradeSaves>(Client::UpgradeSaves{
            Int(*upgrades, "unitsLevel"), Int(*upgrades, "hpLevel"), Int(*upgrades, "damageLevel")});
    if (const NrbfObject* level = Part(graph, root, "levelSaves", levelSavesClass))
        state.levelSaves = std::make_unique<Client::LevelSaves>(Client::LevelSaves{Int(*level, "level")});
    if (const NrbfObject* player = Part(graph, root, "playerSaves", playerSavesClass))
        state.playerSaves = std::make_unique<Client::PlayerSaves>(
            Client::PlayerSaves{Int(*player, "openUnitsCount"), Int(*player, "experience")});
    if (const NrbfObject* net = Part(graph, root, "netServiceSaves", netServiceSavesClass))
        state.netServiceSaves =
            std::make_unique<Client::NetServiceSaves>(Client::NetServiceSaves{Bool(*net, "isGdrpFirstShow")});
}

} // namespace

std::vector<std::uint8_t> SaveFormatter::Serialize(const Client::SaveService& state) {
    NrbfGraph graph;
    graph.rootId = 1;
    graph.objects.push_back({1, std::string(saveServiceClass), {}});
    // Numbers 1 and 2 are taken by the root and the binary library, so the parts start at 3.
    std::int32_t nextId = 3;
    const Client::MoneyService* money = state.moneyService.get();
    // The pointer itself serves as the presence flag. The conditional keeps an absent part from
    // being dereferenced, because the field list is built before AddPart can look at that flag.
    // The order of the AddPart calls decides the order of the root's members and the object
    // numbers; reading goes by name and does not depend on it.
    AddPart(graph, "moneyService", moneyServiceClass, money,
            money ? std::vector{Field("isDirty", money->isDirty), Field("_amount", money->Amount())}
                  : std::vector<NrbfMember>{},
            nextId);
    const Client::UpgradeSaves* upgrades = state.upgradeSaves.get();
    AddPart(graph, "upgradeSaves", upgradeSavesClass, upgrades,
            upgrades
                ? std::vector{Field("unitsLevel", upgrades->unitsLevel), Field("hpLevel", upgrades->hpLevel),
                              Field("damageLevel", upgrades->damageLevel)}
                : std::vector<NrbfMember>{},
            nextId);
    const Client::LevelSaves* level = state.levelSaves.get();
    AddPart(graph, "levelSaves", levelSavesClass, level,
            level ? std::vector{Field("level", level->level)} : std::vector<NrbfMember>{}, nextId);
    const Client::PlayerSaves* player = state.playerSaves.get();
    AddPart(graph, "playerSaves", playerSavesClass, player,
            player ? std::vector{Field("openUnitsCount", player->openUnitsCount),
                                 Field("experience", player->experience)}
                   : std::vector<NrbfMember>{},
            nextId);
    const Client::NetServiceSaves* net = state.netServiceSaves.get();
    AddPart(graph, "netServiceSaves", netServiceSavesClass, net,
            net ? std::vector{Field("isGdrpFirstShow", net->isGdrpFirstShow)} : std::vector<NrbfMember>{},
            nextId);
    return NrbfWriter::Write(graph, libraryName);
}

Engine::Result<Client::SaveService> SaveFormatter::Deserialize(std::span<const std::uint8_t> bytes) {
    Engine::Result<NrbfGraph> graph = NrbfReader::Read(bytes);
    if (!graph)
        return graph.Err();
    try {
        // The state is local to the try block, so a mismatch halfway through drops the parts read
        // so far and the caller gets only the error.
        Client::SaveService state;
        ReadParts(*graph, state);
        return state;
    } catch (const SaveReadError& mismatch) {
        return mismatch.Error();
    }
}

} // namespace Tavrine
