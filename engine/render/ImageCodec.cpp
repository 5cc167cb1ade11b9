/*
 * Holds the engine's single image codec in a function-local static; installing another destroys
 * the one before it.
 */
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

std::unique_ptr<ImageCodec>& installedCodec() {
    static std::unique_ptr<ImageCodec> codec;
    return codec;
}

} // namespace

void ImageCodec::install(std::unique_ptr<ImageCodec> codec) {
    installedCodec() = std::move(codec);
}

ImageCodec* ImageCodec::installed() {
    return installedCodec().get();
}

} // namespace engine
