#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include "engine/base/RefPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// A picture in memory. Its size is known at once; its pixels are decoded from the file only when
/// a renderer first needs them, so the headless engine without a screen never decodes pictures.
///
/// A texture has a density, its pixels per design point (2 for the pictures of dense screens):
/// everything that places it on screen uses its content size in points, the renderer its pixels.
class Texture : public Ref {
public:
    /// Data a renderer keeps per texture (its own texture object); deleted with the texture.
    struct RendererData {
        virtual ~RendererData() = default;
    };

    /// nullptr (and one log line) when the file is missing or is not a PNG/JPEG the engine reads.
    static Texture* createFromFile(const std::string& fullPath, float density = 1);
    /// Wraps RGBA8888 pixels (top row first), e.g. text rendered by a font.
    static Texture* createFromPixels(int width, int height, std::vector<uint8_t> rgba, float density = 1);

    const std::string& getPath() const { return m_path; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    /// Pixels per design point.
    float getDensity() const { return m_density; }
    /// The size in design points: pixels divided by the density.
    Size getContentSize() const {
        return {static_cast<float>(m_width) / m_density, static_cast<float>(m_height) / m_density};
    }

    /// RGBA8888 pixels, top row first; decoded on the first call. Empty when decoding fails.
    const std::vector<uint8_t>& getPixels();
    /// Frees the decoded pixels (after a renderer has uploaded them); they decode again if needed.
    void releasePixels();
    /// Replaces the picture; renderers re-upload it because the version changes.
    void updatePixels(int width, int height, std::vector<uint8_t> rgba);
    uint64_t getVersion() const { return m_version; }

    /// Smooth (linear) filtering when scaled; on by default.
    bool isAntiAlias() const { return m_antiAlias; }
    void setAntiAliasTexParameters() { m_antiAlias = true; }
    void setAliasTexParameters() { m_antiAlias = false; }

    RendererData* getRendererData() const { return m_rendererData.get(); }
    void setRendererData(std::unique_ptr<RendererData> data) { m_rendererData = std::move(data); }

private:
    Texture() = default;

    std::string m_path;
    int m_width = 0;
    int m_height = 0;
    float m_density = 1;
    std::vector<uint8_t> m_pixels;
    bool m_decodeFailed = false;
    bool m_fromFile = false;
    uint64_t m_version = 1;
    bool m_antiAlias = true;
    std::unique_ptr<RendererData> m_rendererData;
};

/// Textures by file name; a file is loaded once and kept until `removeAllTextures`.
class TextureCache {
public:
    static TextureCache& instance();

    /// `file` is relative to the resource root (or absolute). The copy for the picture density is
    /// read (`FileUtils::findPicture`), so "image/a.png" and "2x/image/a.png" are one texture on a
    /// dense screen. nullptr when it cannot be read.
    Texture* addImage(const std::string& file);
    Texture* getTextureForKey(const std::string& file) const;
    void removeAllTextures();

private:
    Texture* find(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
};

} // namespace engine
