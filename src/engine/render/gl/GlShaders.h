#pragma once

// Shader sources in the subset of GLSL that compiles as 330 core and as ES 3.00; the version
// line comes from GlDialect.h.

namespace Engine::GlShaders {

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
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
#ifdef SKINNED
    mat4 m = uModel * uBones[int(aBone + 0.5)];
#else
    mat4 m = uModel;
#endif
    vec4 world = m * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec2 uTiling;
uniform float uGray;
uniform float uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 albedo = vColor.rgb * mix(vec3(1.0), uColor.rgb, vColor.a) * texture(uTexture, vUv * uTiling).rgb;
    // Flat shading from the face's own slope: meshes share corners between faces, and the
    // low-poly look needs one normal per face. Turned toward the eye, as only front faces are drawn.
    vec3 toEye = normalize(uEye - vWorld);
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    n = dot(n, toEye) < 0.0 ? -n : n;
    float direct = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    // A soft rim from behind keeps silhouettes readable against the ground.
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.18;
    vec3 lit = albedo * (ambient + uLightColor * direct) + vec3(rim);
    lit = mix(lit, albedo, uUnlit);
    float grey = dot(lit, vec3(0.299, 0.587, 0.114));
    lit = mix(lit, vec3(grey), uGray);
    float fog = clamp((distance(vWorld, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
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
