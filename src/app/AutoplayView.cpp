/*
 * Turns the game's snapshot record into the plain values the bot decides from. Read looks up the
 * snapshot sources shared by the runtime and hands the record their game fills to ReadGame, or
 * resets the view when either is missing. ReadGame sets or clears every field on each call, so
 * nothing from the frame before survives.
 */
#include "app/AutoplayView.h"

#include "engine/Runtime.h"
#include "engine/automation/Snapshot.h"
#include "game/components/Idents.h"
#include "game/core/GameSnapshot.h"

void AutoplayView::Read(Engine::Runtime& runtime) {
    if (const Engine::SnapshotSources* sources = runtime.Shared().Find<Engine::SnapshotSources>())
        if (auto* game = dynamic_cast<Client::GameSnapshot*>(sources->Game())) {
            ReadGame(game->Fill());
            return;
        }
    *this = AutoplayView{};
}

void AutoplayView::ReadGame(const Client::GameSnapshotRecord& game) {
    // A null state becomes an empty string, since assigning a null pointer to a string is
    // undefined; the sub-state then drops to 0 with it.
    state.assign(game.state ? game.state : "");
    subState = game.state ? game.subState : 0;
    level = game.level;
    money = game.money;
    experience = game.experience;
    openUnitsCount = game.openUnitsCount;
    upgradeLevels[0] = game.upgrades.unitsLevel;
    upgradeLevels[1] = game.upgrades.hpLevel;
    upgradeLevels[2] = game.upgrades.damageLevel;

    hasSlingshot = game.hasSlingshot;
    launch.reset();
    loaded.clear();
    stretched = false;
    cooldown = 0;
    if (hasSlingshot) {
        const Client::GameSnapshotRecord::Slingshot& slingshot = game.slingshot;
        if (slingshot.launch)
            launch = Launch{glm::vec3(slingshot.launch->from), glm::vec3(slingshot.launch->velocity),
                            glm::vec3(slingshot.launch->gravity)};
        if (slingshot.hasLoaded)
            loaded.assign(slingshot.loaded);
        stretched = slingshot.stretched;
        cooldown = slingshot.cooldown;
    }

    hasDoor = game.hasDoor;
    doorHealth = hasDoor ? game.door.health : 0;
    doorMaxHealth = hasDoor ? game.door.maxHealth : 0;
    door = hasDoor && game.door.position ? glm::vec3(*game.door.position) : glm::vec3(0);

    enemies.clear();
    players = 0;
    released = 0;
    wavePoints = 0;
    // Until play has begun the enemies and the counts stay empty, even if the record already lists
    // characters. After that, a character of any team but the enemy's counts as the player's.
    if (game.playBegun) {
        for (const Client::GameSnapshotRecord::Character& c : game.characters) {
            if (c.team == Client::Idents::Team::EnemyId)
                enemies.emplace_back(c.position);
            else
                ++players;
        }
        released = game.released;
        wavePoints = int(game.wavePoints);
    }
    projectiles = int(game.stones + game.arrows + game.units);
}
