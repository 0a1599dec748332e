/*
 * Keeps the GLSL of the renderer's shaders as strings and turns them into linked programs on
 * demand. ProgramCache::get() returns a stored program when kind and keyword bits both match;
 * otherwise it picks a source pair through sourceOf(), puts the version line and the defines in
 * front, compiles, links, looks up the uniform locations and stores the result. warm() only
 * translates names into a kind and bits and goes through get(), so both fill the same cache. A GL
 * context must be current for building programs and for destroying the cache.
 */
#include "platform/backends/gl/gl_shaders.h"

#include <stdexcept>

namespace rb::gl {
namespace {

// Flat-shaded lit surfaces: a sun, a sky/ground ambient, emission and linear fog. Instances carry
// their own affine matrix, normal matrix, colour and emission, so one draw covers every renderer
// of a mesh.
const char* const kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec3 iN0;
layout(location = 7) in vec3 iN1;
layout(location = 8) in vec3 iN2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec3 vWorld;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vNormal = vec3(dot(iN0, aNormal), dot(iN1, aNormal), dot(iN2, aNormal));
    vColor = aColor * iColor;
    vEmission = iEmission.rgb * aColor.rgb;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// The normal is normalised again because interpolation across a triangle shortens it. Ambient goes
// by the normal's height: straight up takes the sky colour, straight down the ground colour,
// sideways half of each. With a fog range of 50 to 150, a depth of 100 gives (100 - 50) / 100, an
// even mix; the 0.001 floor keeps a range of no length from dividing by zero. Fog leaves alpha
// alone.
const char* const kLitFs = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uSunDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 c = vColor.rgb * (ambient + uSunColor * sun);
#ifdef EMISSION
    c += vEmission;
#endif
#ifdef FOG
    // By depth along the view, so a level road fades into a level horizon.
    float d = dot(vWorld - uCameraPos, uCameraForward);
    c = mix(c, uFogColor.rgb, clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0));
#endif
    outColor = vec4(c, vColor.a);
}
)";

// Position and colour, no light: ribbons and the debris of effects.
const char* const kColorVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vUv = aUv;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// PARTICLE and SHADOW both declare r in the same scope, so a variant may define only one of them.
// For a particle the factor 1.6 keeps the middle solid: the falloff reaches 1 at r = 0.375, since
// 0.625 * 1.6 = 1, and ends at r = 1. With ADDITIVE, fog scales alpha down instead of mixing in
// its colour, which would make a glow brighter with distance.
const char* const kColorFs = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
    vec4 c = vColor;
#ifdef PARTICLE
    // A soft round dot.
    float r = length(vUv * 2.0 - 1.0);
    c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.6;
#endif
#ifdef SHADOW
    // An elliptic blob, darkest under the middle.
    float r = length(vUv * 2.0 - 1.0);
    c.a *= clamp(1.0 - r * r, 0.0, 1.0);
#endif
#ifdef FOG
    float d = dot(vWorld - uCameraPos, uCameraForward);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
#ifdef ADDITIVE
    c.a *= 1.0 - f;
#else
    c.rgb = mix(c.rgb, uFogColor.rgb, f);
#endif
#endif
    outColor = c;
}
)";

// The sky: a gradient from the fog colour at the horizon to the sky colour above, with a glow
// around the sun, drawn behind everything.
const char* const kSkyVs = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is taken back to a world point on the far plane, hence the division by w, and the
// camera position subtracted to get a view direction. The gradient reaches the full sky colour at
// a height of 0.35, about 20 degrees up, and stays at the fog colour below the horizon. The power
// of 600 draws the tight disc of the sun, the power of 12 the wide halo.
const char* const kSkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec4 uSkyColor;
uniform vec4 uFogColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uFogColor.rgb, uSkyColor.rgb, smoothstep(0.0, 0.35, up));
    float s = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * (pow(s, 600.0) * 0.8 + pow(s, 12.0) * 0.12);
    outColor = vec4(c, 1.0);
}
)";

// The UI: sprites from the sprite atlas, glyphs from the distance-field atlas and the shine
// sweep, all in one vertex stream so a frame's UI is a handful of draws.
const char* const kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vParams.x picks the mode: 0 sprite, 1 glyph, 2 shine, compared at the halves because it arrives
// as an interpolated float. For a glyph vParams.y moves the edge outwards, so 0.1 puts it at
// distance 0.4 and thickens the letter. For the shine the band is full where y equals z and gone
// 0.12 away. A sprite squeezed to 4 texels a pixel on its lesser axis reads level log2(4) = 2.
const char* const kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 outColor;
void main() {
    float mode = vParams.x;
    // A nine-slice's middle row is squeezed along one axis only; the usual choice of level by the
    // more minified axis would blur the edges running across the squeeze, so take the lesser.
    // Derivatives before the branch: neighbouring pixels may belong to another mode.
    vec2 texels = vUv * vec2(textureSize(uSprites, 0));
    float rho = min(length(dFdx(texels)), length(dFdy(texels)));
    if (mode < 0.5) {
        outColor = textureLod(uSprites, vUv, log2(max(rho, 1e-6))) * vColor;
    } else if (mode < 1.5) {
        float d = texture(uGlyphs, vUv).r;
        float w = max(fwidth(d), 0.0001) * 0.75;
        float edge = 0.5 - vParams.y;
        outColor = vec4(vColor.rgb, vColor.a * smoothstep(edge - w, edge + w, d));
    } else {
        float band = 1.0 - smoothstep(0.0, 0.12, abs(vParams.y - vParams.z));
        outColor = vec4(1.0, 1.0, 1.0, texture(uSprites, vUv).a * band * vColor.a);
    }
}
)";

// The pointers go to string literals, which live as long as the program, so a Source can be copied
// and never frees anything.
struct Source {
    const char* vs;
    const char* fs;
    const char* defines;  // always set for this kind
};

// Unlit and Trail share the same text but still become separate programs, because the cache
// compares the kind too.
Source sourceOf(ShaderKind k) {
    switch (k) {
        case ShaderKind::Lit: return {kLitVs, kLitFs, ""};
        case ShaderKind::Unlit: return {kColorVs, kColorFs, ""};
        case ShaderKind::Trail: return {kColorVs, kColorFs, ""};
        case ShaderKind::Particles: return {kColorVs, kColorFs, "#define PARTICLE\n"};
        case ShaderKind::Shadow: return {kColorVs, kColorFs, "#define SHADOW\n"};
        case ShaderKind::Sky: return {kSkyVs, kSkyFs, ""};
        case ShaderKind::UI:
        case ShaderKind::Count: break;
    }
    // UI comes here, and so does Count, which has no sources of its own.
    return {kUiVs, kUiFs, ""};
}

// The caller owns the returned shader object. On failure the log is read before the object is
// deleted, as it goes with it.
GLuint compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so it is a valid string even if the driver writes nothing; a longer log is
        // cut to fit.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return s;
}

}  // namespace

// References handed out by get() end here along with the programs.
ProgramCache::~ProgramCache() {
    for (const Program& p : programs_) glDeleteProgram(p.id);
}

// A miss leaves the new program bound while a hit binds nothing, so callers must not rely on the
// current program afterwards. Keywords are compared as given: a bit the shader has no use for
// still makes another program. A failed build stores nothing, so the next call tries again.
const Program& ProgramCache::get(ShaderKind kind, unsigned keywords) {
    for (const Program& p : programs_)
        if (p.kind == kind && p.keywords == keywords) return p;
    const Source src = sourceOf(kind);
    // The version directive has to come before everything else, which is why the shader strings
    // carry none. Particles with kFog | kAdditive gets PARTICLE, FOG and ADDITIVE, in that order.
    std::string head = "#version 300 es\nprecision highp float;\n";
    head += src.defines;
    if (keywords & kEmission) head += "#define EMISSION\n";
    if (keywords & kFog) head += "#define FOG\n";
    if (keywords & kAdditive) head += "#define ADDITIVE\n";
    GLuint vs = compile(GL_VERTEX_SHADER, head + src.vs);
    GLuint fs = 0;
    // Without the catch, a fragment shader that fails would leak the vertex shader already made.
    try {
        fs = compile(GL_FRAGMENT_SHADER, head + src.fs);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        glDeleteProgram(id);
        throw std::runtime_error(std::string("shader does not link: ") + log);
    }
    Program p;
    p.id = id;
    p.kind = kind;
    p.keywords = keywords;
    // A uniform that this variant does not use comes back as -1, such as uFogRange without FOG,
    // and GL ignores a glUniform call on -1.
    p.viewProj = glGetUniformLocation(id, "uViewProj");
    p.cameraPos = glGetUniformLocation(id, "uCameraPos");
    p.cameraForward = glGetUniformLocation(id, "uCameraForward");
    p.sunDir = glGetUniformLocation(id, "uSunDir");
    p.sunColor = glGetUniformLocation(id, "uSunColor");
    p.ambientSky = glGetUniformLocation(id, "uAmbientSky");
    p.ambientGround = glGetUniformLocation(id, "uAmbientGround");
    p.fogColor = glGetUniformLocation(id, "uFogColor");
    p.fogRange = glGetUniformLocation(id, "uFogRange");
    p.skyColor = glGetUniformLocation(id, "uSkyColor");
    p.invViewProj = glGetUniformLocation(id, "uInvViewProj");
    p.screen = glGetUniformLocation(id, "uScreen");
    p.sprites = glGetUniformLocation(id, "uSprites");
    p.glyphs = glGetUniformLocation(id, "uGlyphs");
    // glUniform1i writes to the bound program. The sampler units stay with the program, so setting
    // them once is enough: sprites are read from unit 0 and glyphs from unit 1.
    glUseProgram(id);
    if (p.sprites >= 0) glUniform1i(p.sprites, 0);
    if (p.glyphs >= 0) glUniform1i(p.glyphs, 1);
    programs_.push_back(p);
    return programs_.back();
}

// Names must match exactly, case included. A build error is thrown through from get(), not
// reported as false.
bool ProgramCache::warm(std::string_view shader, const std::vector<std::string>& keywords) {
    struct Named {
        std::string_view name;
        ShaderKind kind;
    };
    static constexpr Named kNames[] = {{"Roadblaze/Lit", ShaderKind::Lit},     {"Roadblaze/Unlit", ShaderKind::Unlit},
                                       {"Roadblaze/Trail", ShaderKind::Trail}, {"Roadblaze/Particles", ShaderKind::Particles},
                                       {"Roadblaze/UI", ShaderKind::UI},       {"Roadblaze/Sky", ShaderKind::Sky},
                                       {"Roadblaze/Shadow", ShaderKind::Shadow}};
    for (const Named& n : kNames) {
        if (n.name != shader) continue;
        unsigned bits = 0;
        for (const std::string& k : keywords) {
            // A keyword other than these three is passed over, and a repeated one changes nothing.
            // "_EMISSION" with "FOG" gives 1 | 2 = 3.
            if (k == "_EMISSION") bits |= kEmission;
            if (k == "FOG") bits |= kFog;
            if (k == "ADDITIVE") bits |= kAdditive;
        }
        get(n.kind, bits);
        return true;
    }
    return false;
}

}  // namespace rb::gl
