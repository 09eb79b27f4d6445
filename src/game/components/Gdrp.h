#pragma once

// Records of the consent screen.
namespace Client::Components {

/// Decide whether the consent screen must show.
struct GdrpCheckShowCmd {};
/// Show the consent screen.
struct GdrpScreenShowCmd {};
/// The consent screen is open.
struct GdrpScreen {};

} // namespace Client::Components
