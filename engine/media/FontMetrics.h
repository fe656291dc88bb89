#pragma once
// Bitmap font metrics (".lnf" files): for each symbol code its rectangle in the font texture,
// its advance and its drawing offset, and the kerning between pairs of codes. The values are
// stored as the file gives them; text layout scales them.
#include <map>
#include <utility>
#include <vector>

#include "core/File.h"
#include "core/Rect.h"
#include "core/Resource.h"
#include "core/String.h"
#include "core/Types.h"

struct sFontSymbol {
    sRect rect;
    f32 advance = 0.0f;
    f32 offsetX = 0.0f;
    f32 offsetY = 0.0f;
};

struct sFontKerning {
    f32 kerning = 0.0f;
    f32 second = 0.0f;
};

class iFontMetrics {
public:
    virtual ~iFontMetrics() {}
    virtual const LMH::String& getName() const = 0;
    // An unknown code gets a record of zeros, which is returned and kept from then on.
    virtual const sFontSymbol& getSymbol(i32 code) = 0;
    virtual bool hasSymbol(i32 code) const = 0;
    // 0 for a pair without a record.
    virtual f32 getKerning(i32 first, i32 second) const = 0;
    virtual f32 getKerningSecond(i32 first, i32 second) const = 0;
};

class cFontMetrics : public iResource, public iFontMetrics {
public:
    typedef std::map<i32, sFontSymbol> Symbols;
    typedef std::map<std::pair<i32, i32>, sFontKerning> Kernings;

    static constexpr u32 kMagic = 0x4c4d4654;  // "TFML"

    // Reads the file through the file manager at once; a missing file or a format fault throws.
    explicit cFontMetrics(const LMH::String& fileName);
    ~cFontMetrics() override;
    cFontMetrics(const cFontMetrics&) = delete;
    cFontMetrics& operator=(const cFontMetrics&) = delete;

    u32 getType() const override { return 2; }
    const LMH::String& getName() const override { return m_fileName; }
    // Empties both tables and reads the file again.
    void reload() override;
    void onDeviceLost() override {}
    void onDeviceReset() override {}

    const sFontSymbol& getSymbol(i32 code) override;
    bool hasSymbol(i32 code) const override;
    f32 getKerning(i32 first, i32 second) const override;
    f32 getKerningSecond(i32 first, i32 second) const override;

    // Reads the tables from the file, adding to what is stored; throws "Invalid font format."
    // or "Error reading symbol.".
    void read(iFile& file);

    const Symbols& getSymbols() const { return m_symbols; }
    const Kernings& getKernings() const { return m_kernings; }

private:
    void load();

    LMH::String m_fileName;
    Symbols m_symbols;
    Kernings m_kernings;
};

// The bytes of a ".lnf" file holding the given tables, in the layout read() takes: symbols and
// then offsets in code order, kernings in pair order. The content tools write fonts with this so
// the format has one definition. A code outside 0..0xffff throws "Invalid font format.".
std::vector<u8> writeFontMetrics(const cFontMetrics::Symbols& symbols, const cFontMetrics::Kernings& kernings);
