#pragma once

#include "game/components/Character.h"

namespace Client::Components::EcsExtension {

/// Enters an attack state: its entry actions run again after the character is reset.
inline void SetState(AiAttack& c, AiAttack::State state) {
    c.isStateInit = false;
    c.state = state;
    c.needResetCharacter = true;
}

} // namespace Client::Components::EcsExtension
