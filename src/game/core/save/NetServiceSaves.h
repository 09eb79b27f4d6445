#pragma once

namespace Client {

/// The consent screen's state.
struct NetServiceSaves {
    bool isGdrpFirstShow = false; ///< True once the player accepted the consent terms; never set back.
};

} // namespace Client
