#pragma once

// Shader sources in the subset of GLSL that compiles as 330 core and as ES 3.00; the version
// line comes from GlDialect.h.

namespace Engine::GlShaders {

// The lit shader. Each triangle's last corner carries the face's normal (the renderer lays meshes out so
// on upload) and flat inputs take the last corner's value: one normal per face, the low-poly look, with
// the light worked out once a face instead of once a pixel. TEXTURED adds the material's texture.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aBone;
uniform mat4 uViewProj;
uniform mat4 uModel;
#ifdef SKINNED
uniform mat4 uBones[32];
#endif
uniform vec4 uColor;
uniform vec2 uTiling;
uniform float uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
out vec3 vAlbedo;
out vec3 vToEye;
#ifdef TEXTURED
out vec2 vUv;
#endif
flat out vec3 vNormal;
flat out vec4 vLight; // rgb: ambient and sun on the face; a: the rim's strength
void main() {
#ifdef SKINNED
    mat4 m = uModel * uBones[int(aBone + 0.5)];
#else
    mat4 m = uModel;
#endif
    vec4 world = m * vec4(aPosition, 1.0);
    vToEye = uEye - world.xyz;
    // The cofactor matrix turns normals as the cross product of the moved edges does, under any scale.
    mat3 a = mat3(m);
    vec3 n = normalize(cross(a[1], a[2]) * aNormal.x + cross(a[2], a[0]) * aNormal.y +
                       cross(a[0], a[1]) * aNormal.z);
    // Turned toward the eye, as only front faces are drawn; a face is flat, so one corner decides.
    n = dot(n, vToEye) < 0.0 ? -n : n;
    vNormal = n;
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uLightColor * max(dot(n, uToLight), 0.0);
    vLight = vec4(mix(light, vec3(1.0), uUnlit), 0.18 * (1.0 - uUnlit));
    vAlbedo = aColor.rgb * mix(vec3(1.0), uColor.rgb, aColor.a);
#ifdef TEXTURED
    vUv = aUv * uTiling;
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vAlbedo;
in vec3 vToEye;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
flat in vec3 vNormal;
flat in vec4 vLight;
uniform float uGray;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec3 albedo = vAlbedo * texture(uTexture, vUv).rgb;
#else
    vec3 albedo = vAlbedo;
#endif
    float distance2 = dot(vToEye, vToEye);
    float inverseDistance = inversesqrt(distance2);
    // A soft rim from behind keeps silhouettes readable against the ground.
    float edge = 1.0 - max(dot(vNormal, vToEye) * inverseDistance, 0.0);
    vec3 lit = albedo * vLight.rgb + vec3(edge * edge * edge * vLight.a);
    float grey = dot(lit, vec3(0.299, 0.587, 0.114));
    lit = mix(lit, vec3(grey), uGray);
    float fog = clamp((distance2 * inverseDistance - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog * fog), 1.0);
}
)";

inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Premultiplied colour times the atlas coverage; alpha 0 adds light.
inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv).a;
}
)";

// Signed-distance text, in the world and in the interface alike: the coverage of the glyph (x) and of
// its outline (y) at distance `d` (the glyph's edge at 0.5, the outline's at 0.34), kept sharp at any
// size by the distance's change across the pixel. For fragment shaders: it takes derivatives.
inline constexpr const char* kDistanceText = R"(
vec2 DistanceTextCoverage(float d) {
    float w = max(fwidth(d) * 0.75, 0.01);
    return vec2(smoothstep(0.5 - w, 0.5 + w, d), smoothstep(0.34 - w, 0.34 + w, d));
}
)";

// Signed-distance text with a dark outline; after kDistanceText.
inline constexpr const char* kTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uOutline;
out vec4 fragColor;
void main() {
    vec2 coverage = DistanceTextCoverage(texture(uTexture, vUv).r);
    vec4 inside = vColor * coverage.x;
    fragColor = inside + uOutline * vColor.a * coverage.y * (1.0 - inside.a);
}
)";

inline constexpr const char* kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vHeight = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

} // namespace Engine::GlShaders
