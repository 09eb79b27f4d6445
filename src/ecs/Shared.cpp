/*
 * Composes the text of a failed shared lookup up front, so `what()` merely returns it.
 */
#include "ecs/Shared.h"

namespace Ecs {

MissingShared::MissingShared(std::string typeName)
    : _typeName(std::move(typeName)), _message("no shared object of type " + _typeName + " was injected") {}

} // namespace Ecs
