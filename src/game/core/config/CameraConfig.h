#pragma once

namespace Client {

/// Camera turning, held by a level scene's references.
struct CameraConfig {
    float sensitivity = 3.0f;         ///< Aim-to-camera turn factor. [Limit: >= 0]
    float smoothModifier = 4.0f;      ///< Smoothing of the camera turn. [Limit: >= 0]
    float maxAngleHorizontal = 60.0f; ///< Largest horizontal turn, in degrees. [Limit: 0..180]
    float maxAngleVertical = 60.0f;   ///< Largest vertical turn, in degrees. [Limit: 0..90]
};

} // namespace Client
