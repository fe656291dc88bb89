#pragma once
// The baseline of the restaurant benchmarks: the pictures a scene draws, copied as plain pictures
// with the same textures, frames, world positions, depths and draw flags (a picture stack as one
// picture per copy), drawn through the same passes.
#include <vector>

#include "core/Matrix3.h"
#include "core/Rect.h"
#include "core/Vector.h"
#include "ui/Control.h"
#include "ui/Picture.h"
#include "ui/PictureVariants.h"
#include "ui/UIPasses.h"

namespace plainpictures {

struct sSprite {
    iTexture* texture;
    sRect rect;
    sVector2 position;
    f32 deep;
    u32 flags;
};

// The visible pictures of the draw set in draw order; with texturedOnly, those with a texture.
inline std::vector<sSprite> recordDrawnPictures(bool texturedOnly) {
    std::vector<sSprite> sprites;
    for (std::size_t i = 0; i < UI::getDrawSetSize(); ++i) {
        UI::cPicture* picture = dynamic_cast<UI::cPicture*>(UI::getDrawSetEntry(i));
        if (!picture || !picture->isVisible() || (texturedOnly && !picture->getTexture())) continue;
        picture->updateTransform();
        const sMatrix3& world = picture->getWorldMatrix();
        const cPictureStack* stack = dynamic_cast<const cPictureStack*>(picture);
        const u32 copies = stack ? stack->getCount() : 1u;
        for (u32 c = 0; c < copies; ++c) {
            const sVector2 offset = stack ? stack->getStackOffset() * f32(c) : sVector2();
            sprites.push_back({picture->getTexture(), picture->getTextureRect(), sVector2(world.m6, world.m7) + offset,
                               picture->getAbsoluteDeep(), picture->getDrawFlags()});
        }
    }
    return sprites;
}

// One shown, enabled and active plain picture under the parent per sprite.
inline void addPlainPictures(UI::cControl* parent, const std::vector<sSprite>& sprites) {
    for (const sSprite& sprite : sprites) {
        UI::cPicture* plain = static_cast<UI::cPicture*>(UI::createPicture(parent));
        plain->setTexture(sprite.texture);
        plain->setTextureRect(sprite.rect);
        plain->setPosition(sprite.position);
        plain->setDeep(sprite.deep);
        plain->setDrawFlags(sprite.flags);
        plain->show();
        plain->enable();
        plain->activate();
    }
}

// Controls in the tree under the control, itself included.
inline std::size_t countControls(UI::cControl* control) {
    std::size_t count = 1;
    for (UI::cControl* child : control->getChildren()) count += countControls(child);
    return count;
}

// The scene's frame as the toolkit alone would cost it: the scene (under root, drawn in the last
// frame) leaves the tree for as many controls as it had, one plain picture per picture it drew,
// the rest plain controls that draw nothing. Returns the number of pictures.
inline std::size_t replaceWithPlainControls(UI::cControl* root, UI::cControl* scene) {
    const std::size_t controls = countControls(scene);
    const std::vector<sSprite> sprites = recordDrawnPictures(false);
    UI::releaseControl(scene);
    UI::flushPendingReleases();
    addPlainPictures(root, sprites);
    for (std::size_t i = sprites.size(); i < controls; ++i) {
        UI::cControl* plain = new UI::cControl(root);
        plain->show();
        plain->enable();
        plain->activate();
    }
    return sprites.size();
}

}  // namespace plainpictures
