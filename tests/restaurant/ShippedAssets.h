#pragma once
// The shipped assets/ for tests over the fake resources: documents read as they are (or without
// their fonts, since no font is loaded), pictures stood in at their shipped sizes, curve sets
// sampled into the fake's curves, fonts' advances read from their metrics, and the boxes that
// pictures and texts cover on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "media/CurveSet.h"
#include "ui/Picture.h"
#include "ui/ShippedFiles.h"
#include "ui/Text.h"
#include "ui/TextFakes.h"
#include "ui/UiFakes.h"

namespace shippedassets {

inline const std::string& assetsFolder() {
    static const std::string folder = std::string(PV_SOURCE_DIR) + "/assets/";
    return folder;
}

// From another folder when given (a test's own content).
inline std::string readShipped(const std::string& name, const std::string& folder = assetsFolder()) {
    std::ifstream file(folder + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::string withoutFonts(const std::string& text) {
    std::stringstream in(text), out;
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, 4, "font") != 0) out << line << "\n";
    return out.str();
}

// A PNG's size from its header.
inline sPoint pngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&](int at) {
        return i32(header[at]) << 24 | i32(header[at + 1]) << 16 | i32(header[at + 2]) << 8 | i32(header[at + 3]);
    };
    return sPoint(word(16), word(20));
}

// Every picture under the shipped folder (or under the folder of another root), by its name below
// the root and its size.
inline void addShippedTextures(uifixture::cFakeResources& resources, const char* folder,
                               const std::string& root = assetsFolder()) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root + folder))
        if (entry.path().extension() == ".png") {
            const sPoint size = pngSize(entry.path().string());
            resources.addTexture(entry.path().string().substr(root.size()), size.x, size.y);
        }
}

// Every curve of the shipped set (or of the set in another folder), sampled at 41 points along it.
inline void addSampledCurves(uifixture::cFakeResources& resources, const char* setName,
                             const std::string& folder = assetsFolder()) {
    uifixture::cShippedFiles shipped(folder);
    cCurveSet set{LMH::String(setName)};
    std::vector<LMH::String> names;
    set.getCurveNames(names);
    for (const LMH::String& name : names) {
        const iCurve& curve = *set.getCurve(name);
        std::vector<sVector2> points;
        for (int i = 0; i <= 40; ++i) {
            const f32 at = curve.getStart() + (curve.getEnd() - curve.getStart()) * f32(i) / 40.0f;
            points.push_back(sVector2(at, curve.evaluate(at)));
        }
        resources.addCurve(setName, name.toUtf8(), points);
    }
}

// The shipped font's symbols and advances from its ".lnf" (kernings left out: they only narrow
// a line), so a text wraps as it will on screen.
inline void readShippedFont(const std::string& name, textfakes::cFakeFontMetrics& font) {
    const std::string bytes = readShipped(name);
    auto at = [&](std::size_t offset) { return reinterpret_cast<const unsigned char*>(bytes.data()) + offset; };
    auto u16At = [&](std::size_t offset) { return u32(at(offset)[0]) | u32(at(offset)[1]) << 8; };
    auto f32At = [&](std::size_t offset) {
        f32 value;
        std::memcpy(&value, at(offset), 4);
        return value;
    };
    ASSERT_GE(bytes.size(), 6u) << name;
    const u32 count = u16At(4);
    ASSERT_GE(bytes.size(), 6 + count * 22u) << name;
    for (u32 i = 0; i < count; ++i) {
        const std::size_t record = 6 + i * 22;
        sFontSymbol& symbol = font.symbols[i32(u16At(record))];
        symbol.rect = sRect(f32At(record + 2), f32At(record + 6), f32At(record + 10), f32At(record + 14));
        symbol.advance = f32At(record + 18);
    }
}

// A picture's drawn box: its quad is centred on the world matrix's origin.
inline sRect drawnBox(UI::cPicture& picture) {
    const sMatrix3& world = picture.getWorldMatrix();
    const sRect& rect = picture.getTextureRect();
    const f32 halfWidth = (rect.right - rect.left) * std::abs(world.m0) * 0.5f;
    const f32 halfHeight = (rect.bottom - rect.top) * std::abs(world.m4) * 0.5f;
    return sRect(world.m6 - halfWidth, world.m7 - halfHeight, world.m6 + halfWidth, world.m7 + halfHeight);
}

// The box around a text's shown glyphs; false when none is shown.
inline bool drawnTextBox(UI::cText& text, sRect& box) {
    bool drawn = false;
    for (UI::cControl* child : text.getChildren()) {
        UI::cPicture* glyph = static_cast<UI::cPicture*>(child);
        if (!glyph->isVisible()) continue;
        const sRect glyphBox = drawnBox(*glyph);
        box = drawn ? sRect(std::min(box.left, glyphBox.left), std::min(box.top, glyphBox.top),
                            std::max(box.right, glyphBox.right), std::max(box.bottom, glyphBox.bottom))
                    : glyphBox;
        drawn = true;
    }
    return drawn;
}

}  // namespace shippedassets
