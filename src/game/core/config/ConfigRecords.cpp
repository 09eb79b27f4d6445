#include "game/core/config/ConfigRecords.h"

#include <algorithm>
#include <fmt/format.h>

namespace Client {
namespace {

std::vector<std::shared_ptr<const PlayerLockItemConfig>> LockItemList(const ConfigNode& node,
                                                                      const PlayerLockItems& items) {
    std::vector<std::shared_ptr<const PlayerLockItemConfig>> list;
    for (const ConfigNode& element : node.Elements()) {
        auto found = items.find(element.String());
        if (found == items.end())
            element.Fail("the name of an entry of /playerLockItems");
        list.push_back(found->second);
    }
    return list;
}

template <class Row> void ExpectAscendingLevels(const ConfigNode& node, const std::vector<Row>& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].level <= rows[i - 1].level)
            node.Elements()[i].Fail(
                fmt::format("a \"level\" above {}, the level of the row before", rows[i - 1].level));
}

void Read(const ConfigNode& node, UpgradeConfig::Cost& record) {
    node.ReadObject([&](ConfigObject& o) {
        o.Read("costLevel1", record.costLevel1);
        o.Read("costLevel2", record.costLevel2);
        o.Read("costLevel3", record.costLevel3);
        o.Read("costAddLevel4_9", record.costAddLevel4_9);
        o.Read("costAddLevel10_Infinity", record.costAddLevel10_Infinity);
    });
}

void Read(const ConfigNode& node, AdsConfig::AppLovin::Platform& record) {
    node.ReadObject([&](ConfigObject& o) {
        o.Read("interstitialKey", record.interstitialKey);
        o.Read("rewardedKey", record.rewardedKey);
        o.Read("bannerKey", record.bannerKey);
    });
}

/// Reads the member `key` of `object`, if present, with the record reader of its type.
template <class Record, class... Context>
void ReadMember(ConfigObject& object, std::string_view key, Record& record, const Context&... context) {
    if (auto member = object.Member(key))
        Read(*member, record, context...);
}

} // namespace

void Read(const ConfigNode& node, EnemyConfig& record) {
    node.ReadObject([&](ConfigObject& o) {
        o.Read("canExitOfAttackDoorIfSelfHit", record.canExitOfAttackDoorIfSelfHit);
    });
}

void Read(const ConfigNode& node, CharactersConfig& record) {
    node.ReadObject(
        [&](ConfigObject& o) { o.Read("ragdollLieDownDuration", record.ragdollLieDownDuration); });
}

void Read(const ConfigNode& node, UpgradeConfig& record) {
    node.ReadObject([&](ConfigObject& o) {
        if (auto units = o.Member("units"))
            units->ReadObject([&](ConfigObject& u) { ReadMember(u, "cost", record.units.cost); });
        if (auto hp = o.Member("hp"))
            hp->ReadObject([&](ConfigObject& h) {
                ReadMember(h, "cost", record.hp.cost);
                h.Read("multiplier", record.hp.multiplier);
            });
        if (auto damage = o.Member("damage"))
            damage->ReadObject([&](ConfigObject& d) {
                ReadMember(d, "cost", record.damage.cost);
                d.Read("multipler", record.damage.multipler);
            });
    });
}

void Read(const ConfigNode& node, LevelConfig& record) {
    node.ReadObject([&](ConfigObject& o) {
        ConfigNode levels = o.Required("levels");
        record.levels = levels.Strings();
        if (record.levels.empty())
            levels.Fail("at least one level scene name");
    });
}

void Read(const ConfigNode& node, PlayerLockItemConfig& record) {
    using Type = PlayerLockItemConfig::Type;
    node.ReadObject([&](ConfigObject& o) {
        if (auto type = o.Member("type"))
            record.type =
                type->Enum<Type>({{"Unit", Type::Unit}, {"Arrow", Type::Arrow}, {"Stone", Type::Stone}});
        o.Read("characterPrefab", record.characterPrefab);
        o.Read("sprite", record.sprite);
        o.Read("spriteBackground", record.spriteBackground);
        o.Read("slingshotQueueSprite", record.slingshotQueueSprite);
        o.Read("textForWinScreen", record.textForWinScreen);
        if (record.type == Type::Unit && record.characterPrefab.empty())
            o.Node().Fail("a \"characterPrefab\" naming the character template that a Unit item shoots");
    });
}

void Read(const ConfigNode& node, PlayerExperienceConfig& record, const PlayerLockItems& items) {
    node.ReadObject([&](ConfigObject& o) {
        ConfigNode lockItems = o.Required("lockItems");
        record.lockItems = LockItemList(lockItems, items);
        if (record.lockItems.empty())
            lockItems.Fail("at least one lock item");
        ConfigNode table = o.Required("experiencePerLevel");
        record.experiencePerLevel.clear();
        for (const ConfigNode& row : table.Elements())
            row.ReadObject([&](ConfigObject& r) {
                auto& item = record.experiencePerLevel.emplace_back();
                r.Read("level", item.level);
                r.Read("experience", item.experience);
            });
        if (record.experiencePerLevel.empty())
            table.Fail("at least one row");
        ExpectAscendingLevels(table, record.experiencePerLevel);
    });
}

void Read(const ConfigNode& node, LevelGroupConfig& record) {
    node.ReadObject([&](ConfigObject& o) {
        for (auto [name, icon] : {std::pair{"cellBossIcon", &record.cellBossIcon},
                                  std::pair{"cellMarkIcon", &record.cellMarkIcon}}) {
            ConfigNode node = o.Required(name);
            *icon = node.String();
            if (icon->empty())
                node.Fail("the name of the sprite the group popup shows on a boss cell");
        }
        if (auto color = o.Member("passedColor"))
            record.passedColor = color->Color();
        if (auto color = o.Member("currentColor"))
            record.currentColor = color->Color();
        if (auto color = o.Member("nextColor"))
            record.nextColor = color->Color();
        ConfigNode groups = o.Required("groups");
        record.groups.clear();
        std::size_t levelCount = 0;
        for (const ConfigNode& element : groups.Elements())
            element.ReadObject([&](ConfigObject& g) {
                auto& group = record.groups.emplace_back();
                g.Read("name", group.name);
                ConfigNode sprites = g.Required("sprites");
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

void Read(const ConfigNode& node, UpgradePopupConfig& record) {
    node.ReadObject([&](ConfigObject& o) {
        o.Read("unitsMaxLevel", record.unitsMaxLevel);
        o.Read("minLevelForShow", record.minLevelForShow);
    });
}

void Read(const ConfigNode& node, WavePointSharedConfig& record) {
    using Method = WavePointSharedConfig::GetWaveUnitsCountConfig::Method;
    node.ReadObject([&](ConfigObject& o) {
        auto rule = o.Member("getWaveUnitsCountConfig");
        if (!rule)
            return;
        auto& count = record.getWaveUnitsCountConfig;
        rule->ReadObject([&](ConfigObject& r) {
            r.Read("needPlayerUnitsLevelForApply", count.needPlayerUnitsLevelForApply);
            if (auto method = r.Member("method"))
                count.method = method->Enum<Method>(
                    {{"A_StartCount_PlayerUnitsLevel", Method::A_StartCount_PlayerUnitsLevel},
                     {"B_PlayerUnitsLevel_Random", Method::B_PlayerUnitsLevel_Random}});
            if (auto a = r.Member("methodAConfig"))
                a->ReadObject([&](ConfigObject& m) {
                    std::int32_t minuend = count.methodAConfig.unitsLevelMinuend;
                    m.Read("unitsLevelMinuend", minuend);
                    count.methodAConfig.SetUnitsLevelMinuend(minuend);
                });
            if (auto b = r.Member("methodBConfig"))
                b->ReadObject([&](ConfigObject& m) {
                    m.Read("termMin", count.methodBConfig.termMin);
                    m.Read("termMax", count.methodBConfig.termMax);
                });
        });
    });
}

void Read(const ConfigNode& node, SpecialUnitButtonConfig& record, const PlayerLockItems& items) {
    using QueueAddedType = SpecialUnitButtonConfig::QueueAddedType;
    node.ReadObject([&](ConfigObject& o) {
        if (auto type = o.Member("queueAddedType"))
            record.queueAddedType =
                type->Enum<QueueAddedType>({{"One", QueueAddedType::One}, {"Round", QueueAddedType::Round}});
        ConfigNode list = o.Required("list");
        record.list.clear();
        for (const ConfigNode& element : list.Elements())
            element.ReadObject([&](ConfigObject& i) {
                auto& item = record.list.emplace_back();
                i.Read("level", item.level);
                ConfigNode available = i.Required("availableItems");
                item.availableItems = LockItemList(available, items);
                if (item.availableItems.empty())
                    available.Fail("at least one lock item the special unit button may offer");
            });
        if (record.list.empty())
            list.Fail("at least one entry");
        ExpectAscendingLevels(list, record.list);
    });
}

void Read(const ConfigNode& node, AdsConfig& record) {
    node.ReadObject([&](ConfigObject& o) {
        if (auto applovin = o.Member("applovin"))
            applovin->ReadObject([&](ConfigObject& a) {
                a.Read("sdkKey", record.applovin.sdkKey);
                ReadMember(a, "android", record.applovin.android);
                ReadMember(a, "ios", record.applovin.ios);
            });
        o.Read("interstitialCooldownInSeconds", record.interstitialCooldownInSeconds);
        o.Read("minLevelForRewardedVideos", record.minLevelForRewardedVideos);
    });
}

void Read(const ConfigNode& node, Config& record, const PlayerLockItems& items) {
    /// Team identifiers are 0 (the player) and 1 (the enemy); team-indexed arrays hold one entry each.
    constexpr std::size_t teamCount = 2;
    node.ReadObject([&](ConfigObject& o) {
        ConfigNode selfLayer = o.Required("selfLayer");
        record.selfLayer.clear();
        for (const ConfigNode& layer : selfLayer.Elements())
            record.selfLayer.push_back(layer.Layer());
        if (record.selfLayer.size() != teamCount)
            selfLayer.Fail("one layer for each team: [player, enemy]");
        ConfigNode enemyMask = o.Required("enemyMask");
        record.enemyMask.clear();
        for (const ConfigNode& mask : enemyMask.Elements())
            record.enemyMask.push_back(mask.LayerMask());
        if (record.enemyMask.size() != teamCount)
            enemyMask.Fail("one layer list for each team: [player, enemy]");
        if (auto type = o.Member("playerControllType"))
            record.playerControllType =
                type->Enum<PlayerControllType>({{"A", PlayerControllType::A}, {"B", PlayerControllType::B}});
        if (auto mask = o.Member("stoneMask"))
            record.stoneMask = mask->LayerMask();
        o.Read("playerTeamMaterial", record.playerTeamMaterial);
        o.Read("arrowHitScale", record.arrowHitScale);
        ReadMember(o, "enemy", record.enemy);
        ReadMember(o, "characters", record.characters);
        ReadMember(o, "upgrade", record.upgrade);
        Read(o.Required("level"), record.level);
        Read(o.Required("playerExperience"), record.playerExperience, items);
        Read(o.Required("levelGroupConfig"), record.levelGroupConfig);
        ReadMember(o, "upgradePopupConfig", record.upgradePopupConfig);
        ReadMember(o, "wavePointSharedConfig", record.wavePointSharedConfig);
        ReadMember(o, "specialUnitButtonConfig", record.specialUnitButtonConfig, items);
        ReadMember(o, "adsConfig", record.adsConfig);
    });
}

void Read(const ConfigNode& node, CameraConfig& record) {
    node.ReadObject([&](ConfigObject& o) {
        o.Read("sensitivity", record.sensitivity);
        o.Read("smoothModifier", record.smoothModifier);
        o.Read("maxAngleHorizontal", record.maxAngleHorizontal);
        o.Read("maxAngleVertical", record.maxAngleVertical);
    });
}

void Read(const ConfigNode& node, CharacterConfig& record) {
    node.ReadObject([&](ConfigObject& o) {
        o.Read("useOverrideSlingshotRabberOffset", record.useOverrideSlingshotRabberOffset);
        o.Read("slingshotRabberOffset", record.slingshotRabberOffset);
    });
}

void Read(const ConfigNode& node, CharacterProjectileConfig& record) {
    node.ReadObject([&](ConfigObject& o) {
        o.Read("damage", record.damage);
        o.Read("useParabolicTrajectory", record.useParabolicTrajectory);
        o.Read("needDestroyOnCollision", record.needDestroyOnCollision);
        o.Read("prefab", record.prefab);
        o.Read("trailPrefab", record.trailPrefab);
    });
}

void Read(const ConfigNode& node, CharacterRagdoll2State& record) {
    node.ReadObject([&](ConfigObject& o) {
        if (auto rotations = o.Member("rotations")) {
            record.rotations.clear();
            for (const ConfigNode& rotation : rotations->Elements())
                record.rotations.push_back(rotation.Quat());
        }
        if (auto positions = o.Member("positions")) {
            record.positions.clear();
            for (const ConfigNode& position : positions->Elements())
                record.positions.push_back(position.Vec3());
        }
        o.Read("ragdollName", record.ragdollName);
    });
}

} // namespace Client
