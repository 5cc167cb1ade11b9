#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

namespace engine {

/// A node that shows a sprite frame (a rectangle of a texture), tinted by its colour and faded by
/// its opacity, optionally mirrored. Its anchor point is its centre by default.
class Sprite : public Node {
public:
    /// An empty sprite (shows nothing until given a frame).
    static Sprite* create();
    /// From a picture file (resource-relative); nullptr when it cannot be read.
    static Sprite* create(const std::string& file);
    /// From a frame of the sprite-frame cache; nullptr when the name is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);

    Sprite();
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture* texture);

    /// Shows another frame; the content size becomes the frame's original size.
    void setSpriteFrame(SpriteFrame* frame);
    /// By name from the cache; an unknown name keeps the current frame (and is logged).
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    /// The cache name of the frame shown, or "" for frames made from files.
    std::string getSpriteFrameName() const;
    Texture* getTexture() const { return m_frame ? m_frame->getTexture() : nullptr; }
    /// Shows a rectangle (texture pixels, from the top-left) of the current texture.
    void setTextureRect(const Rect& rect);

    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }

    BlendMode getBlendMode() const { return m_blendMode; }
    void setBlendMode(BlendMode mode) { m_blendMode = mode; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    /// The quad of the frame's picture in this node's space, with texture coordinates; `part`
    /// selects a part of the picture in fractions of the content (x, y up; {0,0,1,1} = all).
    Quad buildQuad(const AffineTransform& nodeToWorld, const Rect& part, Color4B color) const;
    Color4B displayedColor4B() const;

private:
    RefPtr<SpriteFrame> m_frame;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendMode m_blendMode = BlendMode::Alpha;
};

/// A node for many sprites of one texture. Its children are drawn like any others; the renderer
/// batches consecutive quads of one texture, so keeping such sprites under one batch node keeps
/// them consecutive.
class SpriteBatchNode : public Node {
public:
    /// nullptr when the texture cannot be read. `capacity` is a hint for the expected children.
    static SpriteBatchNode* create(const std::string& textureFile, size_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture* texture, size_t capacity = 29);

    Texture* getTexture() const { return m_texture.get(); }

private:
    RefPtr<Texture> m_texture;
};

} // namespace engine
