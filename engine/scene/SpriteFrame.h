#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

/// A rectangle of a texture that a sprite shows.
///
/// Every length is in design points, whatever the texture's density: `rect` from the texture's
/// top-left corner with the picture's own width and height; a rotated frame is stored turned 90°
/// clockwise (it covers rect.height × rect.width in the texture). `offset` moves the trimmed
/// picture from the centre of the original picture (y up); `originalSize` is the untrimmed
/// picture size, which becomes the sprite's content size.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize, const std::string& name = "");
    /// The whole texture.
    static SpriteFrame* create(Texture* texture);

    Texture* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    const std::string& getName() const { return m_name; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
    std::string m_name;
};

/// Sprite frames by name, filled from sprite-sheet files (see docs/formats.md). Adding a sheet
/// whose frame names are already known keeps the frames that were there first.
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    /// Loads a sheet (resource-relative path), at the picture density (`FileUtils::findPicture`):
    /// its rectangles, offsets and sizes are in the pixels of its textures, which lie beside it.
    /// Returns false (with a log line) when the sheet or its texture cannot be read; a sheet that
    /// was loaded before is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSheetLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// nullptr when the name is unknown (one log line per unknown name).
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    /// Like getSpriteFrameByName but silent; for optional frames.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeAll();
    size_t size() const { return m_frames.size(); }
    /// Changes (it only grows, from 1) whenever frames are added or removed: a frame found by
    /// name stays the one of that name, and alive, while the generation is the same.
    uint64_t getGeneration() const { return m_generation; }

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
    uint64_t m_generation = 1;
    std::unordered_map<std::string, bool> m_loadedSheets;
    std::unordered_map<std::string, bool> m_reportedMissing;
};

} // namespace engine
