#include "platform/ImageHelper.h"

namespace {

sImageFormatTables g_tables;
ImageSourceFactory g_factory = nullptr;

}  // namespace

void setImageFormatTables(const sImageFormatTables& tables) { g_tables = tables; }

const sImageFormatTables& getImageFormatTables() { return g_tables; }

void setImageSourceFactory(ImageSourceFactory factory) { g_factory = factory; }

ImageSourceFactory getImageSourceFactory() { return g_factory; }
