#pragma once

#include <cstdint>

namespace Client {

/// The coin balance. Every change sets `isDirty`; the coin counter clears it once it shows the new balance.
/// Sums saturate at the limits of a 32-bit integer instead of wrapping round to the other sign.
class MoneyService {
public:
    bool isDirty = false; ///< The balance changed since the counter last showed it.

    /// The `amount` property: the balance, in coins. [Limit: any 32-bit value; it may go below zero]
    std::int32_t Amount() const { return _amount; }
    /// Sets the balance and marks it changed.
    void SetAmount(std::int32_t amount);

    /// The balance covers `cost`.
    bool IsSufices(std::int32_t cost) const { return _amount >= cost; }
    bool IsZero() const { return _amount == 0; }
    void Add(std::int32_t amount);
    /// Takes `amount` even when the balance does not cover it.
    void Take(std::int32_t amount);
    /// Takes `amount` only if the balance covers it; false (and no change) otherwise.
    bool TakeIfIsSufices(std::int32_t amount);

private:
    std::int32_t _amount = 0;
};

} // namespace Client
