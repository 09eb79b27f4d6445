/*
 * Fills the game's configuration records from parsed JSON, through one `Read` overload for each
 * record type. The `Config` reader is the root: it reads its own members and hands each nested
 * section to that section's overload. Members are optional where they are taken with `Find` or a
 * helper built on it, and an absent one leaves the record's default in place. A wrong value is
 * reported through `Fail` on the node closest to the mistake. The lock items are the one input
 * from outside the node: their map must be filled before the readers that take it run, because
 * names are resolved on the spot.
 */
#include "game/core/config/ConfigRecords.h"

#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <fmt/format.h>

namespace Client {
namespace {

/// A physics layer number, 0 to 31.
std::int32_t Layer(const Engine::JsonNode& node) {
    // The upper bound also protects `LayerMask`, which shifts a 32-bit 1 by this number: a shift
    // by 32 or more would be undefined.
    return node.Int(0, 31);
}

/// A list of physics layer numbers, as a bit mask.
std::uint32_t LayerMask(const Engine::JsonNode& node) {
    // Each layer sets its own bit, so [0, 3] gives 1 | 8 = 9. A repeated layer changes nothing,
    // and an empty list gives 0, a mask that matches no layer.
    std::uint32_t mask = 0;
    for (const Engine::JsonNode& layer : node.Elements())
        mask |= 1u << Layer(layer);
    return mask;
}

/// Reads the member `key` when present and refuses a value below `min`: a count, price or time
/// below it has no meaning in the game.
template <class V> void ReadAtLeast(Engine::JsonObject& o, std::string_view key, V& out, V min) {
    // The node is kept so that a failure can point at the member itself. An absent member returns
    // before the comparison, so the default in `out` is left as it is and is not checked.
    auto member = o.Find(key);
    if (!member)
        return;
    o.Read(key, out);
    // The bound itself is allowed: with `min` 0, a 0 passes and -1 is refused. `out` already holds
    // the refused value by then, so a record whose reading failed must not be used.
    if (out < min)
        member->Fail(fmt::format("a value of at least {}", min));
}

/// Reads the member `key` when present and refuses a value above `max`.
template <class V> void ReadAtMost(Engine::JsonObject& o, std::string_view key, V& out, V max) {
    // Mirrors `ReadAtLeast`: absent members keep their unchecked default, and a value equal to
    // `max` passes.
    auto member = o.Find(key);
    if (!member)
        return;
    o.Read(key, out);
    if (out > max)
        member->Fail(fmt::format("a value of at most {}", max));
}

/// [x, y, z, w]
glm::quat Quat(const Engine::JsonNode& node) {
    // The shape is checked before any element is touched, since the line below indexes up to 3.
    if (!node.IsArray() || node.Size() != 4)
        node.Fail("an array of 4 numbers [x, y, z, w]");
    // The file puts w last while the glm constructor takes it first, hence index 3 in front: [0,
    // 0, 0, 1] becomes the identity rotation. The numbers are not normalised here.
    return glm::quat(node.At(3).Float(), node.At(0).Float(), node.At(1).Float(), node.At(2).Float());
}

// Resolves a list of lock item names to entries of `items`, keeping the file's order and any
// repeats. The result shares ownership of the map's entries instead of copying them, so a name
// used in several lists leads to the same object. An empty list comes back empty; each caller
// refuses it with a message of its own.
std::vector<std::shared_ptr<const PlayerLockItemConfig>> LockItemList(const Engine::JsonNode& node,
                                                                      const PlayerLockItems& items) {
    std::vector<std::shared_ptr<const PlayerLockItemConfig>> list;
    for (const Engine::JsonNode& element : node.Elements()) {
        // The lookup uses the entry's key in the map, so the spelling has to match exactly.
        auto found = items.find(element.String());
        if (found == items.end())
            element.Fail("the name of an entry of /playerLockItems");
        // Dereferencing `found` relies on `Fail` not returning, since for an unknown name it is
        // the end iterator.
        list.push_back(found->second);
    }
    return list;
}

// Requires strictly rising levels. `rows` must hold exactly one row for each element of `node`, in
// the same order, because the index of the offending row picks the element to blame. That is why
// the callers clear their vector before filling it.
template <class Row> void ExpectAscendingLevels(const Engine::JsonNode& node, const std::vector<Row>& rows) {
    // Starts at the second row, so an empty or single-row table passes. Levels 1, 5, 5 fail at
    // index 2, as an equal level is refused too.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].level <= rows[i - 1].level)
            node.Elements()[i].Fail(
                fmt::format("a \"level\" above {}, the level of the row before", rows[i - 1].level));
}

void Read(const Engine::JsonNode& node, UpgradeConfig::Cost& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        // The bound is cast to the field's own type because `ReadAtLeast` deduces one type from
        // both arguments; a plain 0 would not compile for a field that is not an `int`. The same
        // goes for the other casts of this kind.
        ReadAtLeast(o, "costLevel1", record.costLevel1, decltype(record.costLevel1)(0));
        ReadAtLeast(o, "costLevel2", record.costLevel2, decltype(record.costLevel2)(0));
        ReadAtLeast(o, "costLevel3", record.costLevel3, decltype(record.costLevel3)(0));
        ReadAtLeast(o, "costAddLevel4_9", record.costAddLevel4_9, decltype(record.costAddLevel4_9)(0));
        ReadAtLeast(o, "costAddLevel10_Infinity", record.costAddLevel10_Infinity,
                    decltype(record.costAddLevel10_Infinity)(0));
    });
}

void Read(const Engine::JsonNode& node, AdsConfig::AppLovin::Platform& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        o.Read("interstitialKey", record.interstitialKey);
        o.Read("rewardedKey", record.rewardedKey);
        o.Read("bannerKey", record.bannerKey);
    });
}

/// Reads the member `key` of `object`, if present, with the record reader of its type.
template <class Record, class... Context>
void ReadMember(Engine::JsonObject& object, std::string_view key, Record& record, const Context&... context) {
    // The overload is chosen by the type of `record`, and `context` passes on extras such as the
    // lock items. Overloads in `Client` are found through the record's namespace even when defined
    // further down. Those in the unnamed namespace are not, so the readers of `Cost` and
    // `Platform` must stay above this template.
    if (auto member = object.Find(key))
        Read(*member, record, context...);
}

} // namespace

void Read(const Engine::JsonNode& node, EnemyConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        o.Read("canExitOfAttackDoorIfSelfHit", record.canExitOfAttackDoorIfSelfHit);
    });
}

void Read(const Engine::JsonNode& node, CharactersConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        ReadAtLeast(o, "ragdollLieDownDuration", record.ragdollLieDownDuration, 0.0f);
    });
}

void Read(const Engine::JsonNode& node, UpgradeConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        // Each of the three upgrades is an optional section, and so is the "cost" inside it.
        // Leaving out "cost" keeps all its default prices, and giving only some prices changes
        // just those.
        if (auto units = o.Find("units"))
            units->ReadObject([&](Engine::JsonObject& u) { ReadMember(u, "cost", record.units.cost); });
        if (auto hp = o.Find("hp"))
            hp->ReadObject([&](Engine::JsonObject& h) {
                ReadMember(h, "cost", record.hp.cost);
                ReadAtLeast(h, "multiplier", record.hp.multiplier, decltype(record.hp.multiplier)(0));
            });
        if (auto damage = o.Find("damage"))
            damage->ReadObject([&](Engine::JsonObject& d) {
                ReadMember(d, "cost", record.damage.cost);
                ReadAtLeast(d, "multipler", record.damage.multipler, decltype(record.damage.multipler)(0));
            });
    });
}

void Read(const Engine::JsonNode& node, LevelConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        // The node is held in a variable so that the check for an empty list can blame "levels"
        // and not the whole record.
        Engine::JsonNode levels = o["levels"];
        record.levels = levels.Strings();
        if (record.levels.empty())
            levels.Fail("at least one level scene name");
    });
}

void Read(const Engine::JsonNode& node, PlayerLockItemConfig& record) {
    using Type = PlayerLockItemConfig::Type;
    node.ReadObject([&](Engine::JsonObject& o) {
        // Without a "type" the record's default type stays, and the check at the end of this
        // reader applies to that default.
        if (auto type = o.Find("type"))
            record.type =
                type->Enum<Type>({{"Unit", Type::Unit}, {"Arrow", Type::Arrow}, {"Stone", Type::Stone}});
        o.Read("characterPrefab", record.characterPrefab);
        o.Read("sprite", record.sprite);
        o.Read("spriteBackground", record.spriteBackground);
        o.Read("slingshotQueueSprite", record.slingshotQueueSprite);
        o.Read("textForWinScreen", record.textForWinScreen);
        // Comes last because it combines two members, each of which may be absent. For the same
        // reason the failure is put on the whole object: an Arrow without a "characterPrefab"
        // passes, a Unit without one does not.
        if (record.type == Type::Unit && record.characterPrefab.empty())
            o.Node().Fail("a \"characterPrefab\" naming the character template that a Unit item shoots");
    });
}

void Read(const Engine::JsonNode& node, PlayerExperienceConfig& record, const PlayerLockItems& items) {
    node.ReadObject([&](Engine::JsonObject& o) {
        Engine::JsonNode lockItems = o["lockItems"];
        record.lockItems = LockItemList(lockItems, items);
        if (record.lockItems.empty())
            lockItems.Fail("at least one lock item");
        Engine::JsonNode table = o["experiencePerLevel"];
        // Rows from the file replace any default rows, and the indexes of the vector and the table
        // stay in step for the level check below.
        record.experiencePerLevel.clear();
        for (const Engine::JsonNode& row : table.Elements())
            row.ReadObject([&](Engine::JsonObject& r) {
                auto& item = record.experiencePerLevel.emplace_back();
                ReadAtLeast(r, "level", item.level, decltype(item.level)(0));
                // The minimum is 1, so a written 0 is refused.
                ReadAtLeast(r, "experience", item.experience, decltype(item.experience)(1));
            });
        if (record.experiencePerLevel.empty())
            table.Fail("at least one row");
        // Runs after all rows are read. A row without a "level" keeps the default, so two such
        // rows in succession are equal and are refused.
        ExpectAscendingLevels(table, record.experiencePerLevel);
    });
}

void Read(const Engine::JsonNode& node, LevelGroupConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        // Pairs each key with a pointer to its field, so that both icons share one check and the
        // write through `icon` lands in the record.
        for (auto [name, icon] : {std::pair{"cellBossIcon", &record.cellBossIcon},
                                  std::pair{"cellMarkIcon", &record.cellMarkIcon}}) {
            Engine::JsonNode node = o[name];
            *icon = node.String();
            if (icon->empty())
                node.Fail("the name of the sprite the group popup shows on a boss cell");
        }
        if (auto color = o.Find("passedColor"))
            record.passedColor = color->Color();
        if (auto color = o.Find("currentColor"))
            record.currentColor = color->Color();
        if (auto color = o.Find("nextColor"))
            record.nextColor = color->Color();
        Engine::JsonNode groups = o["groups"];
        record.groups.clear();
        // Counts over all groups together: one group may have no levels as long as another has
        // some. An empty "groups" list leaves the count at 0 and is refused by the same check.
        std::size_t levelCount = 0;
        for (const Engine::JsonNode& element : groups.Elements())
            element.ReadObject([&](Engine::JsonObject& g) {
                auto& group = record.groups.emplace_back();
                g.Read("name", group.name);
                Engine::JsonNode sprites = g["sprites"];
                group.sprites = sprites.Strings();
                // The group popup alternates between the first two after every round of the groups.
                if (group.sprites.size() < 2 || std::ranges::any_of(group.sprites, &std::string::empty))
                    sprites.Fail("the names of at least two sprites of the group");
                g.Read("levels", group.levels);
                levelCount += group.levels.size();
            });
        if (levelCount == 0)
            groups.Fail("groups holding at least one level");
    });
}

void Read(const Engine::JsonNode& node, UpgradePopupConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        // Starts at 1, unlike the minimum level below, for which 0 is accepted.
        ReadAtLeast(o, "unitsMaxLevel", record.unitsMaxLevel, decltype(record.unitsMaxLevel)(1));
        ReadAtLeast(o, "minLevelForShow", record.minLevelForShow, decltype(record.minLevelForShow)(0));
    });
}

void Read(const Engine::JsonNode& node, WavePointSharedConfig& record) {
    using Method = WavePointSharedConfig::GetWaveUnitsCountConfig::Method;
    node.ReadObject([&](Engine::JsonObject& o) {
        auto rule = o.Find("getWaveUnitsCountConfig");
        // Leaves only this callback; the record keeps its default rule.
        if (!rule)
            return;
        auto& count = record.getWaveUnitsCountConfig;
        rule->ReadObject([&](Engine::JsonObject& r) {
            ReadAtLeast(r, "needPlayerUnitsLevelForApply", count.needPlayerUnitsLevelForApply,
                        decltype(count.needPlayerUnitsLevelForApply)(0));
            if (auto method = r.Find("method"))
                count.method = method->Enum<Method>(
                    {{"A_StartCount_PlayerUnitsLevel", Method::A_StartCount_PlayerUnitsLevel},
                     {"B_PlayerUnitsLevel_Random", Method::B_PlayerUnitsLevel_Random}});
            if (auto a = r.Find("methodAConfig"))
                a->ReadObject([&](Engine::JsonObject& m) {
                    // Goes through a local because the value is stored with a setter. The local
                    // starts from the current value, so an absent member hands the setter what was
                    // already there.
                    std::int32_t minuend = count.methodAConfig.unitsLevelMinuend;
                    m.Read("unitsLevelMinuend", minuend);
                    count.methodAConfig.SetUnitsLevelMinuend(minuend);
                });
            if (auto b = r.Find("methodBConfig"))
                b->ReadObject([&](Engine::JsonObject& m) {
                    ReadAtLeast(m, "termMin", count.methodBConfig.termMin,
                                decltype(count.methodBConfig.termMin)(0));
                    // The bound is the `termMin` read just before, so the two reads cannot be
                    // swapped. With a `termMin` of 3, a "termMax" of 2 is refused and 3 passes.
                    ReadAtLeast(m, "termMax", count.methodBConfig.termMax,
                                decltype(count.methodBConfig.termMax)(count.methodBConfig.termMin));
                });
        });
    });
}

void Read(const Engine::JsonNode& node, WinRewardConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        // Has no upper bound of its own; the comparison after both reads holds it to `coinsMax`.
        ReadAtLeast(o, "coinsMin", record.coinsMin, decltype(record.coinsMin)(0));
        ReadAtMost(o, "coinsMax", record.coinsMax, WinRewardConfig::kMostCoins);
        // Checked after both are read: a "coinsMin" alone may lift the smallest above the default largest.
        if (record.coinsMax < record.coinsMin) {
            // Blames "coinsMax" if the file has it, otherwise the whole object, as there is no
            // member to point at. The value found is passed explicitly so that the message shows
            // the number compared, even when it is the default: 50 against 20 reports 20.
            const auto coinsMax = o.Find("coinsMax");
            (coinsMax ? *coinsMax : o.Node())
                .Fail(fmt::format("a \"coinsMax\" of at least \"coinsMin\" ({})", record.coinsMin),
                      std::to_string(record.coinsMax));
        }
    });
}

void Read(const Engine::JsonNode& node, SpecialUnitButtonConfig& record, const PlayerLockItems& items) {
    using QueueAddedType = SpecialUnitButtonConfig::QueueAddedType;
    node.ReadObject([&](Engine::JsonObject& o) {
        if (auto type = o.Find("queueAddedType"))
            record.queueAddedType =
                type->Enum<QueueAddedType>({{"One", QueueAddedType::One}, {"Round", QueueAddedType::Round}});
        Engine::JsonNode list = o["list"];
        // Cleared for the same reason as the experience table: entries must line up with the
        // elements of "list" when the levels are compared.
        record.list.clear();
        for (const Engine::JsonNode& element : list.Elements())
            element.ReadObject([&](Engine::JsonObject& i) {
                auto& item = record.list.emplace_back();
                ReadAtLeast(i, "level", item.level, decltype(item.level)(0));
                Engine::JsonNode available = i["availableItems"];
                item.availableItems = LockItemList(available, items);
                if (item.availableItems.empty())
                    available.Fail("at least one lock item the special unit button may offer");
            });
        if (record.list.empty())
            list.Fail("at least one entry");
        ExpectAscendingLevels(list, record.list);
    });
}

void Read(const Engine::JsonNode& node, AdsConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        if (auto applovin = o.Find("applovin"))
            applovin->ReadObject([&](Engine::JsonObject& a) {
                a.Read("sdkKey", record.applovin.sdkKey);
                ReadMember(a, "android", record.applovin.android);
                ReadMember(a, "ios", record.applovin.ios);
            });
        ReadAtLeast(o, "interstitialCooldownInSeconds", record.interstitialCooldownInSeconds,
                    decltype(record.interstitialCooldownInSeconds)(0));
        ReadAtLeast(o, "minLevelForRewardedVideos", record.minLevelForRewardedVideos,
                    decltype(record.minLevelForRewardedVideos)(0));
        o.Read("privacyUrl", record.privacyUrl);
        // Looked up again so that only an address written in the file is checked; a default passes
        // through untouched. Either form is enough, a web address or a content page.
        if (auto url = o.Find("privacyUrl");
            url && !Engine::IsWebUrl(record.privacyUrl) && !Engine::IsContentPagePath(record.privacyUrl))
            url->Fail("a web address or the path of an .html page in the content folder",
                      "\"" + record.privacyUrl + "\"");
    });
}

void Read(const Engine::JsonNode& node, Config& record, const PlayerLockItems& items) {
    /// Team identifiers are 0 (the player) and 1 (the enemy); team-indexed arrays hold one entry each.
    constexpr std::size_t teamCount = 2;
    node.ReadObject([&](Engine::JsonObject& o) {
        Engine::JsonNode selfLayer = o["selfLayer"];
        record.selfLayer.clear();
        for (const Engine::JsonNode& layer : selfLayer.Elements())
            record.selfLayer.push_back(Layer(layer));
        // Other code picks entries by team identifier, so both a missing and a surplus entry are
        // refused.
        if (record.selfLayer.size() != teamCount)
            selfLayer.Fail("one layer for each team: [player, enemy]");
        Engine::JsonNode enemyMask = o["enemyMask"];
        record.enemyMask.clear();
        for (const Engine::JsonNode& mask : enemyMask.Elements())
            record.enemyMask.push_back(LayerMask(mask));
        // An entry may itself be an empty list, which gives that team a mask of 0; only the number
        // of entries is checked.
        if (record.enemyMask.size() != teamCount)
            enemyMask.Fail("one layer list for each team: [player, enemy]");
        if (auto type = o.Find("playerControllType"))
            record.playerControllType =
                type->Enum<PlayerControllType>({{"A", PlayerControllType::A}, {"B", PlayerControllType::B}});
        if (auto mask = o.Find("stoneMask"))
            record.stoneMask = LayerMask(*mask);
        o.Read("playerTeamMaterial", record.playerTeamMaterial);
        o.Read("arrowHitScale", record.arrowHitScale);
        ReadMember(o, "enemy", record.enemy);
        ReadMember(o, "characters", record.characters);
        ReadMember(o, "upgrade", record.upgrade);
        // These three sections are read by a direct call, while those passed to `ReadMember` may
        // be left out and then keep their defaults. `items` goes only to the two readers that
        // resolve lock item names.
        Read(o["level"], record.level);
        Read(o["playerExperience"], record.playerExperience, items);
        Read(o["levelGroupConfig"], record.levelGroupConfig);
        ReadMember(o, "upgradePopupConfig", record.upgradePopupConfig);
        ReadMember(o, "wavePointSharedConfig", record.wavePointSharedConfig);
        ReadMember(o, "specialUnitButtonConfig", record.specialUnitButtonConfig, items);
        ReadMember(o, "adsConfig", record.adsConfig);
        ReadMember(o, "winReward", record.winReward);
    });
}

void Read(const Engine::JsonNode& node, CameraConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        o.Read("sensitivity", record.sensitivity);
        o.Read("smoothModifier", record.smoothModifier);
        o.Read("maxAngleHorizontal", record.maxAngleHorizontal);
        o.Read("maxAngleVertical", record.maxAngleVertical);
    });
}

void Read(const Engine::JsonNode& node, CharacterConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        // The two members are read independently: an offset given without the flag is stored, not
        // refused.
        o.Read("useOverrideSlingshotRabberOffset", record.useOverrideSlingshotRabberOffset);
        o.Read("slingshotRabberOffset", record.slingshotRabberOffset);
    });
}

void Read(const Engine::JsonNode& node, CharacterProjectileConfig& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        ReadAtLeast(o, "damage", record.damage, decltype(record.damage)(0));
        o.Read("useParabolicTrajectory", record.useParabolicTrajectory);
        o.Read("needDestroyOnCollision", record.needDestroyOnCollision);
        o.Read("prefab", record.prefab);
        o.Read("trailPrefab", record.trailPrefab);
    });
}

void Read(const Engine::JsonNode& node, CharacterRagdoll2State& record) {
    node.ReadObject([&](Engine::JsonObject& o) {
        if (auto rotations = o.Find("rotations")) {
            // A list in the file replaces the stored one as a whole, even when it is empty, and
            // entries keep the file's order. Without the member the existing rotations stay; the
            // positions below follow the same rule.
            record.rotations.clear();
            for (const Engine::JsonNode& rotation : rotations->Elements())
                record.rotations.push_back(Quat(rotation));
        }
        if (auto positions = o.Find("positions")) {
            record.positions.clear();
            for (const Engine::JsonNode& position : positions->Elements())
                record.positions.push_back(position.Vec3());
        }
        o.Read("ragdollName", record.ragdollName);
    });
}

} // namespace Client
