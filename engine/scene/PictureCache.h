#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/DrawRecorder.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class Node;

/// Draws a still subtree from a picture of it kept at the output's resolution: once the subtree
/// has drawn exactly the same quads in two frames running, they are drawn once into a render
/// target and every following frame copies that target onto the output pixel for pixel, which
/// costs renderers without a GPU far less than sampling and blending the quads again.
///
/// The subtree is visited every frame into a recording, so any change of its content, colour,
/// opacity, world transform or pictures (and of the output's size, transform or clear colour) is
/// seen at once: that frame and the next are drawn directly, and the picture is drawn again once
/// the subtree is still. The picture replaces what lies under it, so it is only used when the
/// subtree is the first thing drawn in a frame (a background); elsewhere the subtree is drawn
/// directly. It costs one output-sized target (4 bytes a pixel: 8 MB at 1920 × 1080).
class PictureCache {
public:
    /// Draws `node` and its children (its ordinary visit) into `renderer`.
    void visit(Node& node, Renderer& renderer, const AffineTransform& parentToWorld);

    /// True while the node's visit is being recorded (the node then visits as usual).
    bool isRecording() const { return m_recording; }
    /// True when the last frame was copied from the picture.
    bool wasDrawnFromPicture() const { return m_drawnFromPicture; }

private:
    /// Draws the previous recording into the target; false when the renderer has no targets.
    bool renderPicture(Renderer& renderer);

    DrawRecorder m_current;
    DrawRecorder m_previous;
    std::unique_ptr<RenderTarget> m_target;
    /// The target holds the picture of m_previous.
    bool m_pictureReady = false;
    bool m_recording = false;
    bool m_drawnFromPicture = false;
};

} // namespace engine
