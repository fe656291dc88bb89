// The shipped files themselves: names and folders, documents that load, the names they give, the
// pictures, curves, fonts, looks and sounds.

#include "content/ContentTest.h"

namespace contenttest {

TEST_F(ContentTest, EveryFileAndFolderNameIsLowerCase) {
    for (const char* folder : kAssetFolders) {
        const fs::path root = sourcePath(folder);
        if (!fs::exists(root)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            const bool lower = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            EXPECT_TRUE(lower) << fs::relative(entry.path(), root).string() << " in " << folder;
        }
    }
}

TEST_F(ContentTest, NoNameIsInTwoAssetFolders) {
    std::map<std::string, std::string> seen;
    for (const char* folder : kAssetFolders) {
        const fs::path root = sourcePath(folder);
        ASSERT_TRUE(fs::is_directory(root)) << folder << " must exist (an empty one holds a .keep)";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
            const std::string name = fs::relative(entry.path(), root).string();
            const auto inserted = seen.emplace(name, folder);
            EXPECT_TRUE(inserted.second) << name << " is in " << inserted.first->second << " and in " << folder;
        }
    }
}

TEST_F(ContentTest, TheFilesTheEngineOpensByNameAreShipped) {
    for (const char* name : kRequiredFiles) EXPECT_TRUE(exists(name)) << name;
    EXPECT_NE(readFile("config/app.path"), "") << "an empty folder name stops start-up";
}

// The promotion panels and the service stay off in the shipped game; the levels that may ask for
// a rating are numbers of career levels (1 to 60).
TEST_F(ContentTest, NoPromotionContentIsShippedAndTheRateLevelsAreLevelNumbers) {
    for (const std::string& name : names) EXPECT_NE(name.rfind("z/", 0), 0u) << name;
    std::unique_ptr<cIni> ini = loadIni("config/rate.ini");
    ASSERT_TRUE(ini);
    const LMH::String levels = ini->getValue(LMH::String("Rate"), LMH::String("panel_levels"));
    for (const LMH::String& piece : LMH::splitString(levels, LMH::String(","), true, true)) {
        int number = 0;
        EXPECT_TRUE(LMH::fromString(piece, number) && number >= 1 && number <= 60) << piece.toUtf8();
    }
}

TEST_F(ContentTest, EveryIniLoads) {
    std::vector<std::string> documents = withExtension(".ini");
    const std::vector<std::string> descriptions = withExtension(".description");
    documents.insert(documents.end(), descriptions.begin(), descriptions.end());
    ASSERT_FALSE(documents.empty());
    for (const std::string& name : documents) loadIni(name);
}

TEST_F(ContentTest, RequiredValuesAreSet) {
    for (const sRequiredValue& rule : kRequiredValues) {
        SCOPED_TRACE(std::string(rule.document) + " [" + rule.section + "] " + rule.key);
        std::unique_ptr<cIni> ini = loadIni(rule.document);
        ASSERT_TRUE(ini);
        const std::string value = ini->getValue(LMH::String(rule.section), LMH::String(rule.key)).toUtf8();
        if (rule.value)
            EXPECT_EQ(value, rule.value);
        else
            EXPECT_NE(value, "");
    }
}

TEST_F(ContentTest, EveryCurveSetLoads) {
    for (const std::string& name : withExtension(".curve")) {
        std::unique_ptr<cCurveSet> set;
        EXPECT_EQ(testsupport::messageOf([&] { set = std::make_unique<cCurveSet>(LMH::String(name.c_str())); }),
                  "(nothing thrown)")
            << name;
        if (set) {
            EXPECT_GT(set->getCurveCount(), 0u) << name;
        }
    }
}

// Every curve gives a number wherever a controller may sample it: before its start, along it and
// far past its end, where a looping one runs on.
TEST_F(ContentTest, EveryCurveIsFinite) {
    for (const std::string& name : withExtension(".curve")) {
        std::unique_ptr<cCurveSet> set;
        testsupport::messageOf([&] { set = std::make_unique<cCurveSet>(LMH::String(name.c_str())); });
        if (!set) continue;  // EveryCurveSetLoads names it
        std::vector<LMH::String> curves;
        set->getCurveNames(curves);
        for (const LMH::String& curveName : curves) {
            const iCurve& curve = *set->getCurve(curveName);
            const f32 start = curve.getStart();
            const f32 end = curve.getEnd();
            SCOPED_TRACE(name + " " + curveName.toUtf8());
            ASSERT_TRUE(std::isfinite(start) && std::isfinite(end));
            const f32 span = std::max(end - start, 1.0f);
            for (const f32 at : {start - span, start, (start + end) * 0.5f, end, end + 0.37f * span,
                                 end + 2.5f * span, end + 1000.0f})
                EXPECT_TRUE(std::isfinite(curve.evaluate(at))) << "at " << at;
        }
    }
}

TEST_F(ContentTest, EveryFontLoadsWithSymbols) {
    for (const std::string& name : withExtension(".lnf")) {
        std::unique_ptr<cFontMetrics> font;
        EXPECT_EQ(testsupport::messageOf([&] { font = std::make_unique<cFontMetrics>(LMH::String(name.c_str())); }),
                  "(nothing thrown)")
            << name;
        if (font) {
            EXPECT_TRUE(font->hasSymbol('A') || font->hasSymbol('0')) << name;
        }
    }
}

TEST_F(ContentTest, StringTablesLoadAndHoldTheKeysCodeAsksFor) {
    const cStringManager::Table table = loadStringTables();
    for (const char* key : kRequiredStrings) EXPECT_EQ(table.count(LMH::String(key)), 1u) << key;
    // The window title comes from the key the configuration names.
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    ASSERT_TRUE(config);
    LMH::String titleKey = config->getValue(LMH::String("Game"), LMH::String("window_title_id"));
    if (titleKey.isEmpty()) titleKey = LMH::String("window_title");
    EXPECT_EQ(table.count(titleKey), 1u) << titleKey.toUtf8();
}

TEST_F(ContentTest, EveryNameADocumentGivesExists) {
    std::unique_ptr<cIni> fonts = loadIni("config/fonts.ini");
    ASSERT_TRUE(fonts);
    std::vector<LMH::String> fontNames;
    fonts->getSectionNames(fontNames);
    // The fonts come with their own step; until config/fonts.ini names one, font names wait.
    const bool fontsShipped = !fontNames.empty();
    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    const cStringManager::Table strings = loadStringTables();
    const u32 tableNumbers = mostTableNumbers();
    for (const sNameRule& rule : kNameRules) {
        for (const std::string& document : ruleDocuments(rule.document)) {
            std::unique_ptr<cIni> ini = loadIni(document);
            // Documents of content that is not shipped yet are checked once they are.
            if (!ini) continue;
            const std::vector<LMH::String> sections = nameRuleSections(*ini, rule.section);
            const bool optional = endsWith(rule.key, "?");
            const std::string key = optional ? std::string(rule.key, std::strlen(rule.key) - 1) : rule.key;
            const bool numbered = endsWith(key, "#");
            for (const LMH::String& section : sections) {
                EXPECT_TRUE(ini->hasSection(section)) << document << " [" << section.toUtf8() << "]";
                if (optional && !ini->hasKey(section, LMH::String(key.c_str()))) continue;
                for (int number = 1;; ++number) {
                    const std::string name = numbered ? key.substr(0, key.size() - 1) + std::to_string(number) : key;
                    if (numbered && !ini->hasKey(section, LMH::String(name.c_str()))) break;
                    const std::string value = ini->getValue(section, LMH::String(name.c_str())).toUtf8();
                    SCOPED_TRACE(document + " [" + section.toUtf8() + "] " + name + " = " + value);
                    EXPECT_NE(value, "");
                    switch (rule.kind) {
                    case kTexture:
                        EXPECT_TRUE(endsWith(value, ".png") || endsWith(value, ".jpg") || endsWith(value, ".jpeg"));
                        EXPECT_TRUE(exists(value));
                        break;
                    case kFile:
                    case kSound:
                        EXPECT_TRUE(exists(value));
                        break;
                    case kSoundId:
                        EXPECT_TRUE(sounds->hasSection(LMH::String(value.c_str()))) << "no such sound in config/audio/sounds.ini";
                        break;
                    case kStringKey:
                        EXPECT_EQ(strings.count(LMH::String(value.c_str())), 1u) << "no such string key";
                        break;
                    case kFont:
                        if (!fontsShipped) break;
                        EXPECT_TRUE(fonts->hasSection(LMH::String(value.c_str()).toLower()) ||
                                    fonts->hasSection(LMH::String(value.c_str())))
                            << "no such section in config/fonts.ini";
                        break;
                    case kCurveSet:
                        ASSERT_TRUE(exists(value));
                        {
                            cCurveSet set{LMH::String(value.c_str())};
                            EXPECT_NE(set.getCurve(LMH::String(rule.curve)), nullptr) << "curve " << rule.curve;
                        }
                        break;
                    case kCurveFolder:
                        ASSERT_TRUE(exists(value));
                        {
                            const std::string folder = ini->getValue(section, LMH::String(rule.curve)).toUtf8();
                            cCurveSet set{LMH::String(value.c_str())};
                            EXPECT_TRUE(folderHasChannel(set, folder)) << rule.curve << " = " << folder;
                        }
                        break;
                    case kTextureTemplate: {
                        const std::string mark = rule.curve ? rule.curve : "#N#";
                        EXPECT_NE(value.find(mark), std::string::npos);
                        for (u32 number = 1; number <= tableNumbers; ++number)
                            EXPECT_TRUE(exists(replaceAll(value, mark, std::to_string(number)))) << "table " << number;
                        break;
                    }
                    case kValue:
                        break;
                    }
                    if (!numbered) break;
                }
            }
        }
    }
}

// A panel's "bounds" is a whole polygon: a broken pair or fewer than three points would make a
// panel that no click reaches.
// Every effect's controller ends: the file sets neither "looped" nor "endless", and every channel
// of its folder ends within kLongestEffect and stays put after its end (no looping extension).
TEST_F(ContentTest, EveryEffectCurveEnds) {
    for (const auto& rule : kEffectCurves) {
        SCOPED_TRACE(std::string(rule[0]) + " [" + rule[1] + "]");
        std::unique_ptr<cIni> ini = loadIni(rule[0]);
        ASSERT_TRUE(ini);
        const LMH::String section(rule[1]);
        for (const char* flag : {"looped", "endless"}) {
            int value = 0;
            LMH::fromString(ini->getValue(section, LMH::String(flag)), value);
            EXPECT_EQ(value, 0) << flag;
        }
        const std::string setName = ini->getValue(section, LMH::String("curve")).toUtf8();
        const std::string folder = ini->getValue(section, LMH::String("folder")).toUtf8();
        ASSERT_TRUE(exists(setName)) << setName;
        cCurveSet set{LMH::String(setName.c_str())};
        int channels = 0;
        for (const char* channel : kCurveChannels) {
            const iCurve* curve = set.getCurve(LMH::String((folder + "." + channel).c_str()));
            if (!curve) continue;
            ++channels;
            SCOPED_TRACE(folder + "." + channel);
            EXPECT_TRUE(std::isfinite(curve->getEnd()) && curve->getEnd() > 0.0f && curve->getEnd() <= kLongestEffect)
                << "ends at " << curve->getEnd();
            const cCurve* baked = dynamic_cast<const cCurve*>(curve);
            ASSERT_NE(baked, nullptr);
            EXPECT_TRUE(baked->getRightExtension() == CE_CONSTANT || baked->getRightExtension() == CE_LINEAR)
                << "extension " << baked->getRightExtension();
        }
        EXPECT_GT(channels, 0) << "folder " << folder;
    }
}

TEST_F(ContentTest, TheSoundsCodePlaysAreInTheSoundTable) {
    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    for (const char* id : kCodeSoundIds) EXPECT_TRUE(sounds->hasSection(LMH::String(id))) << id;
}

// Whatever document names a sound, new ones included, names one the sound player has.
TEST_F(ContentTest, EverySoundAContentFileNamesIsInTheSoundTable) {
    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    u32 named = 0;
    forEachIniSection([&](const std::string& document, cIni& ini, const LMH::String& section) {
        const std::string name = section.toUtf8();
        for (const auto& rule : kSoundIdKeys) {
            if (rule[0]) {
                const std::string wanted = rule[0];
                const std::string number = startsWith(name, wanted) ? name.substr(wanted.size()) : std::string();
                const bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
                if (endsWith(wanted, "_") ? !digits : name != wanted) continue;
            }
            const std::string id = ini.getValue(section, LMH::String(rule[1])).toUtf8();
            if (id.empty()) continue;
            ++named;
            EXPECT_TRUE(sounds->hasSection(LMH::String(id.c_str())))
                << document << " [" << name << "] " << rule[1] << " = " << id;
        }
    });
    EXPECT_GT(named, 0u) << "the panels name their sounds";
}

// Both sets have tracks to take turns; a track joins its own start without a click, as it loops.
TEST_F(ContentTest, BothMusicSetsHaveTracksThatLoopWithoutAClick) {
    std::unique_ptr<cIni> music = loadIni("config/audio/music.ini");
    ASSERT_TRUE(music);
    for (const char* set : kMusicSets) {
        SCOPED_TRACE(set);
        int tracks = 0;
        for (int number = 1;; ++number) {
            const LMH::String key(("track_" + std::to_string(number)).c_str());
            if (!music->hasKey(LMH::String(set), key)) break;
            ++tracks;
            const std::string track = music->getValue(LMH::String(set), key).toUtf8();
            SCOPED_TRACE(track);
            const sTrackEnds ends = trackEnds(track);
            ASSERT_FALSE(ends.first.empty()) << "decodes to 16-bit frames";
            ASSERT_EQ(ends.first.size(), ends.last.size());
            for (size_t channel = 0; channel < ends.first.size(); ++channel) {
                const f32 jump = std::fabs(f32(ends.last[channel]) - f32(ends.first[channel])) / 32768.0f;
                EXPECT_LE(jump, kLoopJoinJump) << "channel " << channel;
            }
        }
        EXPECT_GE(tracks, kLeastTracksPerSet);
    }
}

// Every object file of every world: the base's keys and a click polygon, and exactly the visual
// states the object shows, each one direction in its own section. A sheet holds every frame its
// sequence names; a WORK has frames to play and a length, so one played once ends.
TEST_F(ContentTest, EveryObjectHasItsKeysAndVisualStates) {
    const LMH::String common("COMMON");
    for (const char* world : kObjectWorlds) {
        for (const sObjectFile& object : kObjectFiles) {
            const std::string document = std::string("config/game/objects/") + world + "/" + object.file;
            SCOPED_TRACE(document);
            std::unique_ptr<cIni> ini = loadIni(document);
            ASSERT_TRUE(ini) << "shipped";
            // An object without states has only sections other objects read.
            if (object.states != 0) {
                for (const char* key : kObjectKeys)
                    EXPECT_FALSE(ini->getValue(common, LMH::String(key)).isEmpty()) << key;
                cPolygon area;
                EXPECT_TRUE(LMH::fromString(ini->getValue(common, LMH::String("click_area")), area));
                EXPECT_GE(area.getPointCount(), 3u) << "click_area";
            }
            for (i32 state = 0; state <= i32(eVisualState::ACTIVE); ++state) {
                const LMH::String section = enumNames<eVisualState>().getName(eVisualState(state));
                SCOPED_TRACE(section.toUtf8());
                const bool wanted = ((object.states >> state) & 1u) != 0;
                EXPECT_EQ(ini->hasSection(section), wanted);
                EXPECT_FALSE(ini->hasSection(section + LMH::String("_U"))) << "one direction";
                if (!wanted || !ini->hasSection(section)) continue;
                UI::Animation animation;
                ASSERT_EQ(testsupport::messageOf([&] { animation.load(*ini, section); }), "(nothing thrown)");
                expectFramesInSheet(animation);
                if (state == i32(eVisualState::WORK)) {
                    EXPECT_EQ(animation.isLooped(), object.workLooped);
                    EXPECT_GT(animation.getSequence().size(), 1u) << "frames to play";
                    EXPECT_GT(animation.getLength(), 0.0f);
                }
            }
        }
    }
}

// Every world is world 1's room in other pictures, so that any level fits any world: each
// object file has world 1's sections and keys with world 1's values, a picture being world 1's
// path in the world's own folder; each picture of world 1's objects and seating has its
// counterpart of the same size; the location's looks <KIND>_<n> stand where world 1's do.
TEST_F(ContentTest, EveryWorldKeepsWorldOnesGeometryInItsOwnPictures) {
    const std::string first = kObjectWorlds[0];
    for (const char* world : kObjectWorlds) {
        SCOPED_TRACE(world);
        const auto own = [&](const std::string& text) {
            return replaceAll(text, first + "/", std::string(world) + "/");
        };
        for (const sObjectFile& object : kObjectFiles) {
            const std::string file = std::string("config/game/objects/") + world + "/" + object.file;
            SCOPED_TRACE(file);
            std::unique_ptr<cIni> base = loadIni("config/game/objects/" + first + "/" + object.file);
            std::unique_ptr<cIni> ini = loadIni(file);
            ASSERT_TRUE(base && ini) << "shipped";
            std::vector<LMH::String> sections, others;
            base->getSectionNames(sections);
            ini->getSectionNames(others);
            EXPECT_EQ(others.size(), sections.size()) << "sections";
            for (const LMH::String& section : sections) {
                std::vector<LMH::String> keys, otherKeys;
                base->getKeyNames(section, keys);
                ini->getKeyNames(section, otherKeys);
                EXPECT_EQ(otherKeys.size(), keys.size()) << section.toUtf8();
                for (const LMH::String& key : keys)
                    EXPECT_EQ(ini->getValue(section, key).toUtf8(), own(base->getValue(section, key).toUtf8()))
                        << "[" << section.toUtf8() << "] " << key.toUtf8();
            }
        }
        for (const char* folder : {"game/objects/", "game/seating/"})
            for (const std::string& picture : withExtension(".png"))
                if (startsWith(picture, folder + first + "/")) {
                    const sVector2 size = pictureSize(picture), ownSize = pictureSize(own(picture));
                    EXPECT_TRUE(ownSize == size) << own(picture) << " is " << ownSize.x << "x" << ownSize.y;
                }
        const std::string number = replaceAll(world, "world_", "");
        std::unique_ptr<cIni> looks = loadIni("config/game/locations/" + first + ".ini");
        ASSERT_TRUE(looks);
        for (const std::string kind : {"BACKGROUND_", "BAR_"}) {
            const LMH::String section((kind + number).c_str()), base((kind + "1").c_str());
            SCOPED_TRACE(section.toUtf8());
            ASSERT_TRUE(looks->hasSection(section));
            for (const char* key : {"position", "scale", "deep"})
                EXPECT_EQ(looks->getValue(section, LMH::String(key)), looks->getValue(base, LMH::String(key))) << key;
            const std::string picture = looks->getValue(section, LMH::String("picture")).toUtf8();
            const std::string basePicture = looks->getValue(base, LMH::String("picture")).toUtf8();
            EXPECT_EQ(picture, own(basePicture));
            EXPECT_TRUE(pictureSize(picture) == pictureSize(basePicture)) << picture;
        }
    }
}

// The game loads the group "config" at start-up and reads these documents by name through the
// resource manager: they must be in that group, and the values the objects read come through it.
TEST_F(ContentTest, TheGameReadsItsConfigurationThroughTheConfigGroup) {
    cResourceManager manager{sResourceFactories()};
    std::vector<LMH::String> group;
    manager.getGroupFiles(LMH::String("config"), group);
    for (const char* name : {kUpgradesIni, "config/game/game_speed.ini", cHuman::kPeopleIni,
                             "config/game/characters/girl_1.ini", "config/game/characters/man_1.ini",
                             "config/game/characters/girl_2.ini", "config/game/characters/man_2.ini"}) {
        EXPECT_NE(std::find(group.begin(), group.end(), LMH::String(name)), group.end()) << name;
    }
    manager.load(LMH::String("config"));
    std::unique_ptr<cIni> shipped = loadIni(kUpgradesIni);
    ASSERT_TRUE(shipped);
    int read = 0;
    for (i32 upgrade = 0; upgrade < cUserData::kUpgrades; ++upgrade) {
        const LMH::String& section = enumNames<eUpgrade>().getName(eUpgrade(upgrade));
        const std::string text = shipped->getValue(section, LMH::String("upgrade_value")).toUtf8();
        SCOPED_TRACE(section.toUtf8() + " = " + text);
        f64 number = 0.0;
        if (!parseNumber(text, number)) number = 0.0;
        EXPECT_FLOAT_EQ(getUpgradeValue(eUpgrade(upgrade)), f32(number));
        if (number != 0.0) ++read;
    }
    EXPECT_EQ(read, 5) << "every upgrade but TABLE has a value";
    EXPECT_FALSE(manager.getIni(LMH::String("config/game/game_speed.ini"))
                     ->getValue(LMH::String("SPEED"), LMH::String("multiplier"))
                     .isEmpty());
    manager.unload(LMH::String("config"));
}

// The kitchen cooks every order in a positive time at the highest GAS level; the cook's file
// gives his walking speed, his time at the board and the five work points; each animation loads
// (the runs in the five drawn directions), every strip lies in its sheet, and every shipped world
// has its pot (looped) and refrigerator door (played once).
TEST_F(ContentTest, TheKitchenAndTheCookHaveTheirTimesPointsAndPictures) {
    std::unique_ptr<cIni> upgrades = loadIni("config/game/upgrades.ini");
    ASSERT_TRUE(upgrades);
    f32 gas = -1.0f;
    EXPECT_TRUE(LMH::fromString(upgrades->getValue(LMH::String("GAS"), LMH::String("upgrade_value")), gas));
    for (const char* world : kObjectWorlds) {
        std::unique_ptr<cIni> kitchen = loadIni(std::string("config/game/objects/") + world + "/kitchen.ini");
        ASSERT_TRUE(kitchen) << world;
        f32 cooking = 0.0f;
        EXPECT_TRUE(LMH::fromString(kitchen->getValue(LMH::String("COMMON"), LMH::String("cooking_time")), cooking));
        EXPECT_GT(cooking - 3.0f * gas, 0.0f) << world << ": cooking_time at GAS level 3";
    }

    std::unique_ptr<cIni> cook = loadIni("config/game/characters/cook.ini");
    ASSERT_TRUE(cook);
    auto value = [&](const std::string& section, const char* key) {
        return cook->getValue(LMH::String(section.c_str()), LMH::String(key));
    };
    for (const char* key : {"speed", "time_cooking"}) {
        f32 number = 0.0f;
        EXPECT_TRUE(LMH::fromString(value("COMMON", key), number) && number > 0.0f) << key;
    }
    for (i32 point = 0; point <= i32(eCookAction::GAS); ++point) {
        const std::string section = "POINT_" + enumNames<eCookAction>().getName(eCookAction(point)).toUtf8();
        sVector2 position;
        EXPECT_TRUE(LMH::fromString(value(section, "position"), position)) << section;
    }
    EXPECT_TRUE(cook->hasSection(LMH::String("BODY_BASE")));
    std::vector<std::string> strips = {"PICTURE_FOOD"};
    for (i32 anim = 0; anim <= i32(eCookAnim::RUN_D); ++anim) {
        const std::string name = enumNames<eCookAnim>().getName(eCookAnim(anim)).toUtf8();
        cAnimationPack pack;
        EXPECT_TRUE(pack.loadFromSection(*cook, LMH::String(name.c_str()))) << name;
        const bool run = anim >= i32(eCookAnim::RUN_U);
        if (!run) strips.push_back(name);
        for (const char* direction : {"_U", "_UR", "_R", "_DR", "_D"})
            if (run) strips.push_back(name + direction);
    }
    for (const char* world : kObjectWorlds) {
        const std::string number = replaceAll(world, "world_", "");
        strips.push_back("PICTURE_POT_" + number);
        strips.push_back("PICTURE_REFRIGERATOR_" + number);
    }
    for (const std::string& section : strips) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(cook->hasSection(LMH::String(section.c_str())));
        UI::Animation strip;
        ASSERT_EQ(testsupport::messageOf([&] { strip.load(*cook, LMH::String(section.c_str())); }), "(nothing thrown)");
        expectFramesInSheet(strip);
        if (startsWith(section, "PICTURE_POT_")) {
            EXPECT_TRUE(strip.isLooped());
        }
        if (startsWith(section, "PICTURE_REFRIGERATOR_")) {
            EXPECT_FALSE(strip.isLooped()) << "the door plays once";
            EXPECT_GT(strip.getLength(), 0.0f);
        }
    }
}

// The waiter's file: every animation he plays loads (the runs in the five drawn directions and
// mirrored to eight), every strip lies in its sheet and loops, and the entries he carries in
// hold an item offset for each carried item.
TEST_F(ContentTest, TheWaiterHasEveryAnimationAndHoldsHisItems) {
    std::unique_ptr<cIni> waiter = loadIni("config/game/waiter.ini");
    ASSERT_TRUE(waiter);
    for (i32 anim = 0; anim <= i32(eWaiterAnim::RUN_2); ++anim) {
        const std::string name = enumNames<eWaiterAnim>().getName(eWaiterAnim(anim)).toUtf8();
        SCOPED_TRACE(name);
        const bool run = anim >= i32(eWaiterAnim::RUN);
        cAnimationPack pack;
        ASSERT_TRUE(run ? pack.loadEightDirections(*waiter, LMH::String(name.c_str()))
                        : pack.loadFromSection(*waiter, LMH::String(name.c_str())));
        std::vector<std::string> sections;
        if (run)
            for (const char* direction : {"_U", "_UR", "_R", "_DR", "_D"}) sections.push_back(name + direction);
        else
            sections.push_back(name);
        for (const std::string& section : sections) {
            UI::Animation strip;
            ASSERT_EQ(testsupport::messageOf([&] { strip.load(*waiter, LMH::String(section.c_str())); }),
                      "(nothing thrown)")
                << section;
            expectFramesInSheet(strip);
            EXPECT_TRUE(strip.isLooped()) << section;
        }
        // STAND_n and RUN_n carry n items.
        const size_t carried = anim == i32(eWaiterAnim::STAND_1) || anim == i32(eWaiterAnim::RUN_1)   ? 1
                               : anim == i32(eWaiterAnim::STAND_2) || anim == i32(eWaiterAnim::RUN_2) ? 2
                                                                                                      : 0;
        for (u32 entry = 0; entry < (run ? cAnimationPack::kEntryCount : 1u); ++entry)
            EXPECT_GE(pack.getEntry(entry).itemOffsets.size(), carried) << "entry " << entry;
    }
    EXPECT_TRUE(waiter->hasSection(LMH::String("PICTURE_BODY")));
    for (const char* key : {"effect_score_offset", "effect_combo_offset"}) {
        sVector2 offset;
        EXPECT_TRUE(LMH::fromString(waiter->getValue(LMH::String("COMMON"), LMH::String(key)), offset)) << key;
    }
}

// Every look's file: the figure's times; for each customer state its idle waits and, for the
// body and the colour mask, the five directions the pack needs (each may show the same strip,
// which faces right), each strip played once in 2 to 4 frames that lie in its sheet, the mask
// laid out like the body; the hello length; the three leg pictures with their offsets; where
// the figure sits on its chair and the rectangle it is hit in.
TEST_F(ContentTest, EveryLookHasItsStatesMasksAndPictures) {
    static const char* const kDirections[] = {"_U", "_UR", "_R", "_DR", "_D"};
    for (i32 look = 0; look <= i32(eHumanLook::MAN_2); ++look) {
        const std::string document =
            "config/game/characters/" + enumNames<eHumanLook>().getName(eHumanLook(look)).toLower().toUtf8() + ".ini";
        SCOPED_TRACE(document);
        std::unique_ptr<cIni> ini = loadIni(document);
        ASSERT_TRUE(ini) << "shipped";
        auto value = [&](const std::string& section, const char* key) {
            return ini->getValue(LMH::String(section.c_str()), LMH::String(key));
        };
        for (const char* key : {"height", "control_point", "waypoint_offset"})
            EXPECT_FALSE(value("COMMON", key).isEmpty()) << key;
        for (const char* key : {"time_appear", "time_disappear"}) {
            f32 seconds = 0.0f;
            EXPECT_TRUE(LMH::fromString(value("COMMON", key), seconds) && seconds > 0.0f) << key;
        }
        for (i32 s = 0; s < cHuman::kAnimatedStates; ++s) {
            const std::string state = enumNames<ePeopleState>().getName(ePeopleState(s)).toUtf8();
            SCOPED_TRACE(state);
            for (const std::string& pack : {state, state + "_MASK"}) {
                sVector2 delay(-1.0f, -1.0f);
                EXPECT_TRUE(LMH::fromString(value(pack, "anim_delay"), delay)) << pack << " anim_delay";
                EXPECT_GE(delay.x, 0.0f) << pack;
                EXPECT_LE(delay.x, delay.y) << pack;
                cAnimationPack loaded;
                EXPECT_TRUE(loaded.loadFromSection(*ini, LMH::String(pack.c_str()))) << pack;
                EXPECT_EQ(loaded.getDirectionMode(), cAnimationPack::DIRECTIONS_EIGHT) << pack;
            }
            for (const char* direction : kDirections) {
                SCOPED_TRACE(direction);
                UI::Animation strips[2];
                const std::string sections[2] = {state + direction, state + "_MASK" + direction};
                for (int k = 0; k < 2; ++k) {
                    ASSERT_TRUE(ini->hasSection(LMH::String(sections[k].c_str()))) << sections[k];
                    ASSERT_EQ(testsupport::messageOf([&] { strips[k].load(*ini, LMH::String(sections[k].c_str())); }),
                              "(nothing thrown)");
                    expectFramesInSheet(strips[k]);
                    EXPECT_FALSE(strips[k].isLooped()) << sections[k];
                    EXPECT_GE(strips[k].getSequence().size(), 2u) << sections[k];
                    EXPECT_LE(strips[k].getSequence().size(), 4u) << sections[k];
                    EXPECT_GT(strips[k].getLength(), 0.0f) << sections[k];
                }
                EXPECT_EQ(strips[1].getSequence(), strips[0].getSequence()) << "the mask follows the body";
                EXPECT_EQ(strips[1].getFrameSize(), strips[0].getFrameSize());
                EXPECT_EQ(strips[1].getLength(), strips[0].getLength());
            }
        }
        f32 hello = 0.0f;
        EXPECT_TRUE(LMH::fromString(value("STAND_HELLO", "anim_length"), hello) && hello > 0.0f) << "hello length";
        for (const char* section : {"BODY_BASE", "BODY_MASK_BASE"})
            EXPECT_TRUE(ini->hasSection(LMH::String(section))) << section;
        for (const char* section : {"LEGS", "LEGS_GLOW", "LEGS_MASK"}) {
            const std::string picture = value(section, "picture").toUtf8();
            EXPECT_TRUE(endsWith(picture, ".png") && exists(picture)) << section << " picture = " << picture;
            sVector2 offset;
            EXPECT_TRUE(LMH::fromString(value(section, "offset"), offset)) << section << " offset";
        }
        sVector2 chair;
        EXPECT_TRUE(LMH::fromString(value("OFFSET", "offset_of_chair"), chair));
        sRect rect;
        EXPECT_TRUE(LMH::fromString(value("OFFSET", "collision_rect"), rect));
        EXPECT_LT(rect.left, rect.right);
        EXPECT_LT(rect.top, rect.bottom);
    }
}

// The cat walks in along the floor (same height, from left to right) at a speed, turns its head
// and is clicked in a polygon. Its tail swings in a loop; sitting down and the click reaction play
// once, so their ends are seen; the head turns over the sitting frames in one second of
// animation time (0 looking down, 1 up). Every strip lies in its sheet, and "CAT" is a sound.
TEST_F(ContentTest, TheCatWalksSitsAndTurnsItsHead) {
    std::unique_ptr<cIni> cat = loadIni(cCat::kIni);
    ASSERT_TRUE(cat);
    auto value = [&](const char* section, const char* key) {
        return cat->getValue(LMH::String(section), LMH::String(key));
    };
    sVector2 start, end;
    ASSERT_TRUE(LMH::fromString(value("COMMON", "start_position"), start));
    ASSERT_TRUE(LMH::fromString(value("COMMON", "end_position"), end));
    EXPECT_LT(start.x, end.x);
    EXPECT_EQ(start.y, end.y);
    for (const char* key : {"speed", "speed_rotate"}) {
        f32 number = 0.0f;
        EXPECT_TRUE(LMH::fromString(value("COMMON", key), number) && number > 0.0f) << key;
    }
    cPolygon area;
    EXPECT_TRUE(LMH::fromString(value("COMMON", "click_area"), area));
    EXPECT_GE(area.getPointCount(), 3u);

    cAnimationPack move;
    EXPECT_TRUE(move.loadLeftRight(*cat, LMH::String("MOVE")));
    for (const char* pack : {"SIT_DOWN", "CLICKED", "SIT"}) {
        cAnimationPack loaded;
        EXPECT_TRUE(loaded.loadFromSection(*cat, LMH::String(pack))) << pack;
    }
    struct sStrip {
        const char* section;
        bool looped;
    };
    for (const sStrip& strip : {sStrip{"TAIL", true}, sStrip{"MOVE_R", true}, sStrip{"SIT_DOWN", false},
                                sStrip{"CLICKED", false}, sStrip{"SIT", false}}) {
        SCOPED_TRACE(strip.section);
        UI::Animation animation;
        ASSERT_EQ(testsupport::messageOf([&] { animation.load(*cat, LMH::String(strip.section)); }),
                  "(nothing thrown)");
        expectFramesInSheet(animation);
        EXPECT_EQ(animation.isLooped(), strip.looped);
        EXPECT_GT(animation.getLength(), 0.0f);
    }
    UI::Animation sit;
    sit.load(*cat, LMH::String("SIT"));
    EXPECT_EQ(sit.getLength(), 1.0f);
    EXPECT_GE(sit.getSequence().size(), 3u) << "frames from looking down to looking up";

    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    EXPECT_TRUE(sounds->hasSection(LMH::String("CAT")));
}

// Every customer colour tints the masks: a missing one would leave them white.
TEST_F(ContentTest, EveryCustomerColourHasItsTint) {
    std::unique_ptr<cIni> people = loadIni(cHuman::kPeopleIni);
    ASSERT_TRUE(people);
    for (i32 color = 0; color <= i32(eColor::VIP); ++color) {
        const LMH::String key = LMH::String("color_") + enumNames<eColor>().getName(eColor(color)).toLower();
        SCOPED_TRACE(key.toUtf8());
        sColor tint(-1.0f, -1.0f, -1.0f, -1.0f);
        EXPECT_TRUE(LMH::fromString(people->getValue(LMH::String("COLORS"), key), tint));
        for (f32 channel : {tint.r, tint.g, tint.b}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
        }
        EXPECT_EQ(tint.a, 1.0f);
    }
}

TEST_F(ContentTest, PicturesAreRgbaNonInterlacedOfTheirSize) {
    const std::vector<std::string> pictures = withExtension(".png");
    ASSERT_FALSE(pictures.empty());
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        const sPngHeader header = readPngHeader(readFile(name));
        ASSERT_TRUE(header.valid);
        EXPECT_EQ(header.depth, 8);
        EXPECT_EQ(header.colour, 6) << "8-bit RGBA only: grey and palette pictures are not converted";
        EXPECT_EQ(header.interlace, 0);
        EXPECT_LE(header.width, kMaxTextureSide);
        EXPECT_LE(header.height, kMaxTextureSide);
        for (const sPictureSize& size : kPictureSizes) {
            const bool folder = endsWith(size.prefix, "/");
            if (folder ? startsWith(name, size.prefix) : name == size.prefix) {
                EXPECT_EQ(header.width, size.width);
                EXPECT_EQ(header.height, size.height);
            }
        }
    }
    for (const sPictureSize& size : kPictureSizes) {
        const bool folder = endsWith(size.prefix, "/");
        const bool any = std::any_of(pictures.begin(), pictures.end(), [&](const std::string& name) {
            return folder ? startsWith(name, size.prefix) : name == size.prefix;
        });
        EXPECT_TRUE(any) << size.prefix;
    }
}

TEST_F(ContentTest, SoundsAreAtMostStereoAt44100) {
    std::vector<std::string> sounds = withExtension(".ogg");
    const std::vector<std::string> waves = withExtension(".wav");
    sounds.insert(sounds.end(), waves.begin(), waves.end());
    std::set<std::string> mono;
    if (std::unique_ptr<cIni> ini = loadIni("config/audio/sounds.ini")) {
        std::vector<LMH::String> sections;
        ini->getSectionNames(sections);
        for (const LMH::String& section : sections) {
            const std::string id = section.toUtf8();
            const bool positional =
                ini->hasKey(section, LMH::String("position")) ||
                std::any_of(std::begin(kPositionalSoundIds), std::end(kPositionalSoundIds),
                            [&](const char* positionalId) { return id == positionalId; });
            if (!positional) continue;
            for (int number = 1;; ++number) {
                const LMH::String key(("path" + std::to_string(number)).c_str());
                if (!ini->hasKey(section, key)) break;
                mono.insert(ini->getValue(section, key).toUtf8());
            }
        }
    }
    for (const std::string& name : sounds) {
        SCOPED_TRACE(name);
        std::unique_ptr<iSoundDecoder> decoder = openSound(name);
        ASSERT_TRUE(decoder);
        const sSoundFormat format = decoder->open();
        EXPECT_GE(format.channels, 1u);
        EXPECT_LE(format.channels, 2u);
        EXPECT_GT(format.sampleRate, 0u);
        EXPECT_LE(format.sampleRate, 44100u);
        EXPECT_GT(format.length, 0.0f);
        if (mono.count(name)) {
            EXPECT_EQ(format.channels, 1u) << "played at a position";
        }
    }
}

TEST_F(ContentTest, TheTextFontCoversEveryStringTableText) {
    std::unique_ptr<cIni> fonts = loadIni("config/fonts.ini");
    ASSERT_TRUE(fonts);
    std::vector<LMH::String> fontNames;
    fonts->getSectionNames(fontNames);
    // The fonts come with their own step; until then config/fonts.ini names none.
    if (fontNames.empty()) GTEST_SKIP() << "config/fonts.ini names no font yet";
    const LMH::String section(kTextFont);
    ASSERT_TRUE(fonts->hasSection(section)) << "config/fonts.ini has no font \"" << kTextFont << "\"";
    std::vector<std::unique_ptr<cFontMetrics>> styles;
    for (const char* key : {"font_regular", "font_bold"}) {
        const LMH::String file = fonts->getValue(section, LMH::String(key));
        ASSERT_TRUE(exists(file.toUtf8())) << key;
        styles.push_back(std::make_unique<cFontMetrics>(file));
    }
    const cStringManager::Table table = loadStringTables();
    ASSERT_FALSE(table.empty());
    for (const auto& entry : table) {
        const std::string text = entry.second.toUtf8();
        for (u32 code : codePoints(text)) {
            if (code < 0x20) continue;  // line breaks
            for (std::size_t style = 0; style < styles.size(); ++style) {
                EXPECT_TRUE(code <= 0xFFFF && styles[style]->hasSymbol(i32(code)))
                    << "U+" << std::hex << std::uppercase << code << " of \"" << entry.first.toUtf8() << "\" in "
                    << styles[style]->getName().toUtf8();
            }
        }
    }
}

}  // namespace contenttest
