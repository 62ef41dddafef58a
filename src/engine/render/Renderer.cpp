/*
 * Draws a frame with OpenGL ES 3.0: the scene goes into an offscreen target, post-processing
 * carries that to the window's framebuffer, and the interface is drawn on top. Render sets the
 * order of the stages, and they lean on it, since a stage may draw into the framebuffer the one
 * before left bound. Impl holds the GL objects and caches meshes and textures by the address of
 * their source, with a version and a weak reference to tell when a copy is stale. Prune frees
 * copies whose source is gone. A GL context must be current throughout.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderers.h"
#include "engine/render/Shaders.h"
#include "engine/scene/Application.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UiSystem.h"

namespace {

// Texels along a side of the shadow map. DrawScene spreads them over 44 units, so one covers about
// 0.043 units.
constexpr int ShadowSize = 1024;
// Sizes the light arrays DrawScene fills for an object, and so bounds the count sent with them.
constexpr int MaxPointLights = 8;

// Returns a shader the caller has to delete. A failed compile throws with the driver's log, cut to
// fit the buffer.
GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("a shader does not compile: ") + log);
    }
    return shader;
}

// A linked program and its uniform locations, asked for once by name and then remembered. Set
// writes to whichever program is in use, so glUseProgram with this id must come first. A name the
// linked program does not have gives location -1, which is remembered too and which GL silently
// ignores.
struct Program {
    GLuint id = 0;
    std::map<std::string, GLint> uniforms;

    void Build(const char* vertex, const char* fragment) {
        id = glCreateProgram();
        GLuint v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        // Deleting an attached shader merely marks it; GL keeps it until the program lets go of
        // it.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            throw std::runtime_error(std::string("a shader program does not link: ") + log);
        }
    }
    GLint At(const char* name) {
        auto found = uniforms.find(name);
        if (found != uniforms.end()) return found->second;
        return uniforms[name] = glGetUniformLocation(id, name);
    }
    void Set(const char* name, int v) { glUniform1i(At(name), v); }
    void Set(const char* name, float v) { glUniform1f(At(name), v); }
    void Set(const char* name, Vector2 v) { glUniform2f(At(name), v.x, v.y); }
    void Set(const char* name, Vector3 v) { glUniform3f(At(name), v.x, v.y, v.z); }
    void Set(const char* name, Vector4 v) { glUniform4f(At(name), v.x, v.y, v.z, v.w); }
    // GLM stores matrices by column, as GL expects, so no transposing is asked for.
    void Set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(At(name), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* name, const Matrix4& m) { glUniformMatrix4fv(At(name), 1, GL_FALSE, &m[0][0]); }
};

// The GL copy of a mesh. The weak reference keeps the cache from holding the mesh alive, and once
// expired it shows that the address may now belong to another mesh.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei count = 0;
    std::uint64_t version = 0;
    std::weak_ptr<Mesh> source;
};

// The GL copy of a texture. The size recorded here tells RenderToTexture when the storage has to
// be made anew.
struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::weak_ptr<Texture> source;
    GLuint framebuffer = 0, depth = 0;  ///< for pictures drawn into
};

// A colour texture to draw into, with an optional depth buffer. Copying a Target copies the GL
// names and not the pictures, which RenderToTexture relies on when it swaps the scene target.
struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// One corner of an interface quad, 20 floats without gaps. Init describes the same fields to GL in
// groups of 2, 2, 4, 2, 2, 4 and 4, so a change here needs one there, in AddImage and in AddLabel.
// The mode is 0 for plain colour, 1 for a picture and 2 for a glyph.
struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly, hx, hy;
    float radius, outline, mode, pixels;
    float method, amount, origin, clockwise;
};

Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

/// The six planes of the view volume, for culling by bounding spheres.
struct Frustum {
    Vector4 planes[6];
    // A point is in view when its clip x, y and z lie between -w and w, so each plane is the last
    // matrix row plus or minus another row, facing inward. The transpose is there because GLM
    // indexes columns.
    explicit Frustum(const Matrix4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With normals of length 1, the plane equation gives a distance in world units that can be
        // compared with a radius.
        for (auto& p : planes) p /= Math::Length(Vector3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5
    // behind still passes and one 2.5 behind does not. Near a corner a sphere out of view may
    // pass, which costs a draw but loses nothing.
    bool Sees(Vector3 centre, float radius) const {
        for (const auto& p : planes)
            if (Math::Dot(Vector3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

}  // namespace

// The GL objects, the caches and the vertex lists of the renderer. The lists for effects and
// interface fill up until a flush draws and empties them, so a flush must come before any state
// that the gathered vertices depend on is changed.
struct Renderer::Impl {
    Program lit, litDissolving, depth, bright, blur, composite, ui, effect;
    GLuint effectVao = 0, effectBuffer = 0;
    struct EffectVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    std::vector<EffectVertex> effectVertices;
    /// Skinned meshes posed on the processor this frame, by renderer.
    std::map<const MeshRenderer*, std::shared_ptr<Mesh>> posed;
    // Has no attributes enabled. PostProcess binds it for its three-vertex passes, so that they
    // read no mesh's arrays.
    GLuint emptyVao = 0;
    std::map<const Mesh*, GpuMesh> meshes;
    std::map<const Texture*, GpuTexture> textures;
    GLuint glyphs = 0;
    std::uint64_t glyphVersion = 0;
    GLuint shadowMap = 0, shadowFramebuffer = 0;
    Target scene, bloomA, bloomB;
    GLuint uiVao = 0, uiBuffer = 0;
    // Whether targets can be half float and so hold brightness above 1. Set in Init, read by
    // EnsureTarget and by the bloom threshold.
    bool floatTargets = false;
    std::vector<UiVertex> uiVertices;
    Stats* stats = nullptr;

    void Init();
    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
    GLuint Upload(const std::shared_ptr<Texture>& texture);
    void UploadGlyphs();
    void EnsureTarget(Target& t, int w, int h, bool withDepth);
    struct View {
        Matrix4 view, projection, viewProj;
        Vector3 position, forward;
        float farClip;
    };
    View ViewOf(const Camera& camera, float aspect) const;
    void DrawScene(const View& view, int width, int height, Color background);
    void DrawWorldCanvases(const View& view);
    void DrawEffects(const View& view);
    void FlushEffects(int shape, bool additive);
    std::shared_ptr<Mesh> Pose(SkinnedMeshRenderer& renderer);
    void PostProcess(int width, int height);
    void DrawInterface(int width, int height);
    void FlushUi(GLuint picture, const Matrix4& transform);
    void AddImage(Image& image, const Rect& rect, float pixels, Color color);
    /// Lays the label out at `pixels` per unit of `rect`; a world canvas lays it out `oversample` times finer
    /// than its units and scales the glyphs back.
    void AddLabel(Label& label, const Rect& rect, float pixels, Color color, float oversample = 1);
    void DrawItems(const std::vector<UiSystem::DrawItem>& items, const Matrix4& transform, bool screen);
    void Prune();
};

// Runs once, from the constructor. A shader that fails to build throws out of here and so out of
// the constructor.
void Renderer::Impl::Init() {
    lit.Build(Shaders::LitVertex, (std::string("#version 300 es\n") + Shaders::LitFragment).c_str());
    // The same fragment source as above with DISSOLVE defined. GLSL ES wants the version on the
    // first line, so it is put in front here, with the define after it.
    litDissolving.Build(Shaders::LitVertex,
                        (std::string("#version 300 es\n#define DISSOLVE\n") + Shaders::LitFragment).c_str());
    depth.Build(Shaders::DepthVertex, Shaders::DepthFragment);
    bright.Build(Shaders::FullscreenVertex, Shaders::BrightFragment);
    blur.Build(Shaders::FullscreenVertex, Shaders::BlurFragment);
    composite.Build(Shaders::FullscreenVertex, Shaders::CompositeFragment);
    ui.Build(Shaders::InterfaceVertex, Shaders::InterfaceFragment);
    effect.Build(Shaders::EffectVertex, Shaders::EffectFragment);
    glGenVertexArrays(1, &effectVao);
    glGenBuffers(1, &effectBuffer);
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer);
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    // Position, texture coordinates and colour start at floats 0, 3 and 5 of EffectVertex. The
    // vertex array remembers the buffer bound now, so a flush need only refill that buffer.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    glGenVertexArrays(1, &emptyVao);

    // ES 3.0 can draw into half-float textures only with this extension; without it EnsureTarget
    // falls back to 8 bits a channel.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    floatTargets = extensions && std::strstr(extensions, "GL_EXT_color_buffer_float");

    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowSize, ShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup tells whether the tested depth is at most the stored one,
    // instead of returning the depth. Linear filtering can then blend the answers of neighbouring
    // texels; ES 3.0 allows that filter on a depth texture only in this mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // This framebuffer has depth and no colour, so colour output and reading are switched off for
    // it.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenTextures(1, &glyphs);
    glBindTexture(GL_TEXTURE_2D, glyphs);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiBuffer);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    // Floats per attribute in the order of UiVertex; the offsets come out as 0, 2, 4, 8, 10, 12
    // and 16.
    const int sizes[] = {2, 2, 4, 2, 2, 4, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[i]);
    }
    glBindVertexArray(0);
}

// Returns the GL copy, filling it first if it is missing or stale. The reference outlives later
// uploads, because a std::map does not move its entries; DrawScene keeps pointers to them until
// its draws are done.
GpuMesh& Renderer::Impl::Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes[mesh.get()];
    // The version alone would not do: new meshes start at 1, so one created at a freed address
    // could match the old copy.
    if (gpu.vao && gpu.version == mesh->version && !gpu.source.expired()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
    }
    gpu.source = mesh;
    gpu.version = mesh->version;
    const std::size_t n = mesh->positions.size();
    std::vector<float> data;
    data.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = mesh->positions[i];
        const Vector3 nn = i < mesh->normals.size() ? mesh->normals[i] : Math::Up;
        const Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2{0, 0};
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so it is made while that one is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.count = static_cast<GLsizei>(mesh->indices.size());
    return gpu;
}

// Returns the GL texture, sending the pixels again when the version changed or the address has a
// new owner.
GLuint Renderer::Impl::Upload(const std::shared_ptr<Texture>& texture) {
    GpuTexture& gpu = textures[texture.get()];
    // A render target's version is ignored: a camera fills it on the GPU, and an upload would wipe
    // that picture.
    if (gpu.id && (gpu.version == texture->version || texture->renderTarget) && !gpu.source.expired()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    gpu.source = texture;
    gpu.version = texture->version;
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Sending needs 4 bytes a pixel, 16384 for 64 by 64. With fewer, GL would read past the end,
    // so the storage is made without contents.
    const bool sized = texture->pixels.size() >= static_cast<std::size_t>(texture->width) * texture->height * 4;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sized && !texture->renderTarget ? texture->pixels.data() : nullptr);
    gpu.width = texture->width;
    gpu.height = texture->height;
    // GL's default filter expects smaller mip levels; with none supplied, the texture would count
    // as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return gpu.id;
}

// Sends the whole atlas again whenever its version has moved. It binds to the active texture unit,
// which FlushUi sets up afresh before drawing.
void Renderer::Impl::UploadGlyphs() {
    GlyphAtlas& atlas = Font::Atlas();
    if (atlas.version == glyphVersion) return;
    glyphVersion = atlas.version;
    glBindTexture(GL_TEXTURE_2D, glyphs);
    // The atlas has one byte a pixel and rows without padding; the default alignment of 4 is
    // restored afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::Size, GlyphAtlas::Size, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Makes or resizes a target, and does nothing when the size already fits. withDepth therefore
// counts only at those moments. When it does work it leaves the target's framebuffer and texture
// bound, so callers bind what they need afterwards.
void Renderer::Impl::EnsureTarget(Target& t, int w, int h, bool withDepth) {
    if (t.framebuffer && t.width == w && t.height == h) return;
    if (!t.framebuffer) {
        glGenFramebuffers(1, &t.framebuffer);
        glGenTextures(1, &t.color);
    }
    t.width = w;
    t.height = h;
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Half floats keep values above 1 for the bloom; 8-bit storage cuts them off at 1.
    if (floatTargets)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        if (!t.depth) glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
}

// Builds a left-handed view with clip depth from -1 to 1, GL's own range. The field of view is
// vertical and in degrees, and the aspect, width over height, widens it sideways.
Renderer::Impl::View Renderer::Impl::ViewOf(const Camera& camera, float aspect) const {
    View v;
    v.view = camera.ViewMatrix();
    v.projection =
        glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane, camera.farClipPlane);
    v.viewProj = v.projection * v.view;
    v.position = camera.Object().Position();
    v.forward = camera.Object().Forward();
    v.farClip = camera.farClipPlane;
    return v;
}

// Draws the shadow map, then the opaque and then the transparent objects into the current scene
// target. It leaves that framebuffer bound, with depth writing on and blending off, and the stages
// that follow count on the binding.
void Renderer::Impl::DrawScene(const View& view, int width, int height, Color background) {
    RenderWorld& world = RenderWorld::Current();
    Light* sun = nullptr;
    std::vector<Light*> points;
    for (auto& l : world.lights) {
        if (!l || !l->IsActiveAndEnabled()) continue;
        // The first active directional light is the sun and further ones are passed over; point
        // lights are collected in list order.
        if (l->type == Light::Type::Directional && !sun) sun = l.Get();
        if (l->type == Light::Type::Point) points.push_back(l.Get());
    }
    struct Item {
        MeshRenderer* renderer;
        GpuMesh* gpu;
        Matrix4 model;
        Vector3 centre;
        float radius;
        float distance;
    };
    std::vector<Item> opaque, transparent, casters;
    const Frustum frustum(view.viewProj);
    // The sun's shadow covers a square around the point the camera looks at on the ground.
    Matrix4 shadowMatrix(1);
    const bool sunShadows = sun && sun->shadows;
    if (sunShadows) {
        // Distance along the view to height 0: from height 10 with a forward y of -0.5 it is 20. A
        // nearly level view has no useful crossing and takes 20 too. The clamp also catches a view
        // turned away from the ground, where the result is negative.
        float along = 20;
        if (std::abs(view.forward.y) > 0.1f) along = std::clamp(-view.position.y / view.forward.y, 1.0f, 60.0f);
        const Vector3 focus = view.position + view.forward * along;
        const Vector3 direction = sun->Object().Forward();
        // Half the width and the full depth of the shadow's box. The light's eye sits 40 units
        // before the focus, which puts the focus midway in depth.
        constexpr float Half = 22, Depth = 80;
        // A sun shining almost straight down cannot use up as its reference, since the two
        // directions would be parallel and give no sideways axis.
        const Matrix4 lightView = glm::lookAtLH(focus - direction * Depth * 0.5f, focus,
                                                std::abs(direction.y) > 0.99f ? Math::Forward : Math::Up);
        const Matrix4 lightProj = glm::orthoLH_NO(-Half, Half, -Half, Half, 0.0f, Depth);
        shadowMatrix = lightProj * lightView;
    }
    // Without sun shadows this is built from the identity and goes unused, because sunShadows is
    // tested before it.
    const Frustum shadowBox(shadowMatrix);
    for (auto& r : world.renderers) {
        if (!r || !r->IsActiveAndEnabled() || !r->mesh || r->mesh->indices.empty() || !r->sharedMaterial) continue;
        std::shared_ptr<Mesh> mesh = r->mesh;
        Matrix4 model = r->Object().LocalToWorld();
        // A skinned mesh is posed before culling, because its bounds are known only afterwards.
        // The bones already place its vertices in the world, hence the identity model.
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r.Get()); skinned && !mesh->bindPoses.empty()) {
            mesh = Pose(*skinned);  // in world space
            model = Matrix4(1);
        }
        const Vector3 centre = Math::TransformPoint(model, (mesh->boundsMin + mesh->boundsMax) * 0.5f);
        // Half the diagonal of the bounds times the largest axis scale: a unit cube scaled by (1,
        // 3, 1) gets 0.866 × 3, about 2.6. Posed meshes have world-size bounds, and their identity
        // model keeps the object's scale from being applied twice.
        const Vector3 scale = model == Matrix4(1) ? Math::One : r->Object().LossyScale();
        const float radius = Math::Length(mesh->boundsMax - mesh->boundsMin) * 0.5f *
                             std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        // The shadow test comes before the view test, since an object out of view can still throw
        // its shadow into it.
        GpuMesh* gpu = nullptr;
        // Only what stands inside the shadow's box can cast into it.
        if (r->castShadows && sunShadows && !r->DrawnMaterial().transparent && shadowBox.Sees(centre, radius)) {
            gpu = &Upload(mesh);
            casters.push_back({r.Get(), gpu, model, centre, radius, 0});
        }
        if (!frustum.Sees(centre, radius)) {
            ++stats->culled;
            continue;
        }
        if (!gpu) gpu = &Upload(mesh);
        const Item item{r.Get(), gpu, model, centre, radius, Math::Distance(centre, view.position)};
        (r->DrawnMaterial().transparent ? transparent : opaque).push_back(item);
    }

    // With nothing to cast, the pass is skipped and the programs are told so, which keeps them off
    // the map of an earlier frame.
    const bool shadows = sunShadows && !casters.empty();
    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glViewport(0, 0, ShadowSize, ShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more on steep surfaces, so that lit faces
        // do not shadow themselves.
        glPolygonOffset(2, 4);
        glUseProgram(depth.id);
        for (const Item& c : casters) {
            depth.Set("uMvp", shadowMatrix * c.model);
            glBindVertexArray(c.gpu->vao);
            glDrawElements(GL_TRIANGLES, c.gpu->count, GL_UNSIGNED_INT, nullptr);
            ++stats->drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, 1);
    // glClear obeys the depth mask; with writing off, the old depth would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // What every object of the frame shares, in both forms of the lit program.
    const Vector3 shade = Rgb(Color::Rgb(0x525766));
    // Uniform values belong to one program, so both need them even if just one gets used. Without
    // a sun, the ambient light is the same from above and below and the sun's colour is black.
    for (Program* program : {&lit, &litDissolving}) {
        Program& p = *program;
        glUseProgram(p.id);
        p.Set("uViewProj", view.viewProj);
        p.Set("uShadowMatrix", shadowMatrix);
        p.Set("uShadows", shadows ? 1 : 0);
        p.Set("uShadowTexel", 1.0f / ShadowSize);
        p.Set("uSkyAmbient", sun ? Rgb(sun->skyAmbient) : shade);
        p.Set("uGroundAmbient", sun ? Rgb(sun->groundAmbient) : shade);
        // Negated, so that it points from the surface toward the sun.
        p.Set("uSunDirection", sun ? -sun->Object().Forward() : Math::Up);
        p.Set("uSunColor", sun ? Rgb(sun->color) * sun->intensity : Vector3{0, 0, 0});
        p.Set("uShadowMap", 1);
        p.Set("uAlbedo", 0);
    }
    // The shadow map stays on unit 1 throughout; the draws below change unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    Program* current = nullptr;

    // Draws one object with its material. The program is switched only when it differs from the
    // last one used, as the frame's shared values are already set in both.
    auto draw = [&](const Item& item) {
        const Material& m = item.renderer->DrawnMaterial();
        const float dissolve = Math::Clamp01(m.GetFloat("_DissolveAmount"));
        Program& p = dissolve > 0 ? litDissolving : lit;
        if (current != &p) {
            glUseProgram(p.id);
            current = &p;
        }
        p.Set("uModel", item.model);
        p.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
        const Color base = m.GetColor();
        p.Set("uBase", Vector4{base.r, base.g, base.b, base.a});
        p.Set("uEmission", Rgb(m.Emission()));
        p.Set("uDissolve", dissolve);
        p.Set("uUnlit", m.unlit ? 1 : 0);
        // Only the point lights that reach the object are counted for its fragments.
        Vector4 lightPositions[MaxPointLights];
        Vector3 lightColors[MaxPointLights];
        int reaching = 0;
        if (!m.unlit)
            for (Light* light : points) {
                // When more lights reach the object than fit, the first in list order are kept,
                // not the nearest.
                if (reaching == MaxPointLights) break;
                const Vector3 at = light->Object().Position();
                const float range = std::max(light->range, 0.01f);
                // Compares against the bounding sphere: a light of range 5 is skipped for an
                // object of radius 1 from a distance of 6 on.
                if (Math::Distance(at, item.centre) >= range + item.radius) continue;
                // The range travels in the fourth component.
                lightPositions[reaching] = Vector4(at, range);
                lightColors[reaching] = Rgb(light->color) * light->intensity;
                ++reaching;
            }
        p.Set("uPointCount", reaching);
        if (reaching > 0) {
            glUniform4fv(p.At("uPointPosition"), reaching, &lightPositions[0].x);
            glUniform3fv(p.At("uPointColor"), reaching, &lightColors[0].x);
        }
        // Unit 0 must be active before Upload, which binds to the active unit and would otherwise
        // displace the shadow map.
        glActiveTexture(GL_TEXTURE0);
        if (m.mainTexture) {
            glBindTexture(GL_TEXTURE_2D, Upload(m.mainTexture));
            p.Set("uHasAlbedo", 1);
        } else {
            p.Set("uHasAlbedo", 0);
        }
        glBindVertexArray(item.gpu->vao);
        glDrawElements(GL_TRIANGLES, item.gpu->count, GL_UNSIGNED_INT, nullptr);
        ++stats->drawCalls;
        ++stats->drawn;
    };
    glDisable(GL_BLEND);
    // Nearest first, so that the depth test spares the shading of what lies behind.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    for (const Item& item : opaque) draw(item);
    // Farthest first, because alpha blending needs what lies behind to be there already.
    std::sort(transparent.begin(), transparent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    // The depth test still hides these surfaces behind opaque ones, but without depth writes they
    // cannot cut each other out.
    glDepthMask(GL_FALSE);
    for (const Item& item : transparent) {
        if (item.renderer->DrawnMaterial().additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        draw(item);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Moves the vertices of a skinned mesh into world space on the processor. The result is kept per
// renderer and filled again on each call, and its raised version makes Upload send it anew.
std::shared_ptr<Mesh> Renderer::Impl::Pose(SkinnedMeshRenderer& renderer) {
    const Mesh& source = *renderer.mesh;
    std::shared_ptr<Mesh>& posedMesh = posed[&renderer];
    if (!posedMesh) posedMesh = std::make_shared<Mesh>();
    Mesh& out = *posedMesh;
    // A bone that is missing keeps the object's own matrix, so its vertices simply follow the
    // object. Otherwise the bind pose takes a vertex into the bone's space and the bone's matrix
    // takes it to the world.
    std::vector<Matrix4> skin(source.bindPoses.size(), renderer.Object().LocalToWorld());
    for (std::size_t i = 0; i < skin.size(); ++i)
        if (i < renderer.bones.size() && renderer.bones[i])
            skin[i] = renderer.bones[i]->LocalToWorld() * source.bindPoses[i];
    const std::size_t n = source.positions.size();
    out.positions.resize(n);
    out.normals.resize(n);
    out.uvs = source.uvs;
    if (out.indices != source.indices) out.indices = source.indices;
    const Matrix4 rest = renderer.Object().LocalToWorld();
    for (std::size_t v = 0; v < n; ++v) {
        Matrix4 m(0);
        float total = 0;
        if (v < source.boneWeights.size() && v < source.boneIndices.size()) {
            for (int k = 0; k < 4; ++k) {
                const float w = source.boneWeights[v][k];
                const std::size_t bone = source.boneIndices[v][k];
                if (w <= 0 || bone >= skin.size()) continue;
                // Weights of 0.75 and 0.25 take three quarters of the first bone's movement and
                // one of the second's. The sum is not divided by the total, so a vertex's weights
                // have to add up to 1.
                m += skin[bone] * w;
                total += w;
            }
        }
        // A vertex without any usable weight moves with the object.
        if (total <= 0) m = rest;
        out.positions[v] = Vector3(m * Vector4(source.positions[v], 1));
        const Vector3 normal = v < source.normals.size() ? source.normals[v] : Math::Up;
        out.normals[v] = Math::Normalized(glm::mat3(m) * normal);
    }
    // DrawScene reads these bounds right after the call to cull the posed mesh.
    out.RecalculateBounds();
    ++out.version;
    return posedMesh;
}

// Draws the gathered quads in one call and empties the list. It needs the effect program in use
// and blending on, as DrawEffects leaves them. Shape 0 is used for particles and 1 for trails.
void Renderer::Impl::FlushEffects(int shape, bool additive) {
    if (effectVertices.empty()) return;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    effect.Set("uShape", shape);
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectVertices.size() * sizeof(EffectVertex)),
                 effectVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(effectVertices.size()));
    ++stats->drawCalls;
    effectVertices.clear();
}

// Draws particles and trails into the framebuffer DrawScene left bound, tested against its depth
// but not writing any. RenderToTexture does not call this, so camera pictures come without
// effects.
void Renderer::Impl::DrawEffects(const View& view) {
    RenderWorld& world = RenderWorld::Current();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glUseProgram(effect.id);
    effect.Set("uViewProj", view.viewProj);
    // The first two columns of the inverse view are the camera's right and up in the world; quads
    // spanned by them face the screen.
    const Matrix4 inverseView = glm::inverse(view.view);
    const Vector3 right = Vector3(inverseView[0]), up = Vector3(inverseView[1]);
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb) {
        // a, b at the start (v 0 and 1), c, d at the end.
        auto put = [&](Vector3 p, float u, float v, Color k) {
            effectVertices.push_back({p.x, p.y, p.z, u, v, k.r, k.g, k.b, k.a});
        };
        put(a, 0, 0, ca);
        put(b, 0, 1, ca);
        put(d, 1, 1, cb);
        put(a, 0, 0, ca);
        put(d, 1, 1, cb);
        put(c, 1, 0, cb);
    };
    for (auto& ps : world.particles) {
        if (!ps || !ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
        for (const auto& p : ps->Particles()) {
            // Share of its life the particle has used; a lifetime of zero counts as the end.
            const float t = p.lifetime > 0 ? Math::Clamp01(p.age / p.lifetime) : 1;
            const Color c = Lerp(ps->startColor, ps->endColor, t);
            // Half the width, for offsets from the centre. Size 0.25 shrinking to 0 is at mid-life
            // 0.25 × 0.5 × 0.5 = 0.0625.
            const float size = p.size * (1 + (ps->endSize - 1) * t) * 0.5f;
            const Vector3 r = right * size, u = up * size;
            quad(p.position - r - u, p.position - r + u, p.position + r - u, p.position + r + u, c, c);
        }
        // One flush per system, since the next may blend differently.
        FlushEffects(0, ps->additive);
    }
    for (auto& trail : world.trails) {
        if (!trail || !trail->IsActiveAndEnabled()) continue;
        std::vector<Vector3> points;
        for (const auto& p : trail->Points()) points.push_back(p.position);
        // Recorded points lie some distance apart, so the object's present position is added to
        // join the ribbon to it. Once emission stops, the ribbon ends at its last point.
        if (trail->emitting) points.push_back(trail->Object().Position());
        if (points.size() < 2) continue;
        const std::size_t n = points.size();
        // A direction across the ribbon, at right angles to both its course and the line to the
        // eye, so that the flat side faces the camera. The course is taken between the neighbours
        // of a point, which smooths bends; the ends make do with one neighbour.
        auto side = [&](std::size_t i) {
            const Vector3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
            const Vector3 toEye = view.position - points[i];
            return Math::Normalized(Math::Cross(along, toEye));
        };
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // Index 0 is the oldest point: the tail.
            const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
            const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            // Width goes by position in the list: among 5 points, index 1 has t0 0.25, so widths
            // 0.3 at the head and 0 at the tail give half of 0.075. Neighbouring pieces compute
            // the same edge at their common point and leave no gap.
            const float w0 = (trail->endWidth + (trail->startWidth - trail->endWidth) * t0) * 0.5f;
            const float w1 = (trail->endWidth + (trail->startWidth - trail->endWidth) * t1) * 0.5f;
            const Vector3 s0 = side(i) * w0, s1 = side(i + 1) * w1;
            quad(points[i] - s0, points[i] + s0, points[i + 1] - s1, points[i + 1] + s1,
                 Lerp(trail->endColor, trail->startColor, t0), Lerp(trail->endColor, trail->startColor, t1));
        }
        FlushEffects(1, true);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Turns the scene target into the picture in the window. The starting values mean no effect, and
// the composite pass runs even without a volume, because it is what brings the scene to the
// window.
void Renderer::Impl::PostProcess(int width, int height) {
    float bloomIntensity = 0, threshold = 1, vignette = 0, chroma = 0, distortion = 0;
    Color vignetteColor = Color::Black();
    const PostProcessProfile* profile = nullptr;
    for (auto& v : RenderWorld::Current().volumes)
        if (v && v->IsActiveAndEnabled() && v->profile) profile = v->profile.get();
    if (profile) {
        if (auto* e = profile->Resolve<Bloom>(); e && e->active) {
            bloomIntensity = std::max(0.0f, e->intensity.value);
            threshold = e->threshold.value;
        }
        if (auto* e = profile->Resolve<Vignette>(); e && e->active) {
            vignette = Math::Clamp01(e->intensity.value);
            vignetteColor = e->color.value;
        }
        if (auto* e = profile->Resolve<ChromaticAberration>(); e && e->active)
            chroma = Math::Clamp01(e->intensity.value);
        if (auto* e = profile->Resolve<LensDistortion>(); e && e->active)
            distortion = Math::Clamp(e->intensity.value, -1, 1);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao);
    if (bloomIntensity > 0) {
        // A quarter of the size each way, 320 by 180 for 1280 by 720, makes the blur cheap and
        // wide. A tiny window still gets one pixel.
        const int bw = std::max(1, width / 4), bh = std::max(1, height / 4);
        // These come before the bindings below, because a resize changes the bound framebuffer and
        // texture.
        EnsureTarget(bloomA, bw, bh, false);
        EnsureTarget(bloomB, bw, bh, false);
        glViewport(0, 0, bw, bh);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.framebuffer);
        glUseProgram(bright.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.color);
        bright.Set("uSource", 0);
        // An 8-bit scene ends at 1, so a threshold of 1 or more would leave nothing to glow; it is
        // held to 0.9 there.
        bright.Set("uThreshold", floatTargets ? threshold : std::min(threshold, 0.9f));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // One blur across and one down, at steps wide enough to spread as far as two rounds of the kernel
        // would: every pass of its own costs the rasteriser a full hand-over between its threads.
        constexpr float Spread = 1.41f;
        glUseProgram(blur.id);
        blur.Set("uSource", 0);
        // A texture must not be read while it is drawn into, so the blur goes from A to B and
        // back, and the result ends up in A.
        glBindFramebuffer(GL_FRAMEBUFFER, bloomB.framebuffer);
        glBindTexture(GL_TEXTURE_2D, bloomA.color);
        // The step is in texture coordinates, so it is divided by the size in pixels: 1.41 / 320
        // is about 0.0044.
        blur.Set("uStep", Vector2{Spread / static_cast<float>(bw), 0});
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.framebuffer);
        glBindTexture(GL_TEXTURE_2D, bloomB.color);
        blur.Set("uStep", Vector2{0, Spread / static_cast<float>(bh)});
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats->drawCalls += 3;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glUseProgram(composite.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glActiveTexture(GL_TEXTURE1);
    // Without bloom the scene's own texture fills the unit, with an intensity of 0, so no stale or
    // missing texture is bound there.
    glBindTexture(GL_TEXTURE_2D, bloomIntensity > 0 ? bloomA.color : scene.color);
    composite.Set("uScene", 0);
    composite.Set("uBloom", 1);
    composite.Set("uBloomIntensity", bloomIntensity);
    composite.Set("uVignette", vignette);
    composite.Set("uVignetteColor", Rgb(vignetteColor));
    composite.Set("uChromatic", chroma);
    composite.Set("uDistortion", distortion);
    composite.Set("uAspect", static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats->drawCalls;
}

// Appends an image's triangles to the interface list; pixels is the number of screen pixels to one
// interface unit and scales corners, outline and borders.
void Renderer::Impl::AddImage(Image& image, const Rect& rect, float pixels, Color color) {
    const Vector2 half{rect.width * 0.5f, rect.height * 0.5f};
    const Vector2 centre = rect.Center();
    const float mode = image.sprite ? 1.0f : 0.0f;
    // Shifted by one, so that 0 is free to mean an image that is not filled.
    const float method = image.type == Image::Type::Filled ? static_cast<float>(image.fillMethod) + 1 : 0;
    // The offsets from the centre and the half size refer to the whole rectangle, also for the
    // nine slices, so that its shape and fill run across them unbroken.
    auto vertex = [&](float x, float y, float u, float v) {
        uiVertices.push_back({x,
                              y,
                              u,
                              v,
                              color.r,
                              color.g,
                              color.b,
                              color.a,
                              (x - centre.x),
                              (y - centre.y),
                              half.x,
                              half.y,
                              image.cornerRadius * pixels,
                              image.outline * pixels,
                              mode,
                              1,
                              method,
                              Math::Clamp01(image.fillAmount),
                              static_cast<float>(image.fillOrigin),
                              image.fillClockwise ? 1.0f : 0.0f});
    };
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        vertex(x0, y0, u0, v0);
        vertex(x1, y0, u1, v0);
        vertex(x1, y1, u1, v1);
        vertex(x0, y0, u0, v0);
        vertex(x1, y1, u1, v1);
        vertex(x0, y1, u0, v1);
    };
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    if (image.sprite && image.type == Image::Type::Sliced && image.sprite->width > 0 && image.sprite->height > 0) {
        const Vector4 b = image.sprite->border;
        const float w = static_cast<float>(image.sprite->width), h = static_cast<float>(image.sprite->height);
        // The borders keep their size and the middle stretches: a width of 300 with borders of 20
        // splits at 20 and 280, and a sprite 64 wide is cut at 0.3125 and 0.6875. The limits keep
        // the cuts inside the rectangle.
        const float xs[] = {x0, std::min(x0 + b.x * pixels, x1), std::max(x1 - b.z * pixels, x0), x1};
        const float ys[] = {y0, std::min(y0 + b.y * pixels, y1), std::max(y1 - b.w * pixels, y0), y1};
        const float us[] = {0, b.x / w, 1 - b.z / w, 1};
        const float vs[] = {0, b.y / h, 1 - b.w / h, 1};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
        return;
    }
    quad(x0, y0, x1, y1, 0, 0, 1, 1);
}

void Renderer::Impl::AddLabel(Label& label, const Rect& rect, float pixels, Color color, float oversample) {
    const float k = oversample;
    const Rect fine{rect.x * k, rect.y * k, rect.width * k, rect.height * k};
    for (const GlyphQuad& g : LayoutLabel(label, fine, pixels * k)) {
        // Back to the size of rect: with an oversample of 2, a glyph laid out at 50 lands at 25.
        const float x0 = g.rect.x / k, y0 = g.rect.y / k, x1 = (g.rect.x + g.rect.width) / k,
                    y1 = (g.rect.y + g.rect.height) / k;
        // Glyphs share the image's vertex format: no corner, outline or fill, and mode 2.
        auto vertex = [&](float x, float y, float u, float v) {
            uiVertices.push_back({x, y, u, v, color.r, color.g, color.b, color.a, 0, 0, 1, 1, 0, 0, 2, 1, 0, 1, 0, 0});
        };
        // The atlas's rows run downward: v0 is the glyph's top.
        vertex(x0, y0, g.uv.x, g.uv.w);
        vertex(x1, y0, g.uv.z, g.uv.w);
        vertex(x1, y1, g.uv.z, g.uv.y);
        vertex(x0, y0, g.uv.x, g.uv.w);
        vertex(x1, y1, g.uv.z, g.uv.y);
        vertex(x0, y1, g.uv.x, g.uv.y);
    }
}

// Draws the gathered quads in one call. Picture, transform and scissor apply to all of them, so it
// has to run before any of these changes. Blending and depth are left as the caller set them.
void Renderer::Impl::FlushUi(GLuint picture, const Matrix4& transform) {
    if (uiVertices.empty()) return;
    glUseProgram(ui.id);
    ui.Set("uTransform", transform);
    ui.Set("uPicture", 0);
    ui.Set("uGlyphs", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphs);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)), uiVertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices.size()));
    ++stats->drawCalls;
    uiVertices.clear();
}

// Draws the items in list order, later ones on top, gathering neighbours that share picture and
// clip into one call. screen is true when rectangles are in window pixels; world canvases get no
// clipping and finer glyphs.
void Renderer::Impl::DrawItems(const std::vector<UiSystem::DrawItem>& items, const Matrix4& transform, bool screen) {
    UploadGlyphs();
    GLuint picture = 0;
    bool clipped = false;
    Rect clip;
    glDisable(GL_SCISSOR_TEST);
    for (const auto& item : items) {
        Graphic& g = *item.graphic;
        auto* image = dynamic_cast<Image*>(&g);
        auto* label = dynamic_cast<Label*>(&g);
        if (!image && !label) continue;
        // Labels and plain images need no picture of their own, so they keep the current one and
        // do not break the batch.
        GLuint wanted = image && image->sprite ? Upload(image->sprite) : picture;
        if (screen && (item.clipped != clipped || (clipped && !(item.clip == clip)))) {
            // What was gathered belongs to the old clip and must be drawn before the scissor
            // moves.
            FlushUi(picture, transform);
            clipped = item.clipped;
            clip = item.clip;
            if (clipped) {
                glEnable(GL_SCISSOR_TEST);
                // The casts drop fractions, so the extra 1 keeps the last partly covered pixel: a
                // width of 20.5 gives 21.
                glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(clip.y), static_cast<GLsizei>(clip.width + 1),
                          static_cast<GLsizei>(clip.height + 1));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        if (wanted != picture) {
            FlushUi(picture, transform);
            picture = wanted;
        }
        const Color color{g.color.r * g.tint.r, g.color.g * g.tint.g, g.color.b * g.tint.b, g.color.a * g.tint.a};
        if (color.a <= 0) continue;
        RectTransform* rt = g.Rect();
        const Rect rect = rt->ScreenRect();
        // The scale may be negative for a mirrored element, but sizes in pixels must not be.
        const float pixels = std::abs(rt->ScreenScale().y);
        if (image) AddImage(*image, rect, pixels, color);
        if (label) {
            const std::uint64_t generation = Font::Atlas().generation;
            const std::size_t before = uiVertices.size();
            const float oversample = screen ? 1.0f : 2.0f;
            AddLabel(*label, rect, pixels, color, oversample);
            if (Font::Atlas().generation != generation) {  // the atlas started afresh: lay the label out again
                // The quads of the first attempt point into the atlas as it was, so they are
                // removed before the second.
                uiVertices.resize(before);
                AddLabel(*label, rect, pixels, color, oversample);
            }
            // Laying out may have added glyphs, and they must be in the texture before the next
            // flush draws them.
            UploadGlyphs();
        }
    }
    FlushUi(picture, transform);
    // The scissor would also limit later clears, so it must not stay on.
    glDisable(GL_SCISSOR_TEST);
}

// Draws canvases placed in the world, before post-processing, so the screen effects cover them as
// well. The depth test lets objects hide them; without depth writes, the graphics of a canvas,
// lying in one plane, do not fight each other.
void Renderer::Impl::DrawWorldCanvases(const View& view) {
    UiSystem& uis = UiSystem::Current();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (Canvas* canvas : uis.Canvases()) {
        if (canvas->renderMode != Canvas::Mode::World) continue;
        // Interface units shrink to world size first: at 0.01 a panel 200 wide is 2 units across
        // before the object's own scale.
        const float k = canvas->worldUnitsPerUnit;
        const Matrix4 transform =
            view.viewProj * canvas->Object().LocalToWorld() * glm::scale(Matrix4(1), Vector3{k, k, k});
        DrawItems(uis.CanvasDrawList(*canvas), transform, false);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the screen interface over the finished picture, so bloom and distortion leave it alone.
void Renderer::Impl::DrawInterface(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has factors of its own to keep the window opaque: 0.5 drawn over 1 stays 1, while the
    // colour factors would make it 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Matrix4 ortho =
        glm::orthoLH_NO(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    DrawItems(UiSystem::Current().ScreenDrawList(), ortho, true);
    glDisable(GL_BLEND);
}

// Frees what belongs to renderers, meshes and textures that are gone. Posed meshes go first: the
// map is what keeps them alive, so dropping one lets its GL copy expire and be deleted in the loop
// that follows.
void Renderer::Impl::Prune() {
    std::erase_if(posed, [](const auto& entry) {
        // The stored address is only compared and not followed, since the renderer behind it may
        // no longer exist.
        for (auto& r : RenderWorld::Current().renderers)
            if (r.Get() == entry.first) return false;
        return true;
    });
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            if (it->second.framebuffer) glDeleteFramebuffers(1, &it->second.framebuffer);
            if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    impl_->stats = &stats_;
    impl_->Init();
}

// Defined here, where Impl is complete, as the unique_ptr needs to destroy it.
Renderer::~Renderer() = default;

// Draws one frame into the window's framebuffer without presenting it. The counters restart with
// each call, so they hold the last frame's figures.
void Renderer::Render(int width, int height) {
    stats_ = {};
    if (width <= 0 || height <= 0) return;  // a minimised window
    Impl& m = *impl_;
    // Looking through the caches every frame would be wasted work, so it is done once in 120.
    if (Application::Current().GetTime().frameCount % 120 == 0) m.Prune();
    m.EnsureTarget(m.scene, width, height, true);
    // The rectangles must be settled before any canvas is drawn.
    UiSystem::Current().Layout();
    // Pictures first, so that the interface below shows this frame's.
    for (const Ref<Camera>& eye : std::vector<Ref<Camera>>(RenderWorld::Current().cameras))
        if (eye && eye->targetTexture && eye->targetTexture->width > 0 && eye->targetTexture->height > 0)
            RenderToTexture(*eye, eye->targetTexture);
    const Camera* camera = Camera::Main();
    if (camera) {
        const auto view = m.ViewOf(*camera, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
        m.DrawScene(view, width, height, camera->backgroundColor);
        m.DrawEffects(view);
        m.DrawWorldCanvases(view);
    } else {
        // With no camera the target still holds the previous frame, and PostProcess would show it
        // again.
        glBindFramebuffer(GL_FRAMEBUFFER, m.scene.framebuffer);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    m.PostProcess(width, height);
    m.DrawInterface(width, height);
}

// Draws a camera's view into a texture, using the cache entry Upload uses, so the interface
// samples the result directly. Its storage, depth buffer and framebuffer are made again only when
// the size changes.
void Renderer::RenderToTexture(const Camera& camera, const std::shared_ptr<Texture>& picture) {
    Impl& m = *impl_;
    Texture& target = *picture;
    GpuTexture& gpu = m.textures[&target];
    if (!gpu.id) glGenTextures(1, &gpu.id);
    gpu.source = picture;
    // Marks the texture so that Upload will not overwrite the drawn picture with its pixels.
    target.renderTarget = true;
    if (gpu.width != target.width || gpu.height != target.height || !gpu.framebuffer) {
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (!gpu.framebuffer) glGenFramebuffers(1, &gpu.framebuffer);
        if (!gpu.depth) glGenRenderbuffers(1, &gpu.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.id, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
        gpu.width = target.width;
        gpu.height = target.height;
    }
    // Draw into the scene target of the picture's size, then copy it over.
    Target saved = m.scene;
    // DrawScene draws into whatever scene names, so the picture takes its place for this one call.
    // The saved names must go back afterwards, or Render would go on drawing into the picture.
    m.scene = Target{gpu.framebuffer, gpu.id, gpu.depth, target.width, target.height};
    const auto view =
        m.ViewOf(camera, static_cast<float>(target.width) / static_cast<float>(std::max(target.height, 1)));
    m.DrawScene(view, target.width, target.height, camera.backgroundColor);
    target.pixels.resize(static_cast<std::size_t>(target.width) * target.height * 4);
    // Reads from the picture, whose framebuffer DrawScene left bound, so this must come before the
    // rebinding below. It waits for the GPU to finish. A 256 by 256 picture takes 262144 bytes.
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, target.pixels.data());
    m.scene = saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the window's framebuffer, 4 bytes a pixel; 1280 by 720 gives 3686400 bytes. The size
// should be the one last passed to Render.
std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
