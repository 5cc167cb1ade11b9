/*
 * Makes textures from picture files or from pixels already in memory, and keeps loaded files in a
 * cache by name. A PNG file is at first read only as far as its header, so its size is known while
 * its pixels wait for getPixels; a file without a usable PNG header is decoded at once. Pixels
 * that came from a file may be dropped and decoded again, while pixels handed in have no such
 * source and stay. Both create methods return an autoreleased object, so whoever wants to keep it
 * must hold a reference, as the cache does.
 */
#include "engine/render/Texture.h"

#include "engine/base/FileLimits.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageCodec.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

/// Reads width and height from a PNG header without decoding the picture.
bool readPngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach exactly to the end of the height: signature 8, chunk length 4, "IHDR" 4,
    // width 4, height 4. A shorter file fails the read.
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return false;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    auto bigEndian = [&](int at) {
        // PNG stores numbers high byte first: the bytes 0, 0, 2, 88 give 2 * 256 + 88 = 600.
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return width > 0 && height > 0;
}

/// Decodes the picture with the installed codec into RGBA8888 rows, top row first.
bool decodePicture(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels) {
    ImageCodec* codec = ImageCodec::installed();
    if (codec == nullptr) {
        log::error("texture", "no image codec to decode %s; install the backend's services first",
                   path.c_str());
        return false;
    }
    RgbaImage image = codec->decode(path);
    if (image.isEmpty()) {
        return false;
    }
    width = image.width;
    height = image.height;
    pixels = std::move(image.pixels);
    return true;
}

/// The most pixels a picture file may hold: 8192 × 8192, four times the game's largest sheet.
/// A header that claims more is a broken or hostile file, and decoding it would ask for
/// gigabytes before a single pixel is read.
constexpr int64_t MAX_PICTURE_PIXELS = int64_t{8192} * 8192;

bool isSaneSize(const std::string& path, int width, int height) {
    // The product is taken in 64 bits, because 50000 * 50000 already overflows a 32-bit int.
    bool sane = isWithin(static_cast<float>(width), 1, MAX_FILE_LENGTH) &&
                isWithin(static_cast<float>(height), 1, MAX_FILE_LENGTH) &&
                int64_t{width} * height <= MAX_PICTURE_PIXELS;
    if (!sane) {
        log::error("texture",
                   "the picture %s claims %d x %d pixels, more than a picture may have; it is not loaded",
                   path.c_str(), width, height);
    }
    return sane;
}

} // namespace

Texture* Texture::createFromFile(const std::string& fullPath, float density) {
    auto* texture = new Texture();
    texture->m_path = fullPath;
    texture->m_fromFile = true;
    // A zero or negative density becomes 1, because getContentSize divides by it.
    texture->m_density = density > 0 ? density : 1;
    bool sizeFromHeader = readPngSize(fullPath, texture->m_width, texture->m_height);
    if (sizeFromHeader && !isSaneSize(fullPath, texture->m_width, texture->m_height)) {
        delete texture;
        return nullptr;
    }
    // Without a PNG header only the decoder can tell the size, so the pixels of this first decode
    // are kept too.
    if (!sizeFromHeader && !decodePicture(fullPath, texture->m_width, texture->m_height, texture->m_pixels)) {
        log::error("texture", "cannot read the picture %s", fullPath.c_str());
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture* Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba, float density) {
    auto* texture = new Texture();
    texture->m_density = density > 0 ? density : 1;
    texture->m_width = width;
    texture->m_height = height;
    texture->m_pixels = std::move(rgba);
    texture->autorelease();
    return texture;
}

const std::vector<uint8_t>& Texture::getPixels() {
    // m_decodeFailed stops a broken file from being decoded and logged again on each call.
    if (m_pixels.empty() && m_fromFile && !m_decodeFailed) {
        int width = 0;
        int height = 0;
        // A decoded size other than the one already given out counts as a failure, since the
        // pixels would not fit m_width and m_height.
        if (!decodePicture(m_path, width, height, m_pixels) || width != m_width || height != m_height) {
            log::error("texture", "cannot decode the picture %s", m_path.c_str());
            m_pixels.clear();
            m_decodeFailed = true;
        }
    }
    return m_pixels;
}

void Texture::releasePixels() {
    if (m_fromFile) {
        m_pixels.clear();
        // clear keeps the vector's capacity; this asks for the memory itself to be given back.
        m_pixels.shrink_to_fit();
    }
}

void Texture::updatePixels(int width, int height, std::vector<uint8_t> rgba) {
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    // The file no longer shows this picture, so getPixels must not decode it over the new pixels,
    // and releasePixels must now leave them alone.
    m_fromFile = false;
    ++m_version;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& file) {
    if (Texture* known = find(file)) {
        return known;
    }
    // Known under the chosen copy's name, or read now; either way remembered under both names,
    // so the next request for `file` looks for no file.
    PictureFile picture = FileUtils::instance().findPicture(file);
    Texture* texture = find(picture.name);
    if (texture == nullptr) {
        std::string path = FileUtils::instance().fullPathForFilename(picture.name);
        if (path.empty()) {
            log::error("texture", "no picture file %s", file.c_str());
            return nullptr;
        }
        texture = Texture::createFromFile(path, picture.density);
        // A failure is not remembered: the next request for the same name tries the file again.
        if (texture == nullptr) {
            return nullptr;
        }
        m_textures[picture.name] = texture;
    }
    m_textures[file] = texture;
    return texture;
}

// Tries the name as given, then the name findPicture chooses for it. It does not load: a picture
// that was not added gives nullptr.
Texture* TextureCache::getTextureForKey(const std::string& file) const {
    if (Texture* known = find(file)) {
        return known;
    }
    return find(FileUtils::instance().findPicture(file).name);
}

Texture* TextureCache::find(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    // Drops only the cache's own references. A texture still held elsewhere lives on, and a later
    // addImage of its name makes a second one.
    m_textures.clear();
}

} // namespace engine
