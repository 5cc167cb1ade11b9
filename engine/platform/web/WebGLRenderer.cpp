/*
 * Draws textured quads through OpenGL ES 2 in batches. drawQuads rounds corners to whole canvas
 * pixels and collects them while texture and blend mode stay the same; flushBatch sends them in
 * one draw call. Whatever changes state that waiting quads depend on, such as the clip, the
 * framebuffer or a texture's picture, must flush first. Textures are uploaded when first drawn and
 * tracked together with render targets in a registry they point to weakly, so either side may be
 * destroyed first. Drawing belongs between beginFrame and endFrame, and render targets do not
 * nest.
 */
#include "engine/platform/web/WebGLRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_set>

namespace engine {
namespace {

constexpr const char* TAG = "render";

/// Quads per draw call: 16-bit indices reach 65,536 corners.
constexpr size_t MAX_BATCH_QUADS = 16384;

// On an 800 x 600 canvas, pixel (0, 0) becomes (-1, 1) and pixel (800, 600) becomes (1, -1).
constexpr const char* VERTEX_SHADER = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_viewSize;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    // Pixels with y down to clip space with y up.
    gl_Position = vec4(a_position.x / u_viewSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_viewSize.y * 2.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// The colour is not multiplied by its alpha here; the source factors in bindBlend do that.
constexpr const char* FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Fixed locations, bound by name before linking, so the constructor can set up the vertex layout
// without asking the program for them.
enum Attribute : GLuint { POSITION = 0, TEX_COORD = 1, COLOR = 2 };

GLuint compileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        log::error(TAG, "cannot compile a shader: %s", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Adding a half rounds to the nearest step: 255 at opacity 0.5 gives 127.5 + 0.5 = 128. The clamp
// keeps an opacity outside 0 … 1 from wrapping the byte.
uint8_t scaledAlpha(uint8_t alpha, float opacity) {
    return static_cast<uint8_t>(std::clamp(alpha * opacity + 0.5f, 0.0f, 255.0f));
}

} // namespace

/// The GL texture made for one engine texture, kept in the texture's renderer-data slot.
struct WebGLRenderer::TextureData : Texture::RendererData {
    std::weak_ptr<TextureRegistry> registry;
    GLuint texture = 0;
    // The picture's version at the last upload attempt, whether or not it succeeded.
    uint64_t version = 0;
    bool antiAlias = true;
    // Set while the upload of this version has not succeeded; textureFor then returns 0 without
    // trying again until the version changes.
    bool failed = false;
    /// Every texel is fully opaque (a floor's tiles): at full opacity with alpha blending the
    /// picture only replaces what lies under it, so it is drawn without blending (same pixels).
    bool opaque = false;

    ~TextureData() override;
};

/// The textures a renderer has made. Texture data outliving the renderer finds the registry gone
/// and leaves the (already deleted) GL texture alone.
struct WebGLRenderer::TextureRegistry {
    std::unordered_set<TextureData*> live;
    std::unordered_set<Target*> targets;
};

/// A texture as large as the canvas was when it was made, and the framebuffer that draws into it.
struct WebGLRenderer::Target : RenderTarget {
    std::weak_ptr<TextureRegistry> registry;
    GLuint texture = 0;
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;

    // The zeroed framebuffer is how ownTarget recognises a target whose GL objects are gone. GL
    // ignores deleting name 0, so a half-made target may be deleted too.
    void deleteGlObjects() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        framebuffer = 0;
        texture = 0;
    }
    ~Target() override {
        // The registry holds plain pointers, so a target must take itself out before it dies.
        if (auto owner = registry.lock()) {
            owner->targets.erase(this);
            deleteGlObjects();
        }
    }
};

WebGLRenderer::TextureData::~TextureData() {
    if (auto owner = registry.lock()) {
        owner->live.erase(this);
        glDeleteTextures(1, &texture);
    }
}

// If the program cannot be built, no buffers or white texture are made, and their names are never
// needed because drawing stops at isReady.
WebGLRenderer::WebGLRenderer() : m_textures(std::make_shared<TextureRegistry>()) {
    if (!buildProgram()) {
        return;
    }
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    // Every batch draws quads, so one index list serves them all.
    std::vector<uint16_t> indices;
    indices.reserve(MAX_BATCH_QUADS * 6);
    for (size_t quad = 0; quad < MAX_BATCH_QUADS; ++quad) {
        // Quad 1 starts at corner 4 and gives 4, 5, 6, 6, 5, 7. The last quad ends at corner
        // 65,535, the highest a 16-bit index can hold.
        auto first = static_cast<uint16_t>(quad * 4);
        // Bottom-left, bottom-right, top-left and top-left, bottom-right, top-right.
        for (uint16_t corner : {0, 1, 2, 2, 1, 3}) {
            indices.push_back(static_cast<uint16_t>(first + corner));
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Both buffers stay bound from here on, so flushBatch fills and draws without binding them.
    // The attribute pointers below also refer to whichever array buffer is bound when they are
    // set.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glEnableVertexAttribArray(POSITION);
    glEnableVertexAttribArray(TEX_COORD);
    glEnableVertexAttribArray(COLOR);
    glVertexAttribPointer(POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, x)));
    glVertexAttribPointer(TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, u)));
    // GL_TRUE maps the bytes 0 … 255 to 0 … 1 for the shader.
    glVertexAttribPointer(COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, r)));

    // Quads without a texture sample this single white texel, so the same shader yields their
    // plain vertex colour. The filters must be set, as GL's default one expects mipmaps.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Blending is on between draws; code that turns it off for one draw turns it on again right
    // after.
    glEnable(GL_BLEND);
    m_batch.reserve(MAX_BATCH_QUADS * 4);
}

// Textures and targets may live on after this, so their GL objects are deleted here and the names
// zeroed. The entries stay in the sets, which keeps the loops valid; the registry itself goes with
// the members, after which the weak pointers find nothing.
WebGLRenderer::~WebGLRenderer() {
    for (Target* target : m_textures->targets) {
        target->deleteGlObjects();
    }
    for (TextureData* data : m_textures->live) {
        glDeleteTextures(1, &data->texture);
        data->texture = 0;
    }
    glDeleteTextures(1, &m_whiteTexture);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteProgram(m_program);
}

bool WebGLRenderer::buildProgram() {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (vertex == 0 || fragment == 0) {
        // One of the two may be 0, which glDeleteShader ignores.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations only take effect at the next link, so they must be bound before it.
    glBindAttribLocation(program, POSITION, "a_position");
    glBindAttribLocation(program, TEX_COORD, "a_texCoord");
    glBindAttribLocation(program, COLOR, "a_color");
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char message[512] = {};
        glGetProgramInfoLog(program, sizeof message, nullptr, message);
        log::error(TAG, "cannot link the shader program: %s", message);
        glDeleteProgram(program);
        return false;
    }
    // Uniforms are set on the program in use, so this comes first. The program stays in use, which
    // lets beginFrame set the view size directly.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    m_viewSizeUniform = glGetUniformLocation(program, "u_viewSize");
    m_program = program;
    return true;
}

void WebGLRenderer::beginFrame(Color4B clearColor) {
    m_quadsThisFrame = 0;
    m_quadsSkippedThisFrame = 0;
    m_drawCallsThisFrame = 0;
    if (!m_clipStack.empty()) {
        log::warn(TAG, "%zu clip rectangles were still pushed at the start of a frame", m_clipStack.size());
        m_clipStack.clear();
    }
    if (!isReady()) {
        return;
    }
    glViewport(0, 0, static_cast<GLsizei>(m_outputSize.width), static_cast<GLsizei>(m_outputSize.height));
    // Set each frame because the canvas may have changed size. A usable render target has the
    // canvas's size, so switching to one needs neither call again.
    glUniform2f(m_viewSizeUniform, m_outputSize.width, m_outputSize.height);
    // glClear obeys the scissor, so a clip left from the last frame has to be lifted before
    // clearing.
    applyClip();
    m_clearColor = clearColor;
    clearToClearColor();
}

void WebGLRenderer::clearToClearColor() {
    glClearColor(m_clearColor.r / 255.0f, m_clearColor.g / 255.0f, m_clearColor.b / 255.0f,
                 m_clearColor.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void WebGLRenderer::endFrame() {
    if (m_drawingIntoTarget) {
        log::warn(TAG, "a render target was still drawn into at the end of the frame");
        // This brings back the canvas's clip stack, so it must run before the stack is checked
        // below.
        endRenderTarget();
    }
    flushBatch();
    if (!m_clipStack.empty()) {
        log::warn(TAG, "%zu clip rectangles were not popped by the end of the frame", m_clipStack.size());
        m_clipStack.clear();
        applyClip();
    }
}

std::unique_ptr<RenderTarget> WebGLRenderer::createRenderTarget() {
    if (!isReady() || m_targetsFailed || m_drawingIntoTarget) {
        return nullptr;
    }
    auto target = std::make_unique<Target>();
    target->registry = m_textures;
    // Registered before any GL object exists, so on a failure below the target's destructor takes
    // it out and deletes whatever was made.
    m_textures->targets.insert(target.get());
    target->width = static_cast<int>(m_outputSize.width);
    target->height = static_cast<int>(m_outputSize.height);
    glGenTextures(1, &target->texture);
    // Waiting quads are not disturbed, as flushBatch binds its own texture before drawing.
    glBindTexture(GL_TEXTURE_2D, target->texture);
    // Copied texel for pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only reserves the texels; beginRenderTarget clears them before anything is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, target->width, target->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &target->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->texture, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete || glGetError() != GL_NO_ERROR) {
        // Drawing goes on directly; asking again every frame would only repeat the failure.
        log::warn(TAG, "cannot make a %d x %d render target, drawing directly", target->width,
                  target->height);
        m_targetsFailed = true;
        return nullptr;
    }
    return target;
}

// Returns the target only if this renderer made it, its GL objects still exist and its size equals
// the canvas's; otherwise nullptr. A target made at 800 x 600 is thus refused once the canvas is
// 1024 x 768.
WebGLRenderer::Target* WebGLRenderer::ownTarget(const RenderTarget& target) const {
    auto* own = dynamic_cast<Target*>(const_cast<RenderTarget*>(&target));
    if (own == nullptr || own->framebuffer == 0 || own->registry.lock() != m_textures ||
        own->width != static_cast<int>(m_outputSize.width) ||
        own->height != static_cast<int>(m_outputSize.height)) {
        return nullptr;
    }
    return own;
}

bool WebGLRenderer::canUseRenderTarget(const RenderTarget& target) const {
    return ownTarget(target) != nullptr;
}

void WebGLRenderer::beginRenderTarget(RenderTarget& target) {
    Target* own = ownTarget(target);
    if (own == nullptr || m_drawingIntoTarget) {
        log::warn(TAG, "cannot draw into a render target of another renderer or canvas size, or while "
                       "drawing into one");
        return;
    }
    // The waiting quads belong to the canvas and must reach it before the framebuffer changes.
    flushBatch();
    glBindFramebuffer(GL_FRAMEBUFFER, own->framebuffer);
    m_drawingIntoTarget = true;
    // The canvas's clips are set aside and the target starts without any. applyClip has to come
    // before the clear, or the old scissor would leave part of the target uncleared.
    m_outputClipStack.swap(m_clipStack);
    m_clipStack.clear();
    applyClip();
    clearToClearColor();
}

void WebGLRenderer::endRenderTarget() {
    if (!m_drawingIntoTarget) {
        log::warn(TAG, "endRenderTarget without a matching beginRenderTarget");
        return;
    }
    // Draws the last quads into the target, under the target's clips, before both are switched
    // back.
    flushBatch();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_drawingIntoTarget = false;
    m_clipStack.swap(m_outputClipStack);
    m_outputClipStack.clear();
    applyClip();
}

void WebGLRenderer::drawRenderTarget(RenderTarget& target) {
    Target* own = ownTarget(target);
    if (own == nullptr || m_drawingIntoTarget || visibleArea().isEmpty()) {
        return;
    }
    flushBatch();
    auto w = static_cast<float>(own->width);
    auto h = static_cast<float>(own->height);
    // Bottom-left, bottom-right, top-left, top-right; the texture's rows run from the bottom.
    m_batch = {{0, h, 0, 0, 255, 255, 255, 255},
               {w, h, 1, 0, 255, 255, 255, 255},
               {0, 0, 0, 1, 255, 255, 255, 255},
               {w, 0, 1, 1, 255, 255, 255, 255}};
    m_batchTexture = own->texture;
    // With this false, flushBatch leaves blending as set here. Blending is off so that the
    // target's pixels replace the canvas's, alpha included; the global opacity plays no part, but
    // the clip does.
    m_batchOpaque = false;
    glDisable(GL_BLEND);
    flushBatch();
    glEnable(GL_BLEND);
    ++m_quadsThisFrame;
}

void WebGLRenderer::pushClipRect(const Rect& designRect) {
    // Quads already waiting were added under the old clip and must be drawn with it.
    flushBatch();
    Rect pixels = m_designToPixels.applyToRect(designRect);
    // Rounded the same way as quad corners, so a clip and a quad with the same edge meet on the
    // same pixel.
    PixelRect rect{std::round(pixels.getMinX()), std::round(pixels.getMinY()), std::round(pixels.getMaxX()),
                   std::round(pixels.getMaxY())};
    // Clips only ever shrink: x 80 … 150 inside x 0 … 100 becomes 80 … 100.
    PixelRect outer = visibleArea();
    rect = {std::max(rect.x0, outer.x0), std::max(rect.y0, outer.y0), std::min(rect.x1, outer.x1),
            std::min(rect.y1, outer.y1)};
    // Without overlap the ends cross: x 150 … 200 inside 0 … 100 gives 150 … 100, so the rectangle
    // is collapsed to no size. It is pushed all the same, so that each push still has its pop.
    if (rect.isEmpty()) {
        rect.x1 = rect.x0;
        rect.y1 = rect.y0;
    }
    m_clipStack.push_back(rect);
    applyClip();
}

void WebGLRenderer::popClipRect() {
    if (m_clipStack.empty()) {
        log::warn(TAG, "popClipRect without a matching pushClipRect");
        return;
    }
    flushBatch();
    m_clipStack.pop_back();
    applyClip();
}

// Each entry was already cut to those below it, so the top one alone is the visible area.
WebGLRenderer::PixelRect WebGLRenderer::visibleArea() const {
    return m_clipStack.empty() ? PixelRect{0, 0, m_outputSize.width, m_outputSize.height}
                               : m_clipStack.back();
}

void WebGLRenderer::applyClip() {
    if (!isReady()) {
        return;
    }
    if (m_clipStack.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // On a canvas 600 pixels high, a clip from y 100 to 250 starts at GL row 350 and is 150 rows
    // high.
    const PixelRect& clip = m_clipStack.back();
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom.
    glScissor(static_cast<GLint>(clip.x0), static_cast<GLint>(m_outputSize.height - clip.y1),
              std::max(static_cast<GLsizei>(clip.x1 - clip.x0), 0),
              std::max(static_cast<GLsizei>(clip.y1 - clip.y0), 0));
}

void WebGLRenderer::drawQuads(Texture* texture, const Quad* quads, size_t count, BlendMode blend) {
    if (!isReady() || quads == nullptr || count == 0) {
        return;
    }
    PixelRect visible = visibleArea();
    if (visible.isEmpty()) {
        m_quadsSkippedThisFrame += count;
        return;
    }
    GLuint glTexture = m_whiteTexture;
    if (texture) {
        // May itself flush the batch, when the picture or its filter changed, so it runs before
        // the batch's state is compared and replaced.
        glTexture = textureFor(texture);
        if (glTexture == 0) {
            return;
        }
    }
    if (!m_batch.empty() && (m_batchTexture != glTexture || m_batchBlend != blend)) {
        flushBatch();
    }
    m_batchTexture = glTexture;
    m_batchBlend = blend;
    // textureFor has made sure the renderer data exists. Quads without a texture count as not
    // opaque and are blended.
    m_batchOpaque = texture && static_cast<TextureData*>(texture->getRendererData())->opaque;
    for (size_t i = 0; i < count; ++i) {
        const Quad& quad = quads[i];
        Vec2 pixels[4];
        for (int corner = 0; corner < 4; ++corner) {
            Vec2 at = m_designToPixels.apply(quad.corners[corner].position);
            // Whole pixels, as the desktop's software renderer draws them.
            pixels[corner] = {std::round(at.x), std::round(at.y)};
        }
        float minX = std::min({pixels[0].x, pixels[1].x, pixels[2].x, pixels[3].x});
        float maxX = std::max({pixels[0].x, pixels[1].x, pixels[2].x, pixels[3].x});
        float minY = std::min({pixels[0].y, pixels[1].y, pixels[2].y, pixels[3].y});
        float maxY = std::max({pixels[0].y, pixels[1].y, pixels[2].y, pixels[3].y});
        // Tests the box around the corners, so a turned quad may pass although only its box is
        // visible. Edges that merely touch count as outside, and a quad from x 10.1 to 10.4 rounds
        // to no width and is skipped.
        if (minX >= visible.x1 || minY >= visible.y1 || maxX <= visible.x0 || maxY <= visible.y0 ||
            minX == maxX || minY == maxY) {
            ++m_quadsSkippedThisFrame;
            continue;
        }
        // The flush empties only the vertices; texture and blend mode stay set for the rest of the
        // quads.
        if (m_batch.size() >= MAX_BATCH_QUADS * 4) {
            flushBatch();
        }
        ++m_quadsThisFrame;
        for (int corner = 0; corner < 4; ++corner) {
            const Vertex& vertex = quad.corners[corner];
            // Corners go in the order the index list expects. The opacity is written into each
            // vertex, so a change of it does not force a new batch.
            m_batch.push_back({pixels[corner].x, pixels[corner].y, vertex.texCoord.x, vertex.texCoord.y,
                               vertex.color.r, vertex.color.g, vertex.color.b,
                               scaledAlpha(vertex.color.a, m_globalOpacity)});
        }
    }
}

void WebGLRenderer::flushBatch() {
    if (m_batch.empty()) {
        return;
    }
    // Under an empty clip the quads are dropped without a draw call, but the batch is still
    // cleared.
    if (!visibleArea().isEmpty()) {
        glBindTexture(GL_TEXTURE_2D, m_batchTexture);
        bindBlend(m_batchBlend);
        // An opaque picture is not enough: a single corner with alpha 128, say from opacity 0.5,
        // needs blending for the whole batch.
        bool replaces =
            m_batchOpaque && m_batchBlend == BlendMode::Alpha &&
            std::all_of(m_batch.begin(), m_batch.end(), [](const GpuVertex& v) { return v.a == 255; });
        if (replaces) {
            glDisable(GL_BLEND);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_batch.size() * sizeof(GpuVertex)),
                     m_batch.data(), GL_STREAM_DRAW);
        // Four corners become six indices, so 100 quads are 400 vertices and 600 indices. Corners
        // are added four at a time, so the division is exact.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_batch.size() / 4 * 6), GL_UNSIGNED_SHORT,
                       nullptr);
        if (replaces) {
            glEnable(GL_BLEND);
        }
        ++m_drawCallsThisFrame;
    }
    m_batch.clear();
}

void WebGLRenderer::bindBlend(BlendMode blend) {
    if (blend == BlendMode::Additive) {
        // SDL's additive blending: colour times alpha added, the destination's alpha kept.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha adds up separately: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, and an opaque
        // canvas stays opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

unsigned WebGLRenderer::textureFor(Texture* texture) {
    auto* data = static_cast<TextureData*>(texture->getRendererData());
    // Data made by another renderer names a texture of that renderer, so it is replaced with fresh
    // data.
    if (data == nullptr || data->registry.lock() != m_textures) {
        auto fresh = std::make_unique<TextureData>();
        fresh->registry = m_textures;
        data = fresh.get();
        m_textures->live.insert(data);
        texture->setRendererData(std::move(fresh));
    }
    if (data->version == texture->getVersion()) {
        if (data->failed) {
            return 0;
        }
        if (data->antiAlias != texture->isAntiAlias()) {
            // The filter belongs to the GL texture, so quads waiting with the old one must be
            // drawn first.
            flushBatch();
            data->antiAlias = texture->isAntiAlias();
            GLint filter = data->antiAlias ? GL_LINEAR : GL_NEAREST;
            glBindTexture(GL_TEXTURE_2D, data->texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }
        return data->texture;
    }

    // Upload (again): the picture is new or has changed.
    flushBatch();
    data->version = texture->getVersion();
    // Assumed failed until the end, so each early return below leaves the mark behind.
    data->failed = true;
    const std::vector<uint8_t>& rgba = texture->getPixels();
    int w = texture->getPixelsWide();
    int h = texture->getPixelsHigh();
    // GL reads w * h * 4 bytes, 16,384 for a 64 x 64 picture, and a shorter buffer would be read
    // past its end.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) {
        log::error(TAG, "texture %s has no pixels to draw", texture->getPath().c_str());
        return 0;
    }
    if (data->texture == 0) {
        glGenTextures(1, &data->texture);
    }
    data->antiAlias = texture->isAntiAlias();
    GLint filter = data->antiAlias ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, data->texture);
    // Pictures of any size: WebGL 1 allows them without mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    data->opaque = true;
    // Looks at every fourth byte, the alphas at 3, 7, 11 and so on, and stops at the first below
    // 255.
    for (size_t alpha = 3; alpha < rgba.size() && data->opaque; alpha += 4) {
        data->opaque = rgba[alpha] == 255;
    }
    if (glGetError() != GL_NO_ERROR) {
        log::error(TAG, "cannot upload the %d x %d texture %s", w, h, texture->getPath().c_str());
        return 0;
    }
    data->failed = false;
    // Comes last, as rgba refers to the texture's own pixels; after a failure they are kept.
    texture->releasePixels();
    return data->texture;
}

} // namespace engine
