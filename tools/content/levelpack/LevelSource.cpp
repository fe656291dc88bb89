/*
 * Parses the text level source into sLevelData records. A file is a series of "[level]" sections,
 * each holding one-value lines, one grid, and repeatable table, group, call and car records with
 * key=value fields. cSourceParser walks the lines once and keeps the level being built, the set of
 * keys it has seen and the current line for messages. finishLevel checks the required keys and
 * appends the level when the next "[level]" or the end arrives. The first error stops parsing and
 * leaves "name:line: reason" in the error string, and levels finished before it stay in the
 * output.
 */
#include "LevelSource.h"

#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <sstream>

using namespace LevelPackLayout;

namespace {

// Always yields at least one part and keeps empty parts: "a,,b" gives a, "", b, and "" gives one
// empty string. At npos, substr takes the rest of the text.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> list;
    for (std::string word; in >> word;) list.push_back(word);
    return list;
}

// Succeeds only when the whole text is a number that fits in T. "12x", "" and "300" for a u8 all
// fail, and "-1" fails for unsigned types.
template <class T>
bool parseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

class cSourceParser {
public:
    cSourceParser(const std::string& name, std::vector<sLevelData>& levels, std::string& error)
        : m_name(name), m_levels(levels), m_error(error) {}

    // A trailing \r is removed so CRLF files parse like LF files. A line whose first word starts
    // with # is a comment.
    bool parse(const std::string& text) {
        std::vector<std::string> lines = splitOn(text, '\n');
        for (std::string& line : lines)
            if (!line.empty() && line.back() == '\r') line.pop_back();
        for (m_line = 0; m_line < lines.size(); ++m_line) {
            const std::vector<std::string> fields = words(lines[m_line]);
            if (fields.empty() || fields[0][0] == '#') continue;
            // A new "[level]" first closes the previous level, so its missing keys are reported
            // before this level clears the seen set.
            if (fields[0] == "[level]" && fields.size() == 1) {
                if (!finishLevel()) return false;
                m_level = sLevelData();
                m_open = true;
                m_levelLine = m_line;
                m_seen.clear();
                continue;
            }
            // Any line other than a blank or a comment before the first "[level]" is an error.
            if (!m_open) return fail("expected \"[level]\"");
            if (fields[0] == "grid" && fields.size() == 1) {
                if (!readGrid(lines)) return false;
            } else if (!readLine(fields)) {
                return false;
            }
        }
        return finishLevel();
    }

private:
    // Records a 1-based line number and returns false, so callers can write return fail(...).
    bool fail(const std::string& why) {
        m_error = m_name + ":" + std::to_string(m_line + 1) + ": " + why;
        return false;
    }

    bool finishLevel() {
        if (!m_open) return true;
        // An error for a missing key points at the level's "[level]" line, not at the line where
        // the level ended.
        for (const char* key : {"speed", "time", "goal", "expert_goal", "mood", "grid"}) {
            if (!m_seen.count(key)) {
                m_line = m_levelLine;
                return fail(std::string("the level has no ") + key);
            }
        }
        m_levels.push_back(m_level);
        m_open = false;
        return true;
    }

    bool once(const std::string& key) {
        if (!m_seen.insert(key).second) return fail(key + " is given twice");
        return true;
    }

    // Reads the next kGridHeight lines itself and advances m_line, so parse resumes after the
    // grid. Trailing blanks are trimmed. Row-major, '.' stores 1 and '#' stores 0.
    bool readGrid(const std::vector<std::string>& lines) {
        if (!once("grid")) return false;
        for (u32 row = 0; row < kGridHeight; ++row) {
            ++m_line;
            if (m_line >= lines.size()) return fail("the grid needs 37 rows");
            std::string text = lines[m_line];
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
            if (text.size() != kGridWidth) return fail("a grid row has 50 cells");
            for (u32 column = 0; column < kGridWidth; ++column) {
                if (text[column] != '.' && text[column] != '#') return fail("a grid cell is '.' or '#'");
                m_level.walkGrid[row * kGridWidth + column] = text[column] == '.' ? 1 : 0;
            }
        }
        return true;
    }

    template <class T>
    bool number(const std::string& text, const std::string& what, T& value) {
        if (!parseWhole(text, value)) return fail(what + ": \"" + text + "\" is not a number in range");
        return true;
    }

    // A comma-separated list of at most limit numbers; at least one.
    template <class T>
    bool list(const std::string& text, const std::string& what, u32 limit, std::vector<T>& values) {
        // An empty text gives one empty part, which number rejects, so at least one value is
        // required. The limit is checked only after every part has parsed, so "1,x,3" reports the
        // bad number first.
        values.clear();
        for (const std::string& part : splitOn(text, ',')) {
            T value;
            if (!number(part, what, value)) return false;
            values.push_back(value);
        }
        if (values.size() > limit) return fail(what + " has more than " + std::to_string(limit) + " values");
        return true;
    }

    // The key=value fields after the record's name; only the keys allowed, each at most once.
    bool recordFields(const std::vector<std::string>& fields, const std::set<std::string>& allowed,
                      const std::set<std::string>& required, std::map<std::string, std::string>& values) {
        // A field with no '=' keeps the whole field as its key and is rejected as unknown.
        // "seats=4" gives key seats with value 4, while "seats=" gives an empty value that number
        // rejects later.
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const std::size_t equals = fields[i].find('=');
            const std::string key = fields[i].substr(0, equals);
            if (equals == std::string::npos || !allowed.count(key))
                return fail(fields[0] + ": unknown field \"" + fields[i] + "\"");
            if (!values.emplace(key, fields[i].substr(equals + 1)).second) return fail(key + " is given twice");
        }
        for (const std::string& key : required)
            if (!values.count(key)) return fail(fields[0] + " needs " + key + "=");
        return true;
    }

    // Record lines may repeat. The other keys target a u8, a u32 or speed, and each may appear
    // once per level. The target's type sets the range, so "mood 300" fails.
    bool readLine(const std::vector<std::string>& fields) {
        const std::string& key = fields[0];
        if (key == "table") return readTable(fields);
        if (key == "group") return readGroup(fields);
        if (key == "call") return readPhoneCall(fields);
        if (key == "car") return readCar(fields);
        u8* flag = key == "podium"          ? &m_level.hasPodium
                   : key == "drink_station" ? &m_level.hasDrinkStation
                   : key == "snack_station" ? &m_level.hasSnackStation
                   : key == "phone"         ? &m_level.hasPhone
                   : key == "drive"         ? &m_level.driveOpen
                   : key == "mood"          ? &m_level.startMood
                                            : nullptr;
        u32* value = key == "time" ? &m_level.time : key == "goal" ? &m_level.goal : key == "expert_goal" ? &m_level.expertGoal : nullptr;
        // An unknown key is reported before a wrong value count, so "colour 1 2" names the unknown
        // line.
        if (!flag && !value && key != "speed") return fail("unknown line \"" + key + "\"");
        if (fields.size() != 2) return fail(key + " takes one value");
        if (!once(key)) return false;
        if (flag) return number(fields[1], key, *flag);
        if (value) return number(fields[1], key, *value);
        return number(fields[1], key, m_level.speed);
    }

    bool readTable(const std::vector<std::string>& fields) {
        std::map<std::string, std::string> values;
        if (!recordFields(fields, {"placement", "seats", "cell", "chairs"}, {"seats", "cell"}, values)) return false;
        sTableRecord table;
        // placement is 1 when the field is absent.
        table.placement = 1;
        if (values.count("placement") && !number(values["placement"], "placement", table.placement)) return false;
        if (!number(values["seats"], "seats", table.seats)) return false;
        std::vector<i32> cell;
        // The list is capped at 2 and must then hold exactly 2, so "cell=5" fails with "cell is
        // x,y" and "cell=1,2,3" fails on the limit.
        if (!list(values["cell"], "cell", 2, cell)) return false;
        if (cell.size() != 2) return fail("cell is x,y");
        table.controlX = cell[0];
        table.controlY = cell[1];
        std::vector<u32> chairs;
        if (values.count("chairs") && !list(values["chairs"], "chairs", kMaxSeats, chairs)) return false;
        // The chairs fill seatValues from the start, and slots past the list keep the values the
        // record was constructed with.
        for (std::size_t i = 0; i < chairs.size(); ++i) table.seatValues[i] = chairs[i];
        m_level.tables.push_back(table);
        return true;
    }

    bool readGroup(const std::vector<std::string>& fields) {
        std::map<std::string, std::string> values;
        if (!recordFields(fields, {"arrive", "looks", "colors", "snack_order", "snack_eat"}, {"arrive", "looks", "colors"},
                          values))
            return false;
        sGroupRecord group;
        if (!number(values["arrive"], "arrive", group.arrivalTime)) return false;
        std::vector<u32> looks;
        std::vector<u32> colors;
        if (!list(values["looks"], "looks", kMaxMembers, looks) || !list(values["colors"], "colors", kMaxMembers, colors))
            return false;
        // memberCount is the shared length of looks and colors, at most kMaxMembers.
        if (looks.size() != colors.size()) return fail("a group has as many colors as looks");
        group.memberCount = u32(looks.size());
        for (std::size_t i = 0; i < looks.size(); ++i) {
            group.looks[i] = looks[i];
            group.colors[i] = colors[i];
        }
        // The presence of the key sets the has-flag. The delay itself must still parse, or the
        // whole parse fails.
        if (values.count("snack_order")) {
            group.hasSnackOrderDelay = 1;
            if (!number(values["snack_order"], "snack_order", group.snackOrderDelay)) return false;
        }
        if (values.count("snack_eat")) {
            group.hasSnackEatDelay = 1;
            if (!number(values["snack_eat"], "snack_eat", group.snackEatDelay)) return false;
        }
        m_level.groups.push_back(group);
        return true;
    }

    bool readPhoneCall(const std::vector<std::string>& fields) {
        std::map<std::string, std::string> values;
        if (!recordFields(fields, {"after", "size", "table"}, {"after", "size", "table"}, values)) return false;
        sPhoneCallRecord call;
        if (!number(values["after"], "after", call.delay) || !number(values["size"], "size", call.groupSize) ||
            !number(values["table"], "table", call.tableNumber))
            return false;
        m_level.phoneCalls.push_back(call);
        return true;
    }

    // Each car line adds one arrival time, and any number of car lines are kept in file order.
    bool readCar(const std::vector<std::string>& fields) {
        std::map<std::string, std::string> values;
        if (!recordFields(fields, {"at"}, {"at"}, values)) return false;
        u32 time = 0;
        if (!number(values["at"], "at", time)) return false;
        m_level.carTimes.push_back(time);
        return true;
    }

    // These three members refer to the caller's objects, so the parser must not outlive them.
    // parseLevelSource uses it only as a temporary.
    const std::string& m_name;
    std::vector<sLevelData>& m_levels;
    std::string& m_error;
    std::size_t m_line = 0;
    std::size_t m_levelLine = 0;  // the current level's "[level]" line
    bool m_open = false;
    // The level under construction is copied into m_levels by finishLevel.
    sLevelData m_level;
    // Holds the one-value keys and "grid" already given in the current level.
    std::set<std::string> m_seen;
};

}  // namespace

// Parsed levels are appended to levels after anything it already holds.
bool parseLevelSource(const std::string& text, const std::string& name, std::vector<sLevelData>& levels,
                      std::string& error) {
    return cSourceParser(name, levels, error).parse(text);
}
