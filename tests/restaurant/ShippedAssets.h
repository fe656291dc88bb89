#pragma once
// The shipped assets/ for tests over the fake resources: documents read as they are (or without
// their fonts, since no font is loaded), pictures stood in at their shipped sizes, and curve
// sets sampled into the fake's curves.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "media/CurveSet.h"
#include "ui/ShippedFiles.h"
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

}  // namespace shippedassets
