/*
 * Holds the GPU programs as strings, whose vertex and fragment halves meet through matching in and
 * out names. The lit pair shades meshes with sun, ambient and up to eight point lights, testing
 * the sun against a depth map. The fullscreen vertex stage serves the bright, blur and composite
 * steps, which pick out glowing colour, spread it and add it back before clamping to 0..1. The
 * interface and effect pairs draw shapes, pictures, glyphs, particles and ribbons. Attribute
 * locations are fixed in the sources, so vertex buffers must follow them. LitFragment carries no
 * version line, so one must be put ahead of it, before any DISSOLVE definition.
 */
#pragma once

// The renderer's shaders, GLSL ES 3.00.
namespace Shaders {

// The world position is worked out once and serves the camera, the shadow lookup and the point
// lights. Normals have their own matrix because uneven scale in uModel would tilt them, and they
// are normalised in the fragment stage, since interpolation shortens them. vShadow stays in clip
// space; LitFragment divides by w and maps -1..1 to 0..1 before it samples.
inline constexpr const char* LitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

// Built twice: as it stands, and with DISSOLVE defined for the materials that burn away. Only the second
// discards fragments, so the first keeps the rasteriser's early depth test.
inline constexpr const char* LitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uBase;
uniform vec3 uEmission;
uniform float uDissolve;
uniform int uUnlit;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uShadows;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uAlbedo;
uniform int uHasAlbedo;
uniform int uPointCount;
uniform vec4 uPointPosition[8];
uniform vec3 uPointColor[8];
out vec4 fragColor;

#ifdef DISSOLVE
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
#endif

void main() {
    vec3 emission = uEmission;
#ifdef DISSOLVE
    float n = noise(vWorld * 4.0) * 0.7 + noise(vWorld * 11.0) * 0.3;
    if (n < uDissolve * 1.05) discard;
    if (n < uDissolve * 1.05 + 0.06) emission += vec3(3.0, 1.3, 0.4);
#endif
    vec4 base = uBase;
    if (uHasAlbedo == 1) base *= texture(uAlbedo, vUv);
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float lit = 1.0;
        if (uShadows == 1) {
            vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
            if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
                float bias = 0.0015;
                lit = 0.0;
                for (int x = -1; x <= 1; x += 2)
                    for (int y = -1; y <= 1; y += 2)
                        lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 0.75, p.z - bias));
                lit *= 0.25;
            }
        }
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vec3 light = ambient + uSunColor * max(dot(n, uSunDirection), 0.0) * lit;
        for (int i = 0; i < 8; i++) {
            if (i >= uPointCount) break;
            vec3 d = uPointPosition[i].xyz - vWorld;
            float dist = length(d);
            float att = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
            light += uPointColor[i] * att * att * max(dot(n, d / max(dist, 1e-4)), 0.0);
        }
        color = base.rgb * light;
    }
    fragColor = vec4(color + emission, base.a);
}
)";

// Reads only location 0, the slot LitVertex uses for positions, so the same mesh buffers serve
// both. uMvp must hold the whole way from object space to clip space.
inline constexpr const char* DepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";

// Has no colour output: the rasteriser writes depth by itself, so the empty main is enough.
inline constexpr const char* DepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Makes one triangle that covers the screen from gl_VertexID alone, so a draw of three vertices
// needs no attributes. IDs 0, 1 and 2 give vUv (0,0), (2,0) and (0,2), hence corners (-1,-1),
// (3,-1) and (-1,3); the visible part has vUv from 0 to 1.
inline constexpr const char* FullscreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Scales the whole colour by one factor, so its hue stays. With a threshold of 1, (2, 1, 0.5) has
// brightness 2 and k 0.5, giving (1, 0.5, 0.25); anything at or below the threshold turns black.
// The 1e-4 floor avoids dividing by zero on black.
inline constexpr const char* BrightFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb;
    float brightness = max(c.r, max(c.g, c.b));
    float k = max(brightness - uThreshold, 0.0) / max(brightness, 1e-4);
    fragColor = vec4(c * k, 1.0);
}
)";

// Blurs along uStep only, so a round blur takes two passes at right angles. The weights add up to
// 0.227 + 2 * 0.316 + 2 * 0.070 = 0.999, which keeps brightness nearly unchanged. With uStep one
// texel long and linear filtering, the fractional offsets blend two texels per fetch, so five
// fetches cover nine texels.
inline constexpr const char* BlurFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 sum = texture(uSource, vUv).rgb * 0.227;
    sum += (texture(uSource, vUv + uStep * 1.385).rgb + texture(uSource, vUv - uStep * 1.385).rgb) * 0.316;
    sum += (texture(uSource, vUv + uStep * 3.231).rgb + texture(uSource, vUv - uStep * 3.231).rgb) * 0.070;
    fragColor = vec4(sum, 1.0);
}
)";

// Distortion is scaled so that points at r2 = 0.25, such as the middle of the top edge, stay put.
// With uDistortion at 1, k is -0.35 and the centre is sampled 1 / 0.9125, about 1.1 times, as far
// out. The colour shift is zero at the centre and grows outwards. The vignette uses the
// undistorted position, so it stays fixed to the screen. The test for uv outside the picture comes
// last, so bloom and vignette cannot tint the black border.
inline constexpr const char* CompositeFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uVignette;
uniform vec3 uVignetteColor;
uniform float uChromatic;
uniform float uDistortion;
uniform float uAspect;
out vec4 fragColor;
void main() {
    vec2 c = vUv - 0.5;
    vec2 uv = vUv;
    if (uDistortion != 0.0) {
        float r2 = dot(c * vec2(uAspect, 1.0), c * vec2(uAspect, 1.0));
        float k = -0.35 * uDistortion;
        uv = 0.5 + c * (1.0 + k * r2) / (1.0 + k * 0.25);
    }
    vec3 color;
    if (uChromatic > 0.0) {
        vec2 shift = (uv - 0.5) * uChromatic * 0.03;
        color = vec3(texture(uScene, uv + shift).r, texture(uScene, uv).g, texture(uScene, uv - shift).b);
    } else {
        color = texture(uScene, uv).rgb;
    }
    if (uBloomIntensity > 0.0) color += texture(uBloom, uv).rgb * uBloomIntensity;
    if (uVignette > 0.0) {
        float v = smoothstep(0.35, 1.05, length(c * vec2(uAspect, 1.0)));
        color = mix(color, uVignetteColor, clamp(v * uVignette, 0.0, 1.0));
    }
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) color = vec3(0.0);
    fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

// Shape and fill travel with each vertex, not in uniforms, so differently shaped quads can share
// one draw. All corners of a quad need equal aHalf, aShape and aFill, or interpolation would
// change them across it. aLocal is measured from the quad's centre. In the fragment stage the edge
// distance is negative inside: at one pixel per unit, an outline of 2 is full at distance -1 and
// gone at -3.
inline constexpr const char* InterfaceVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aFill;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vShape;
out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
    vFill = aFill;
    gl_Position = uTransform * vec4(aPos, 0.0, 1.0);
}
)";

// vShape: corner radius, outline width, texture mode (0 none, 1 picture, 2 glyph coverage), pixels per unit.
// vFill: method + 1 (0 none, 1 horizontal, 2 vertical, 3 radial), amount, origin, clockwise.
inline constexpr const char* InterfaceFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uPicture;
uniform sampler2D uGlyphs;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec4 color = vColor;
    int mode = int(vShape.z + 0.5);
    if (mode == 1) color *= texture(uPicture, vUv);
    if (mode == 2) {
        color.a *= texture(uGlyphs, vUv).r;
    } else {
        float aa = max(vShape.w, 1e-3);
        float r = min(vShape.x, min(vHalf.x, vHalf.y));
        float d = roundedBox(vLocal, vHalf, r) * aa;
        float alpha = clamp(0.5 - d, 0.0, 1.0);
        if (vShape.y > 0.0) alpha *= clamp(0.5 + d + vShape.y * aa, 0.0, 1.0);
        color.a *= alpha;
        int method = int(vFill.x + 0.5);
        if (method == 1 || method == 2) {
            float t = method == 1 ? (vLocal.x + vHalf.x) / (2.0 * vHalf.x) : (vLocal.y + vHalf.y) / (2.0 * vHalf.y);
            if (vFill.z > 0.5) t = 1.0 - t;
            if (t > vFill.y) discard;
        } else if (method == 3 && vFill.y < 1.0) {
            float start = -1.5707963 + 1.5707963 * vFill.z;
            float a = atan(vLocal.y, vLocal.x);
            float delta = vFill.w > 0.5 ? start - a : a - start;
            float t = mod(delta, 6.2831853) / 6.2831853;
            if (t > vFill.y) discard;
        }
    }
    if (color.a <= 0.002) discard;
    fragColor = color;
}
)";

// Positions arrive in world space, with no model matrix, so many particles or ribbons can share
// one buffer. EffectFragment expects aUv to run from 0 to 1 with 0.5 in the middle; it fades from
// 0.55 of the way to the edge.
inline constexpr const char* EffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// uShape 0: a soft disc (particles); 1: a ribbon soft along its edges (trails).
inline constexpr const char* EffectFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform int uShape;
out vec4 fragColor;
void main() {
    float edge = uShape == 0 ? length(vUv * 2.0 - 1.0) : abs(vUv.y * 2.0 - 1.0);
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, edge));
    if (alpha <= 0.002) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace Shaders
