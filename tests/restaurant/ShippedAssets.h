#pragma once
// Shipped content read into the fake resources of a test: files of assets/ as text, ini
// documents without their fonts (no font is loaded in these tests) and curve sets sampled into
// made-up curves.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "media/CurveSet.h"
#include "ui/UiFakes.h"

namespace shippedassets {

inline const std::string& assetsFolder() {
    static const std::string folder = std::string(PV_SOURCE_DIR) + "/assets/";
    return folder;
}

// A file under assets/ as it is.
inline std::string readShipped(const std::string& name) {
    std::ifstream file(assetsFolder() + name, std::ios::binary);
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

// Each curve of the set as 41 points along it; the shipped files must be open (cShippedFiles).
inline void addSampledCurves(uifixture::cFakeResources& resources, const char* setName) {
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
