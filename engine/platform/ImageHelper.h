#pragma once
// An image source: decodes one image and hands its rows, already in the device pixel format, to
// the texture creator through two callbacks. The texture descriptions choose the source for a
// texture name; the texture creator supplies the format tables every source reads.
#include "core/Delegate.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "platform/TextureFormat.h"

class iImageHelper;

// (source, width, height, format): once, before the rows; creates the device texture.
typedef iDelegate4<void, iImageHelper*, u32, u32, eTextureFormat> ImageSizeCallback;
// (source, x, y, width, height, pixels): a rectangle of rows in the format given before.
typedef iDelegate6<void, iImageHelper*, u32, u32, u32, u32, const u8*> ImagePixelCallback;

class iImageHelper {
public:
    virtual ~iImageHelper() {}
    // Does all the work; reports the logical sizes of the image and of its texture.
    virtual void decode(sPoint& imageSize, sPoint& textureSize) = 0;
};

// What the texture creator hands to every image source, once.
struct sImageFormatTables {
    // Description format (1 "A8R8G8B8", 2 "A4R4G4B4", 3 "R8G8B8", 4 "R5G6B5") to device format;
    // index 0 (AUTO) is unused.
    eTextureFormat fromDescription[5] = {TF_BGRA_8, TF_BGRA_8, TF_BGRA_8, TF_BGRA_8, TF_BGRA_8};
    // For AUTO: the image's own format (TF_RGBA_8 with alpha, TF_RGB_8 without) to device format;
    // other indices unused.
    eTextureFormat fromSource[3] = {TF_BGRA_8, TF_BGRA_8, TF_BGRA_8};
    bool powerOfTwo = false;
};

void setImageFormatTables(const sImageFormatTables& tables);
const sImageFormatTables& getImageFormatTables();

// The texture descriptions' choice of source for a name (they install it when they load); the
// source owns both callbacks. Null result: no image of that name.
typedef iImageHelper* (*ImageSourceFactory)(const LMH::String& name, ImageSizeCallback* size,
                                            ImagePixelCallback* pixels);
void setImageSourceFactory(ImageSourceFactory factory);
ImageSourceFactory getImageSourceFactory();

// The longest sides (width, height) an image file may claim: the device's maximum texture
// size, or 8192 when that is smaller (such images are shrunk to fit) or there is no device.
sPoint getImageSizeLimit();
// Throws, naming the file, when a side exceeds getImageSizeLimit(). Every reader checks the
// size its header claims before anything is allocated for the pixels, so a small file that
// claims a huge image fails at once.
void checkImageSize(const LMH::String& name, u32 width, u32 height);
