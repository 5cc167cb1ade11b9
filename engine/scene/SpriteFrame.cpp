/*
 * Describes rectangles of textures as named frames and keeps them for lookup by name. Loading a
 * sheet reads its property list, fetches its textures through the texture cache, checks each entry
 * in pixels, converts it to points and stores it with addSpriteFrame, after which sprites find it
 * through getSpriteFrameByName. A sheet is marked as loaded only at the end, so one that failed as
 * a whole can be tried again. The generation counter goes up with every addition and with
 * removeAll.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/FileLimits.h"
#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>

namespace engine {
namespace {

/// Reads "{{x,y},{w,h}}".
bool parseRect(const std::string& text, Rect& rect) {
    return std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &rect.origin.x, &rect.origin.y,
                       &rect.size.width, &rect.size.height) == 4;
}

/// Sizes and positions no larger than any picture; offsets within as far either way.
bool isSaneFrame(const Rect& rect, const Vec2& offset, const Size& original) {
    for (float length :
         {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, original.width, original.height}) {
        if (!isWithin(length, 0, MAX_FILE_LENGTH)) {
            return false;
        }
    }
    return isWithin(offset.x, -MAX_FILE_LENGTH, MAX_FILE_LENGTH) &&
           isWithin(offset.y, -MAX_FILE_LENGTH, MAX_FILE_LENGTH);
}

/// Reads "{a,b}".
bool parsePair(const std::string& text, float& a, float& b) {
    return std::sscanf(text.c_str(), " { %f , %f }", &a, &b) == 2;
}

} // namespace

// The frame comes back autoreleased, so a caller that wants to keep it must hold a reference, as
// the cache and Sprite do through RefPtr.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize, const std::string& name) {
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->m_name = name;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    Size size = texture->getContentSize();
    return create(texture, {0, 0, size.width, size.height}, false, {}, size, texture->getPath());
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

// Sheets are known by the name the caller gave, not by the file found for it, so another spelling
// of the same path is loaded again.
bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
    return m_loadedSheets.count(plist) > 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSheetLoaded(plist)) {
        return true;
    }
    PictureFile sheetFile = FileUtils::instance().findPicture(plist);
    ValueMap sheet = PlistReader::readMap(sheetFile.name);
    const ValueMap& frames = valueAt(sheet, "frames").asValueMap();
    std::string textureName = valueAt(valueAt(sheet, "metadata").asValueMap(), "texture").asString();
    if (frames.empty() || textureName.empty()) {
        log::error("frames", "sprite sheet %s has no frames or no texture", plist.c_str());
        return false;
    }
    // A sheet's textures lie beside it, so they have its density.
    std::string folder = FileUtils::directoryOf(sheetFile.name);
    Texture* texture = TextureCache::instance().addImage(folder + textureName);
    if (texture == nullptr) {
        return false;
    }
    // With a density of 2 this is 0.5, so a rect of {{100,40},{64,32}} in pixels becomes
    // {{50,20},{32,16}} in points.
    float toPoints = 1 / sheetFile.density;
    for (const auto& [name, value] : frames) {
        const ValueMap& entry = value.asValueMap();
        Rect rect;
        Vec2 offset;
        Size original;
        if (!parseRect(valueAt(entry, "rect").asString(), rect) ||
            !parsePair(valueAt(entry, "size").asString(), original.width, original.height)) {
            log::error("frames", "sprite sheet %s: frame %s is malformed", plist.c_str(), name.c_str());
            continue;
        }
        // The offset is optional: the result is ignored, and text without numbers leaves the
        // offset as it was built.
        parsePair(valueAt(entry, "offset").asString(), offset.x, offset.y);
        if (!isSaneFrame(rect, offset, original)) {
            log::error("frames", "sprite sheet %s: frame %s has sizes or offsets beyond %g pixels",
                       plist.c_str(), name.c_str(), MAX_FILE_LENGTH);
            continue;
        }
        // A sheet too large for one texture names a further page for each frame on it.
        Texture* page = texture;
        if (std::string pageName = valueAt(entry, "texture").asString(); !pageName.empty()) {
            page = TextureCache::instance().addImage(folder + pageName);
            // Only this frame is dropped; the rest still load and the sheet counts as loaded.
            if (page == nullptr) {
                continue;
            }
        }
        Rect points(rect.origin.x * toPoints, rect.origin.y * toPoints, rect.size.width * toPoints,
                    rect.size.height * toPoints);
        addSpriteFrame(SpriteFrame::create(page, points, valueAt(entry, "rotated").asBool(),
                                           offset * toPoints, original * toPoints, name),
                       name);
    }
    m_loadedSheets[plist] = true;
    return true;
}

// An entry already held under the name stays, because emplace does not replace it: the first frame
// added wins. The generation goes up even then.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    m_frames.emplace(name, RefPtr<SpriteFrame>(frame));
    ++m_generation;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    SpriteFrame* frame = findSpriteFrame(name);
    // The lookup in m_reportedMissing adds the name if it is new, so each missing name is warned
    // about once until removeAll, however often it is asked for.
    if (frame == nullptr && !m_reportedMissing[name]) {
        m_reportedMissing[name] = true;
        log::warn("frames", "no sprite frame named %s", name.c_str());
    }
    return frame;
}

// The loaded marks must go with the frames, or addSpriteFramesWithFile would return true at once
// and leave the cache empty. Sprites keep the frames they show through their own references. The
// generation rises rather than restarting, so a value remembered earlier no longer matches.
void SpriteFrameCache::removeAll() {
    m_frames.clear();
    m_loadedSheets.clear();
    m_reportedMissing.clear();
    ++m_generation;
}

} // namespace engine
