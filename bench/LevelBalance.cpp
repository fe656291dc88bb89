// Plays every career level with the scripted player's two profiles (HumanPace.h), the casual
// player and the expert, over several seeds each, through the game loop on the recording device
// at a fixed step, and writes one line per level:
//   world  level  goal  expert_goal  seeds  casual_min  casual_max  casual_passed
//   expert_min  expert_max  expert_reached
// min and max are the scores over the seeds that finished (a run that never ends is reported and
// counts as not passed), casual_passed the seeds in which the casual player reached the goal,
// expert_reached those in which the expert reached the expert goal. With --goals FILE it also
// writes the goals it proposes: each goal at most 90 % of the casual player's lowest score, each
// expert goal one the expert reaches in at least half of the seeds, both rising through a world.
// The levels are played in parallel processes, one level each.
//   level_balance OUT.tsv [--goals FILE] [--seeds N | --seeds S1,S2,...] [--world W] [--jobs J]
// --jobs 0 plays every level in this process, for a debugger.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameLoopStage.h"
#include "HumanPace.h"
#include "BalanceSeeds.h"
#include "core/Exception.h"

namespace {

using namespace humanpace;
using namespace balanceseeds;

const long kMostFrames = 100000;


struct sPlay {
    i32 score = -1;  // -1: the level never finished
    i32 goal = 0;
    i32 expertGoal = 0;
};

sPlay play(i32 world, i32 level, u32 seed, const scriptedplayer::sPace& pace, std::string& error) {
    sPlay result;
    gameloopstage::cGameLoopStage stage;
    const std::string worldText = std::to_string(world);
    try {
        stage.loadStartUp();
        stage.loadWorldGroups(worldText.c_str());
        stage.startLevel(level, world - 1, seed);
    } catch (const Debug::Exception& exception) {
        error = exception.getMessage().toUtf8();
        return result;
    }
    stage.loop->getTimer()->setSpeed(kGameScale);
    stage.player->setPace(pace, seed);
    f64 now = 0.0;
    long frame = 0;
    try {
        for (; frame < kMostFrames && !stage.loop->isFinished(); ++frame) {
            stage.player->step(*stage.loop->getLocation(), stage.shell.windows->getTopWindow(), now);
            stage.frame(kFrameMs);
            now += f64(kFrameMs) * f64(kGameScale) / 1000.0;
            // The loop clears the level's record as it leaves: keep the score the goals are held
            // against, without the expert reward the result adds.
            if (stage.loop->getState() == eGameLoopState::PLAYING ||
                stage.loop->getState() == eGameLoopState::RESULT) {
                result.score = stage.userData->cash - stage.userData->excludedAmount;
                result.goal = stage.userData->goal;
                result.expertGoal = stage.userData->expertGoal;
            }
        }
    } catch (const Debug::Exception& exception) {
        error = "frame " + std::to_string(frame) + ": " + exception.getMessage().toUtf8();
        result.score = -1;
        return result;
    }
    if (!stage.loop->isFinished()) {
        error = "never finished; the player was waiting for " + stage.player->waitingFor(*stage.loop->getLocation());
        result.score = -1;
    }
    return result;
}

// How many career levels world's pack holds.
i32 levelCount(i32 world) {
    const std::string path = std::string(PV_SOURCE_DIR) + "/assets/packs/" + std::to_string(world) + "/0.pvk";
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    std::fclose(file);
    i32 count = 0;
    while (true) {
        char name[64];
        std::snprintf(name, sizeof name, "/content/levels/world_%d/level_%02d.txt", world, count + 1);
        FILE* source = std::fopen((std::string(PV_SOURCE_DIR) + name).c_str(), "rb");
        if (!source) return count;
        std::fclose(source);
        ++count;
    }
}

i32 roundDown(i64 value) { return i32(value / 10 * 10); }

// One level over the seeds with both players: its goals, the runs that failed, then the casual
// scores and the expert scores in seed order (-1 for a run that never finished).
struct sLevelRuns {
    i32 world = 0;
    i32 level = 0;  // from 1
    i32 goal = 0;
    i32 expertGoal = 0;
    i32 failures = 0;
    std::vector<i32> casual;
    std::vector<i32> expert;
};

std::string playLevel(i32 world, i32 level, const std::vector<u32>& seeds) {
    std::ostringstream out;
    i32 goal = 0, expertGoal = 0, failures = 0;
    std::vector<i32> scores[2];
    const scriptedplayer::sPace paces[2] = {casualPace(), expertPace()};
    const char* const names[2] = {"casual", "expert"};
    for (int who = 0; who < 2; ++who)
        for (u32 seed : seeds) {
            std::string error;
            const sPlay run = play(world, level - 1, seed, paces[who], error);
            if (!error.empty()) {
                std::fprintf(stderr, "world %d level %d seed %u, %s: %s\n", world, level, seed, names[who],
                             error.c_str());
                ++failures;
            }
            if (run.score >= 0) {
                goal = run.goal;
                expertGoal = run.expertGoal;
            }
            scores[who].push_back(run.score);
        }
    out << goal << ' ' << expertGoal << ' ' << failures;
    for (const std::vector<i32>& list : scores)
        for (i32 score : list) out << ' ' << score;
    return out.str();
}

bool parseRuns(const std::string& text, std::size_t seeds, sLevelRuns& runs) {
    std::istringstream in(text);
    if (!(in >> runs.goal >> runs.expertGoal >> runs.failures)) return false;
    runs.casual.assign(seeds, -1);
    runs.expert.assign(seeds, -1);
    for (i32& score : runs.casual)
        if (!(in >> score)) return false;
    for (i32& score : runs.expert)
        if (!(in >> score)) return false;
    return true;
}

// Each level in a child process, at most jobs at a time; the results in the order of levels.
// A child that dies leaves its level's runs empty. With no jobs, all in this process, one by one
// (for a debugger).
std::vector<std::string> playInParallel(const std::vector<std::function<std::string()>>& levels, int jobs) {
    std::vector<std::string> results(levels.size());
    if (jobs == 0) {
        for (std::size_t i = 0; i < levels.size(); ++i) results[i] = levels[i]();
        return results;
    }
    std::map<pid_t, std::pair<std::size_t, int>> running;
    std::size_t next = 0;
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && int(running.size()) < jobs) {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0) {
                std::perror("level_balance: pipe");
                std::exit(1);
            }
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("level_balance: fork");
                std::exit(1);
            }
            if (pid == 0) {
                close(pipeEnds[0]);
                const std::string text = levels[next]() + "\n";
                const ssize_t wrote = write(pipeEnds[1], text.data(), text.size());
                _exit(wrote == ssize_t(text.size()) ? 0 : 3);
            }
            close(pipeEnds[1]);
            running[pid] = std::make_pair(next++, pipeEnds[0]);
        }
        int status = 0;
        const pid_t done = wait(&status);
        const auto found = running.find(done);
        if (done < 0 || found == running.end()) continue;
        // The child's few numbers fit the pipe: it has written them all before it ended.
        std::string text;
        char buffer[512];
        ssize_t got;
        while ((got = read(found->second.second, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(got));
        close(found->second.second);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            results[found->second.first] = text;
        else if (WIFSIGNALED(status))
            std::fprintf(stderr, "level_balance: a level's process ended by signal %d\n", WTERMSIG(status));
        else
            std::fprintf(stderr, "level_balance: a level's process ended with %d\n", WEXITSTATUS(status));
        running.erase(found);
    }
    return results;
}

bool parseSeeds(const std::string& text, std::vector<u32>& seeds) {
    seeds.clear();
    if (text.find(',') == std::string::npos) {
        const long count = std::strtol(text.c_str(), nullptr, 10);
        if (count < 1 || std::size_t(count) > kWideSeedCount) return false;
        seeds.assign(kWideSeeds, kWideSeeds + count);
        return true;
    }
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const unsigned long seed = std::strtoul(item.c_str(), &end, 10);
        if (item.empty() || *end || seed > 0xffffffffUL) return false;
        seeds.push_back(u32(seed));
    }
    return !seeds.empty();
}

struct sRow {
    i32 low = 0, high = 0, count = 0;
};

// Lowest, highest and how many reached the mark, over the runs that finished.
sRow summarize(const std::vector<i32>& scores, i32 mark) {
    sRow row;
    row.low = 0x7fffffff;
    row.high = -1;
    for (i32 score : scores) {
        if (score < 0) continue;
        row.low = std::min(row.low, score);
        row.high = std::max(row.high, score);
        row.count += score >= mark;
    }
    if (row.high < 0) row.low = row.high = 0;
    return row;
}

// The highest score reached in at least half of the runs.
i32 halfReached(std::vector<i32> scores) {
    std::sort(scores.begin(), scores.end(), [](i32 a, i32 b) { return a > b; });
    const std::size_t half = (scores.size() + 1) / 2;
    return half ? std::max(0, scores[half - 1]) : 0;
}

const char* const kUsage =
    "usage: level_balance OUT.tsv [--goals FILE] [--seeds N | --seeds S1,S2,...] [--world W] [--jobs J]\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string goalsPath;
    std::vector<u32> seeds(kWideSeeds, kWideSeeds + 12);
    i32 onlyWorld = 0;
    int jobs = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        bool good = true;
        if (!std::strcmp(argv[i], "--goals")) goalsPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--seeds")) good = parseSeeds(argv[i + 1], seeds);
        else if (!std::strcmp(argv[i], "--world")) onlyWorld = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--jobs")) good = (jobs = std::atoi(argv[i + 1])) >= 0;
        else good = false;
        if (!good) {
            std::fprintf(stderr, "level_balance: bad %s %s (--seeds N draws at most %zu)\n%s", argv[i], argv[i + 1],
                         kWideSeedCount, kUsage);
            return 2;
        }
    }
    FILE* out = std::fopen(argv[1], "w");
    FILE* goals = goalsPath.empty() ? nullptr : std::fopen(goalsPath.c_str(), "w");
    if (!out || (!goalsPath.empty() && !goals)) {
        std::fprintf(stderr, "level_balance: cannot write the output\n");
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::function<std::string()>> work;
    std::vector<sLevelRuns> levels;
    for (i32 world = 1; world <= 3; ++world) {
        if (onlyWorld && world != onlyWorld) continue;
        for (i32 level = 1; level <= levelCount(world); ++level) {
            sLevelRuns runs;
            runs.world = world;
            runs.level = level;
            levels.push_back(runs);
            work.push_back([world, level, &seeds] { return playLevel(world, level, seeds); });
        }
    }
    const std::vector<std::string> results = playInParallel(work, jobs);

    std::fprintf(out, "world\tlevel\tgoal\texpert_goal\tseeds\tcasual_min\tcasual_max\tcasual_passed\t"
                      "expert_min\texpert_max\texpert_reached\n");
    int failures = 0, lost = 0, tight = 0, expertMissed = 0;
    std::map<i32, std::vector<std::size_t>> byWorld;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        sLevelRuns& runs = levels[i];
        if (!parseRuns(results[i], seeds.size(), runs)) {
            std::fprintf(stderr, "world %d level %d: the run ended without its scores\n", runs.world, runs.level);
            runs.casual.assign(seeds.size(), -1);
            runs.expert.assign(seeds.size(), -1);
            ++runs.failures;
        }
        failures += runs.failures;
        const sRow casual = summarize(runs.casual, runs.goal);
        const sRow expert = summarize(runs.expert, runs.expertGoal);
        std::fprintf(out, "%d\t%d\t%d\t%d\t%zu\t%d\t%d\t%d\t%d\t%d\t%d\n", runs.world, runs.level, runs.goal,
                     runs.expertGoal, seeds.size(), casual.low, casual.high, casual.count, expert.low, expert.high,
                     expert.count);
        lost += casual.count < i32(seeds.size());
        tight += i64(runs.goal) * 10 > i64(casual.low) * 9;
        expertMissed += expert.count * 2 < i32(seeds.size());
        byWorld[runs.world].push_back(i);
    }
    std::fclose(out);

    // The goals, world by world: each at most 90 % of the casual lowest score and below every later
    // one's; each expert goal reached by the expert in half of the seeds, above its goal and below
    // every later one's.
    for (const auto& world : byWorld) {
        const std::vector<std::size_t>& order = world.second;
        std::vector<i32> goal(order.size()), expertGoal(order.size());
        i32 ceiling = 0x7fffffff, expertCeiling = 0x7fffffff;
        for (std::size_t k = order.size(); k-- > 0;) {
            const sLevelRuns& runs = levels[order[k]];
            const sRow casual = summarize(runs.casual, runs.goal);
            ceiling = std::min(ceiling - 10, roundDown(i64(casual.low) * 9 / 10));
            goal[k] = ceiling;
            expertCeiling = std::max(goal[k] + 10, std::min(expertCeiling - 10, roundDown(halfReached(runs.expert))));
            expertGoal[k] = expertCeiling;
        }
        for (std::size_t k = 0; goals && k < order.size(); ++k)
            std::fprintf(goals, "%d\t%d\t%d\t%d\n", world.first, levels[order[k]].level, goal[k], expertGoal[k]);
    }
    if (goals) std::fclose(goals);
    const f64 seconds = std::chrono::duration<f64>(std::chrono::steady_clock::now() - started).count();
    std::printf("level_balance: %zu levels, %zu seeds, %d jobs, %.0f s; with the goals played: the casual player "
                "lost %d levels in some seed, %d goals above 90 %% of its lowest score; the expert missed %d "
                "expert goals in more than half of the seeds; %d runs failed\n",
                levels.size(), seeds.size(), jobs, seconds, lost, tight, expertMissed, failures);
    return failures ? 1 : 0;
}
