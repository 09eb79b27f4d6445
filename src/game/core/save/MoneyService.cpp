/*
 * Changes the coin balance through SetAmount alone, so the dirty mark is set on every path.
 */
#include "game/core/save/MoneyService.h"

#include <algorithm>
#include <limits>

namespace Client {
namespace {

std::int32_t SaturatingSum(std::int32_t balance, std::int64_t change) {
    // Added in 64 bits: 2147483647 plus 1 gives 2147483648, which is then clamped back to
    // 2147483647.
    std::int64_t sum = static_cast<std::int64_t>(balance) + change;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void MoneyService::SetAmount(std::int32_t amount) {
    _amount = amount;
    isDirty = true;
}

void MoneyService::Add(std::int32_t amount) {
    SetAmount(SaturatingSum(_amount, amount));
}

void MoneyService::Take(std::int32_t amount) {
    // Widened before the negation, because the lowest 32-bit value has no positive counterpart in
    // 32 bits.
    SetAmount(SaturatingSum(_amount, -static_cast<std::int64_t>(amount)));
}

bool MoneyService::TakeIfIsSufices(std::int32_t amount) {
    if (!IsSufices(amount))
        return false;
    Take(amount);
    return true;
}

} // namespace Client
