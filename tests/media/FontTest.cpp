// Bitmap font metrics read from files the tests write themselves, the font manager's table
// from fonts.ini, and font metrics as resources.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "TestSupport.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "media/FontManager.h"
#include "media/FontMetrics.h"
#include "media/ResourceManager.h"
#include "packwriter/MemoryFile.h"
#include "services/DefaultServices.h"

namespace {

using resourcefixture::cSwitchPlatform;
using resourcefixture::ResourceManagerTest;
using testsupport::messageOf;

// ---- a small writer of font files ----

struct sSymbolRecord {
    // One symbol record, 22 bytes on disk: a little-endian u16 code, then the rectangle's left,
    // top, right and bottom and the advance as five f32 values.
    u16 code;
    f32 left, top, right, bottom, advance;
};
// One offset record, 10 bytes: a u16 code and the x and y offsets as two f32 values, which the
// reader attaches to the symbol with the same code.
struct sOffsetRecord {
    u16 code;
    f32 x, y;
};
// One kerning record, 12 bytes: the pair of codes, then the kerning and the second value, which
// come back through getKerning and getKerningSecond.
struct sKerningRecord {
    u16 first, second;
    f32 kerning, value;
};

// Builds a font file byte by byte in the order the reader expects: the header, the counted symbol
// records, an 8-byte block, as many offset records as the header counts, then kerning records up
// to the end. Each method appends and returns the writer, so a whole file is one chained
// expression. Nothing checks that the records match the count, which lets the tests write cut and
// miscounted files on purpose.
class cFontWriter {
public:
    // The magic goes first as four little-endian bytes, which read "TFML" for kMagic. The count
    // then gives the number of symbol records and, after the block, of offset records.
    cFontWriter& header(u16 count, u32 magic = cFontMetrics::kMagic) {
        putU32(magic);
        putU16(count);
        return *this;
    }
    cFontWriter& symbol(const sSymbolRecord& s) {
        putU16(s.code);
        for (f32 value : {s.left, s.top, s.right, s.bottom, s.advance}) putF32(value);
        return *this;
    }
    // The reader accepts these 0x7f bytes as well as the zeros writeFontMetrics puts here, so the
    // tests hold only the block's length, not its contents.
    cFontWriter& block() {
        bytes.append(8, '\x7f');
        return *this;
    }
    cFontWriter& offset(const sOffsetRecord& o) {
        putU16(o.code);
        putF32(o.x);
        putF32(o.y);
        return *this;
    }
    cFontWriter& kerning(const sKerningRecord& k) {
        putU16(k.first);
        putU16(k.second);
        putF32(k.kerning);
        putF32(k.value);
        return *this;
    }
    // The bytes without the last count of them.
    std::string cut(size_t count) const { return bytes.substr(0, bytes.size() - count); }

    // Public so tests can slice it with substr and cut a file at any byte, for example the header,
    // one symbol and 7 of the 8 block bytes.
    std::string bytes;

private:
    // Low byte first: 0x416 becomes the bytes 0x16, 0x04.
    void putU16(u16 value) {
        bytes += char(value & 0xFF);
        bytes += char(value >> 8);
    }
    void putU32(u32 value) {
        for (int i = 0; i < 4; ++i) bytes += char((value >> (8 * i)) & 0xFF);
    }
    // Copies the float's bits unchanged into a u32, so values such as 1e-7 round-trip exactly and
    // EXPECT_EQ can compare floats for equality.
    void putF32(f32 value) {
        u32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        putU32(bits);
    }
};

// 65 is 'A'; its offsets come later from the offset records, (0.5, -3.0) in fullFont.
const sSymbolRecord kA = {65, 0.0f, 0.5f, 0.125f, 0.75f, 9.5f};
const sSymbolRecord kZhe = {0x416, 0.25f, 0.0f, 0.375f, 0.25f, 11.0f};  // a Cyrillic letter
// A blank with a zero rectangle and no offset record, so its offsets stay zero.
const sSymbolRecord kSpace = {32, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f};

// Two symbols with offsets (in another order, one for a code without a symbol) and kernings.
cFontWriter fullFont() {
    cFontWriter font;
    // Three symbols are counted, so after the block three offset records must follow.
    font.header(3).symbol(kA).symbol(kZhe).symbol(kSpace).block();
    // The offsets come in a different order from the symbols, and code 900 has no symbol, so the
    // reader makes a fourth symbol record for it with zero rectangle and advance.
    font.offset({0x416, -1.5f, 2.0f}).offset({65, 0.5f, -3.0f}).offset({900, 7.0f, 8.0f});
    // The third kerning repeats the pair (65, 0x416); the reader keeps the first, so
    // getKerning(65, 0x416) is -0.5, not 9.0, and two kernings remain.
    font.kerning({65, 0x416, -0.5f, 0.25f}).kerning({0x416, 65, 1.0f, 2.0f}).kerning({65, 0x416, 9.0f, 9.0f});
    return font;
}

// ---- a file manager over files in memory that counts the files open ----

class cCountingFile : public cMemoryFile {
public:
    // Increments the shared counter when a file is opened, and the destructor decrements it, so
    // open_ returning to 0 shows that every file the reader opened was destroyed, also on the
    // paths that throw.
    cCountingFile(std::vector<u8> bytes, int& open) : cMemoryFile(std::move(bytes)), m_open(open) { ++m_open; }
    ~cCountingFile() override { --m_open; }

private:
    // A reference to cMemoryFiles::open_, so each file must not outlive the manager that made it.
    int& m_open;
};

// Serves files from the map below by name; folder queries return empty values, and copy, move and
// getFileList do nothing.
class cMemoryFiles : public iFileManager {
public:
    std::map<LMH::String, std::string> files;
    // Number of files currently open, kept up to date by cCountingFile.
    int open_ = 0;

    void refresh() override {}
    const std::vector<LMH::String>& getAssetFolders() const override { return m_folders; }
    const LMH::String& getCommonFolder() const override { return m_none; }
    const LMH::String& getUserFolder() const override { return m_none; }
    const LMH::String& getDocsFolder() const override { return m_none; }
    const LMH::String& getDesktopFolder() const override { return m_none; }
    // The mode argument is ignored. Each open copies the stored string into a fresh vector, so
    // replacing an entry in files later does not change a file that is already open.
    std::unique_ptr<iFile> open(const LMH::String& name, int) override {
        auto found = files.find(name);
        // This message is what AMissingFileThrowsFromTheFileManager expects from cFontMetrics,
        // showing that the reader lets the file manager's exception pass through.
        if (found == files.end()) throw Debug::Exception(LMH::String("No such file."));
        return std::make_unique<cCountingFile>(std::vector<u8>(found->second.begin(), found->second.end()), open_);
    }
    void remove(const LMH::String& name) override { files.erase(name); }
    bool copy(const LMH::String&, const LMH::String&, bool) override { return false; }
    bool exists(const LMH::String& name) override { return files.count(name) != 0; }
    void getFileList(std::vector<LMH::String>&, const LMH::String&, bool) override {}
    bool move(const LMH::String&, const LMH::String&, bool) override { return false; }
    LMH::String localizeName(const LMH::String& name) override { return name; }

private:
    std::vector<LMH::String> m_folders;
    LMH::String m_none;
};

class FontMetricsTest : public ::testing::Test {
protected:
    // Drops log lines, so the errors that failing loads log do not clutter the output;
    // AFaultyFileIsLoggedWithItsName puts a capturing hook in place for its own scope.
    void SetUp() override { Debug::setLogHook(&testsupport::dropLine); }
    // Stores the bytes under one fixed name, replacing earlier contents, and constructs the
    // metrics from that name, so the whole read happens in the constructor and any format error
    // throws from here.
    std::unique_ptr<cFontMetrics> read(const std::string& bytes) {
        files.files[LMH::String("ui/font.lnf")] = bytes;
        return std::make_unique<cFontMetrics>(LMH::String("ui/font.lnf"));
    }
    cMemoryFiles files;
};

// Compares every field exactly, because the floats pass through the file bit for bit; x and y are
// the offsets expected from the offset records, zero where none applies.
void expectSymbol(iFontMetrics& metrics, const sSymbolRecord& s, f32 x, f32 y) {
    const sFontSymbol& got = metrics.getSymbol(s.code);
    EXPECT_EQ(got.rect.left, s.left) << s.code;
    EXPECT_EQ(got.rect.top, s.top) << s.code;
    EXPECT_EQ(got.rect.right, s.right) << s.code;
    EXPECT_EQ(got.rect.bottom, s.bottom) << s.code;
    EXPECT_EQ(got.advance, s.advance) << s.code;
    EXPECT_EQ(got.offsetX, x) << s.code;
    EXPECT_EQ(got.offsetY, y) << s.code;
}

// ---- reading ----

TEST_F(FontMetricsTest, ReadsSymbolsOffsetsAndKerningsWithTheFirstRecordOfAPairKept) {
    // The three stray bytes after the last kerning are fewer than a 12-byte record, so they are
    // ignored.
    std::unique_ptr<cFontMetrics> font = read(fullFont().bytes + "\x01\x02\x03");
    iFontMetrics& metrics = *font;

    // The resource manager gives the "lnf" extension this same kind, 2, in
    // FontFilesNeedTheTextAndTheGraphicsSwitch.
    EXPECT_EQ(font->getType(), 2u);
    EXPECT_EQ(metrics.getName().toUtf8(), "ui/font.lnf");
    // Zero means the file was closed by the time the constructor returned.
    EXPECT_EQ(files.open_, 0);
    // Three symbols plus the record made for code 900 from its offset.
    EXPECT_EQ(font->getSymbols().size(), 4u);
    expectSymbol(metrics, kA, 0.5f, -3.0f);
    expectSymbol(metrics, kZhe, -1.5f, 2.0f);
    expectSymbol(metrics, kSpace, 0.0f, 0.0f);
    // An offset for a code without a symbol makes a record of its own.
    expectSymbol(metrics, {900, 0, 0, 0, 0, 0}, 7.0f, 8.0f);

    EXPECT_EQ(font->getKernings().size(), 2u);
    EXPECT_EQ(metrics.getKerning(65, 0x416), -0.5f);
    EXPECT_EQ(metrics.getKerningSecond(65, 0x416), 0.25f);
    EXPECT_EQ(metrics.getKerning(0x416, 65), 1.0f);
    EXPECT_EQ(metrics.getKerningSecond(0x416, 65), 2.0f);
}

TEST_F(FontMetricsTest, UnknownCodesAndPairs) {
    std::unique_ptr<cFontMetrics> font = read(fullFont().bytes);
    iFontMetrics& metrics = *font;

    // A pair that is not in the table gives 0 for both values.
    EXPECT_EQ(metrics.getKerning(65, 65), 0.0f);
    EXPECT_EQ(metrics.getKerningSecond(65, 65), 0.0f);
    // A negative code also gives 0 instead of failing.
    EXPECT_EQ(metrics.getKerning(-65, 0x416), 0.0f);

    // Codes outside the file's u16 range behave like a code that is merely absent.
    for (i32 code : {66, -1, 0x10000}) {
        EXPECT_FALSE(metrics.hasSymbol(code)) << code;
        // getSymbol on an unknown code inserts a zero record and returns it, so hasSymbol turns
        // true afterwards and the table grows.
        const sFontSymbol& zero = metrics.getSymbol(code);
        EXPECT_EQ(zero.advance, 0.0f);
        EXPECT_EQ(zero.rect.right, 0.0f);
        EXPECT_EQ(zero.offsetY, 0.0f);
        EXPECT_TRUE(metrics.hasSymbol(code)) << code;
    }
    // The four records read from the file plus the three the loop inserted.
    EXPECT_EQ(font->getSymbols().size(), 7u);
}

TEST_F(FontMetricsTest, FilesOfEveryShape) {
    const std::string full = fullFont().bytes;
    cFontWriter noOffsets;
    noOffsets.header(2).symbol(kA).symbol(kZhe);
    cFontWriter repeated;
    // Two records for code 65; the later one replaces the first.
    repeated.header(2).symbol(kA).symbol({65, 1, 2, 3, 4, 5});
    cFontWriter noKernings;
    noKernings.header(1).symbol(kA).block().offset({65, 1.0f, 1.0f});
    cFontWriter zeroSymbols;
    // Zero symbols still need the block, and then zero offset records, before the kernings.
    zeroSymbols.header(0).block().kerning({1, 2, 3.0f, 4.0f});
    cFontWriter badMagic;
    badMagic.header(0, 0x4c4d4655).block();

    struct sCase {
        const char* what;
        std::string bytes;
        const char* message;  // "" when it loads
        size_t symbols;
        size_t kernings;
    };
    // Across the rows: a file that ends within the header or has a wrong magic is an invalid
    // format, and missing or cut symbols give the symbol error. A file that ends anywhere before
    // the block is complete loads with its symbols, but once the block is complete every counted
    // offset must be present. Kerning records are read until fewer than 12 bytes remain.
    const sCase cases[] = {
        {"empty", "", "Invalid font format.", 0, 0},
        {"header cut", std::string("TFML\x01", 5), "Invalid font format.", 0, 0},
        {"other magic", badMagic.bytes, "Invalid font format.", 0, 0},
        {"big-endian magic", "LMFT" + std::string(2, '\0'), "Invalid font format.", 0, 0},
        {"no symbol though one is counted", std::string("TFML\x01\0", 6), "Error reading symbol.", 0, 0},
        {"symbols cut", noOffsets.cut(1), "Error reading symbol.", 0, 0},
        {"ends after the symbols", noOffsets.bytes, "", 2, 0},
        {"block cut", noKernings.bytes.substr(0, 6 + 22 + 7), "", 1, 0},
        {"offsets cut", noKernings.cut(1), "Invalid font format.", 0, 0},
        {"offsets missing", noKernings.cut(10), "Invalid font format.", 0, 0},
        {"ends after the offsets", noKernings.bytes, "", 1, 0},
        {"last kerning cut", fullFont().cut(1), "", 4, 2},
        {"kerning cut to one byte", full.substr(0, full.size() - 2 * 12 + 1), "", 4, 1},
        {"repeated code: the later symbol", repeated.bytes, "", 1, 0},
        {"no symbols", zeroSymbols.bytes, "", 0, 1},
    };
    // Each row replaces the file and reads it anew; messageOf gives "(nothing thrown)" when the
    // lambda returns normally, which an empty message in the table stands for.
    for (const sCase& c : cases) {
        files.files[LMH::String("ui/font.lnf")] = c.bytes;
        std::unique_ptr<cFontMetrics> font;
        EXPECT_EQ(messageOf([&] { font.reset(new cFontMetrics(LMH::String("ui/font.lnf"))); }),
                  *c.message ? c.message : "(nothing thrown)")
            << c.what;
        // Files must be closed after failures as well.
        EXPECT_EQ(files.open_, 0) << c.what;
        // A throwing constructor leaves font empty, so the counts are checked only for files that
        // loaded.
        if (!font) continue;
        EXPECT_EQ(font->getSymbols().size(), c.symbols) << c.what;
        EXPECT_EQ(font->getKernings().size(), c.kernings) << c.what;
    }

    // What the table's shapes hold.
    std::unique_ptr<cFontMetrics> font = read(noOffsets.bytes);
    // Without offset records the symbols keep zero offsets.
    expectSymbol(*font, kZhe, 0.0f, 0.0f);
    font = read(repeated.bytes);
    expectSymbol(*font, {65, 1, 2, 3, 4, 5}, 0.0f, 0.0f);
    font = read(zeroSymbols.bytes);
    // A kerning is kept even when neither of its codes has a symbol.
    EXPECT_EQ(font->getKerningSecond(1, 2), 4.0f);
}

TEST_F(FontMetricsTest, AFaultyFileIsLoggedWithItsName) {
    cFontWriter cut;
    cut.header(2).symbol(kA);
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {{"LMFT" + std::string(2, '\0'), "Invalid font format."}, {cut.bytes, "Error reading symbol."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Captures log lines only for this iteration, so wasLogged sees the lines of the current
        // case.
        const testsupport::ScopedLogHook capture(&testsupport::captureLine);
        EXPECT_EQ(messageOf([&] { read(c.bytes); }), c.message);
        // The error is logged on the "game" channel with the file name, and the same exception
        // still reaches the caller.
        EXPECT_TRUE(testsupport::wasLogged("game", LEVEL_ERROR, std::string("Can't load 'ui/font.lnf': ") + c.message));
    }
}

TEST_F(FontMetricsTest, AMissingFileThrowsFromTheFileManager) {
    // The constructor opens the file itself, so a missing file throws from cMemoryFiles::open
    // before any parsing.
    EXPECT_EQ(messageOf([&] { cFontMetrics font(LMH::String("ui/none.lnf")); }), "No such file.");
}

TEST_F(FontMetricsTest, ReloadReplacesBothTablesInPlace) {
    std::unique_ptr<cFontMetrics> font = read(fullFont().bytes);
    // Inserts a zero record for 66, which the reload must drop along with the records that were
    // read.
    font->getSymbol(66);
    cFontWriter other;
    other.header(1).symbol(kSpace).block().offset({32, 1.0f, 2.0f}).kerning({32, 32, 5.0f, 6.0f});
    files.files[LMH::String("ui/font.lnf")] = other.bytes;

    // Reload reads the file again and replaces the symbol and kerning tables instead of merging
    // into them.
    font->reload();
    EXPECT_EQ(font->getSymbols().size(), 1u);
    EXPECT_FALSE(font->hasSymbol(65));
    // The record inserted by getSymbol(66) before the reload is gone too.
    EXPECT_FALSE(font->hasSymbol(66));
    expectSymbol(*font, kSpace, 1.0f, 2.0f);
    EXPECT_EQ(font->getKerning(65, 0x416), 0.0f);
    EXPECT_EQ(font->getKerning(32, 32), 5.0f);

    // Device loss leaves the tables alone.
    font->onDeviceLost();
    font->onDeviceReset();
    EXPECT_TRUE(font->hasSymbol(32));

    // Four bytes, the magic with no count, so the header is cut.
    files.files[LMH::String("ui/font.lnf")] = "TFML";
    EXPECT_EQ(messageOf([&] { font->reload(); }), "Invalid font format.");
    // The failed reload closes its file as well.
    EXPECT_EQ(files.open_, 0);
}

// ---- writing ----

TEST_F(FontMetricsTest, WrittenTablesReadBackTheSame) {
    // Codes 0 and 0xffff are the two ends of the u16 range that a file can hold.
    cFontMetrics::Symbols symbols;
    symbols[0] = sFontSymbol{sRect(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f};
    symbols[32] = sFontSymbol{sRect(0.25f, 0.5f, 0.0f, 0.0f), 0.0078125f, 0.0f, 0.0f};
    symbols[0x416] = sFontSymbol{sRect(0.1f, 0.2f, 0.03f, 0.04f), 0.05f, -0.001f, 0.3f};
    // Negative values and tiny ones round-trip because floats are written bit for bit.
    symbols[0xffff] = sFontSymbol{sRect(1.0f, 1.0f, -2.5f, 1e-7f), -1.0f, 3.0f, -4.0f};
    cFontMetrics::Kernings kernings;
    kernings[{32, 0x416}] = sFontKerning{-0.5f, 0.25f};
    kernings[{0x416, 32}] = sFontKerning{0.125f, 0.0f};
    kernings[{0xffff, 0}] = sFontKerning{1e-6f, -1e-6f};

    // Writes the header with the symbol count, every symbol, an 8-byte block, one offset record
    // for each symbol even when both offsets are zero, then every kerning.
    const std::vector<u8> bytes = writeFontMetrics(symbols, kernings);
    // 6 + 88 + 8 + 40 + 36 = 178 bytes.
    EXPECT_EQ(bytes.size(), 6u + 4u * 22u + 8u + 4u * 10u + 3u * 12u);
    std::unique_ptr<cFontMetrics> font = read(std::string(bytes.begin(), bytes.end()));

    ASSERT_EQ(font->getSymbols().size(), symbols.size());
    for (const auto& entry : symbols) {
        const sFontSymbol& want = entry.second;
        const sFontSymbol& got = font->getSymbols().at(entry.first);
        EXPECT_EQ(got.rect.left, want.rect.left) << entry.first;
        EXPECT_EQ(got.rect.top, want.rect.top) << entry.first;
        EXPECT_EQ(got.rect.right, want.rect.right) << entry.first;
        EXPECT_EQ(got.rect.bottom, want.rect.bottom) << entry.first;
        EXPECT_EQ(got.advance, want.advance) << entry.first;
        EXPECT_EQ(got.offsetX, want.offsetX) << entry.first;
        EXPECT_EQ(got.offsetY, want.offsetY) << entry.first;
    }
    ASSERT_EQ(font->getKernings().size(), kernings.size());
    for (const auto& entry : kernings) {
        EXPECT_EQ(font->getKerning(entry.first.first, entry.first.second), entry.second.kerning);
        EXPECT_EQ(font->getKerningSecond(entry.first.first, entry.first.second), entry.second.second);
    }
    // The same tables give the same bytes, so baked fonts can be compared byte for byte.
    EXPECT_EQ(writeFontMetrics(font->getSymbols(), font->getKernings()), bytes);
}

TEST_F(FontMetricsTest, WritingEmptyTablesAndCodesOutsideSixteenBits) {
    // Empty tables still give a valid file: the magic, a zero count and the zeroed block, 14 bytes
    // with no offsets or kernings.
    const std::vector<u8> empty = writeFontMetrics({}, {});
    EXPECT_EQ(std::string(empty.begin(), empty.end()), std::string("TFML\0\0", 6) + std::string(8, '\0'));
    EXPECT_TRUE(read(std::string(empty.begin(), empty.end()))->getSymbols().empty());

    // -1 and 0x10000 do not fit the u16 code fields, so writing rejects them with the reader's
    // bad-format message, whether they appear as a symbol code or in a kerning pair.
    for (i32 code : {-1, 0x10000}) {
        cFontMetrics::Symbols symbols;
        symbols[code] = sFontSymbol{};
        EXPECT_EQ(messageOf([&] { writeFontMetrics(symbols, {}); }), "Invalid font format.") << code;
        cFontMetrics::Kernings kernings;
        kernings[{65, code}] = sFontKerning{1.0f, 0.0f};
        EXPECT_EQ(messageOf([&] { writeFontMetrics({}, kernings); }), "Invalid font format.") << code;
    }
}

// ---- the font manager ----

std::unique_ptr<cFontManager> managerOver(const char* text, std::unique_ptr<cIni>& document) {
    // The document goes back to the caller through the parameter, so it stays alive next to the
    // manager that is built from it.
    document = std::make_unique<cIni>(LMH::String("config/fonts.ini"), false);
    document->parse(text, std::strlen(text));
    return std::make_unique<cFontManager>(*document);
}

TEST(FontManagerTest, HeightsFromTheSharedAndTheStyleKeys) {
    std::unique_ptr<cIni> document;
    std::unique_ptr<cFontManager> manager = managerOver(
        "[Both]\nheight = 20\nheight_bold = 24\n"
        "[Neither]\nfont_regular = a.lnf\n"
        "[EmptyBold]\nheight = 18\nheight_bold =\n"
        "[OnlyStyles]\nheight_regular = 12\nheight_bold = 14\n"
        "[Garbled]\nheight = 30\nheight_regular = tall\n",
        document);

    struct sCase {
        const char* font;
        u32 regular;
        u32 bold;
    };
    // How heights resolve: height_<style> sets one style, and height fills any style whose own key
    // is missing, empty or not a number, so Garbled gives 30 for both; with neither key a style's
    // height is 0.
    const sCase cases[] = {
        {"Both", 20, 24}, {"Neither", 0, 0}, {"EmptyBold", 18, 18}, {"OnlyStyles", 12, 14}, {"Garbled", 30, 30},
    };
    for (const sCase& c : cases) {
        const sFontInfo& font = manager->getFont(LMH::String(c.font));
        EXPECT_EQ(font.heights[FONT_REGULAR], c.regular) << c.font;
        EXPECT_EQ(font.heights[FONT_BOLD], c.bold) << c.font;
    }
}

TEST(FontManagerTest, FilesAndTexturesPerStyleFoundByNameInAnyCase) {
    std::unique_ptr<cIni> document;
    std::unique_ptr<cFontManager> manager = managerOver(
        "[Title]\nfont_regular = fonts/title.lnf\nfont_bold = fonts/title_b.lnf\n"
        "texture_regular = fonts/title.png\ntexture_bold = fonts/title_b.png\nheight = 32\n"
        "[Body]\nfont_regular = fonts/body.lnf\n",
        document);

    // Section names match whatever their case.
    for (const char* name : {"title", "TITLE", "Title"}) {
        const sFontInfo& font = manager->getFont(LMH::String(name));
        EXPECT_EQ(font.metrics[FONT_REGULAR].toUtf8(), "fonts/title.lnf") << name;
        EXPECT_EQ(font.metrics[FONT_BOLD].toUtf8(), "fonts/title_b.lnf") << name;
        EXPECT_EQ(font.textures[FONT_REGULAR].toUtf8(), "fonts/title.png") << name;
        EXPECT_EQ(font.textures[FONT_BOLD].toUtf8(), "fonts/title_b.png") << name;
        EXPECT_EQ(font.heights[FONT_BOLD], 32u) << name;
    }
    // A style with no font_ key gives an empty name instead of taking another style's file.
    EXPECT_TRUE(manager->getFont(LMH::String("body")).metrics[FONT_BOLD].isEmpty());
    EXPECT_EQ(manager->getFonts().size(), 2u);
    // Unknown names throw; the whole name must match, so "Titles" does not find "Title".
    EXPECT_EQ(messageOf([&] { manager->getFont(LMH::String("Titles")); }), "Invalid font name: 'Titles'");
    EXPECT_EQ(messageOf([&] { manager->getFont(LMH::String("")); }), "Invalid font name: ''");

    EXPECT_EQ(manager->getStyleName(FONT_REGULAR).toUtf8(), "regular");
    EXPECT_EQ(manager->getStyleName(FONT_BOLD).toUtf8(), "bold");
    // Index 2 is past the two styles and gives an empty name.
    EXPECT_TRUE(manager->getStyleName(2).isEmpty());
    EXPECT_EQ(manager->getStyleIndex(LMH::String("bold")), u32(FONT_BOLD));
    // An unknown style name gives FONT_STYLE_COUNT, one past the last valid index.
    EXPECT_EQ(manager->getStyleIndex(LMH::String("italic")), u32(FONT_STYLE_COUNT));
}

TEST(FontManagerTest, SectionsEqualButForCaseShareOneRecordTheLaterInNameOrderWinning) {
    std::unique_ptr<cIni> document;
    // Sections come in name order: "MENU" before "menu".
    std::unique_ptr<cFontManager> manager =
        managerOver("[menu]\nfont_regular = small.lnf\n[MENU]\nfont_regular = big.lnf\nheight = 9\n", document);
    // The two sections fold into one record.
    EXPECT_EQ(manager->getFonts().size(), 1u);
    // The later section replaces the earlier one whole: small.lnf from "menu" is kept, and the
    // height 9 from "MENU" is lost, which leaves 0.
    EXPECT_EQ(manager->getFont(LMH::String("Menu")).metrics[FONT_REGULAR].toUtf8(), "small.lnf");
    EXPECT_EQ(manager->getFont(LMH::String("Menu")).heights[FONT_REGULAR], 0u);
}

// ---- through the file system, the services and the resource manager ----

class FontFilesTest : public ResourceManagerTest {};

TEST_F(FontFilesTest, TheDefaultServicesMakeTheManagerFromConfigFontsIni) {
    writeFile("assets/config/fonts.ini", "[Body]\nfont_regular = fonts/body.lnf\nheight = 16\n");
    m_files = makeManager();
    const sPlatformServices services = makeDefaultPlatformServices();
    // The font manager is made on demand through this factory.
    ASSERT_TRUE(services.createFontManager);
    std::unique_ptr<iPlatformService> service = services.createFontManager();
    // Constructing the manager registers it as the single instance.
    ASSERT_EQ(iFontManager::getInstance(), dynamic_cast<iFontManager*>(service.get()));
    EXPECT_EQ(iFontManager::getInstance()->getFont(LMH::String("BODY")).heights[FONT_BOLD], 16u);
    // A second manager throws while one exists.
    EXPECT_EQ(messageOf([] { cFontManager second; }), "Object already exists.");
    service.reset();
    // Destroying the service clears the instance again.
    EXPECT_EQ(iFontManager::getInstance(), nullptr);
}

TEST_F(FontFilesTest, AnEmptyFontsIniGivesNoFontsAndAMissingOneThrows) {
    // A file holding only a comment line gives a manager with no fonts.
    writeFile("assets/config/fonts.ini", "// no fonts yet\n");
    m_files = makeManager();
    {
        cFontManager manager;
        EXPECT_TRUE(manager.getFonts().empty());
    }
    m_files.reset();
    // The file is deleted and a new file manager made, so fonts.ini is absent from it.
    std::filesystem::remove(path("assets/config/fonts.ini"));
    m_files = makeManager();
    // Only that something is thrown is checked, not which message.
    EXPECT_NE(messageOf([] { cFontManager manager; }), "(nothing thrown)");
    // A constructor that throws leaves no instance registered.
    EXPECT_EQ(iFontManager::getInstance(), nullptr);
}

TEST_F(FontFilesTest, TheResourceManagerLoadsFontMetricsByName) {
    writeFile("assets/fonts/Body.lnf", fullFont().bytes);
    writeFile("assets/fonts/broken.lnf", "TFML");
    writeFile("assets/config/game.ini", "");
    cResourceManager& manager = start();

    manager.load("Fonts/Body.lnf");
    manager.load("fonts/body.lnf");
    // Names are folded to lower case, so both loads count against one resource, which now holds
    // two loads.
    EXPECT_EQ(count("fonts/body.lnf"), 2u);
    // Backslashes and upper case are accepted in lookups and lead to the same resource.
    iFontMetrics* metrics = manager.getFontMetrics("FONTS\\body.lnf");
    ASSERT_NE(metrics, nullptr);
    // The metrics carry the folded name, not the one used to load them.
    EXPECT_EQ(metrics->getName().toUtf8(), "fonts/body.lnf");
    expectSymbol(*metrics, kZhe, -1.5f, 2.0f);
    EXPECT_EQ(metrics->getKerning(0x416, 65), 1.0f);
    // Fonts are no textures.
    EXPECT_FALSE(manager.isLoaded("fonts/body.lnf"));
    // Asking for it as another resource type throws.
    EXPECT_EQ(messageOf([&] { manager.getIni("fonts/body.lnf"); }), "Wrong resource type.");

    // Reloading reads the file again into the same object.
    cFontWriter other;
    other.header(1).symbol(kSpace);
    writeFile("assets/fonts/Body.lnf", other.bytes);
    manager.reload("fonts/body.lnf");
    // The same pointer, so anyone holding the metrics sees the new contents.
    EXPECT_EQ(manager.getFontMetrics("fonts/body.lnf"), metrics);
    EXPECT_FALSE(metrics->hasSymbol(65));
    EXPECT_TRUE(metrics->hasSymbol(32));

    EXPECT_EQ(messageOf([&] { manager.load("fonts/broken.lnf"); }), "Invalid font format.");
    // A failed load leaves neither a resource nor a count.
    EXPECT_EQ(count("fonts/broken.lnf"), 0u);
    EXPECT_EQ(messageOf([&] { manager.getFontMetrics("fonts/broken.lnf"); }),
              "Resource 'fonts/broken.lnf' is not loaded.");

    // Two unloads balance the two loads, and only then is the font gone.
    manager.unload("fonts/body.lnf");
    manager.unload("fonts/body.lnf");
    EXPECT_EQ(messageOf([&] { manager.getFontMetrics("fonts/body.lnf"); }),
              "Resource 'fonts/body.lnf' is not loaded.");
    // None of these steps queued any events.
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(FontFilesTest, FontFilesNeedTheTextAndTheGraphicsSwitch) {
    writeFile("assets/fonts/body.lnf", fullFont().bytes);
    struct sCase {
        bool graphics;
        bool text;
        bool loads;
    };
    // Only with both switches on does the extension have kind 2 and the file load; otherwise the
    // extension has kind 0 and load returns without loading or throwing.
    const sCase cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const sCase& c : cases) {
        // Made before start(), so the resource manager started next runs with these switches.
        cSwitchPlatform platform(c.graphics, c.text);
        cResourceManager& manager = start();
        EXPECT_EQ(manager.getExtensionKind("lnf"), c.loads ? 2u : 0u) << c.graphics << c.text;
        manager.load("fonts/body.lnf");
        EXPECT_EQ(count("fonts/body.lnf"), c.loads ? 1u : 0u) << c.graphics << c.text;
        if (c.loads) {
            EXPECT_TRUE(manager.getFontMetrics("fonts/body.lnf")->hasSymbol(65));
        } else {
            EXPECT_EQ(messageOf([&] { manager.getFontMetrics("fonts/body.lnf"); }),
                      "Resource 'fonts/body.lnf' is not loaded.");
        }
        // Drops the manager, so the next case starts a new one under its own switches.
        m_manager.reset();
    }
}

}  // namespace
