// Plays every career level with the scripted player's two profiles (HumanPace.h), the casual
// player and the expert, over two lists of seeds (BalanceSeeds.h): the fitting seeds, which the
// goals are fitted on, and the check seeds, which show whether they hold on deals the fitting never
// saw. Each run goes through the game loop on the recording device at a fixed step. It writes one
// table per list, one line per level:
//   world  level  goal  expert_goal  seeds  casual_min  casual_max  casual_passed
//   expert_min  expert_max  expert_reached
// min and max are the scores over the seeds that finished (a run that never ends is reported and
// counts as not passed), casual_passed the seeds in which the casual player reached the goal,
// expert_reached those in which the expert reached the expert goal. With --goals FILE it also
// writes the goals it proposes from the fitting seeds: each goal a margin below the casual
// player's lowest score, the smallest margin from 10 % up whose goals the check seeds pass; each
// expert goal one the expert reaches in at least half of the seeds; both rising through a world.
// --scores FILE writes every run's score. The levels are played in parallel processes, one level
// each.
//   level_balance FIT.tsv CHECK.tsv [--goals FILE] [--scores FILE] [--seeds N | --seeds S1,S2,...]
//                 [--check-seeds N | --check-seeds S1,S2,...] [--world W [--level L]] [--jobs J]
// N up to the list's length takes its first N seeds, any other number is one seed (BalanceSeeds.h).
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

// One level's runs split into the fitting seeds' and the check seeds'.
struct sSplitRuns {
    std::vector<i32> casual, expert, checkCasual, checkExpert;
};

sSplitRuns split(const sLevelRuns& runs, std::size_t fitting) {
    sSplitRuns parts;
    parts.casual.assign(runs.casual.begin(), runs.casual.begin() + std::ptrdiff_t(fitting));
    parts.expert.assign(runs.expert.begin(), runs.expert.begin() + std::ptrdiff_t(fitting));
    parts.checkCasual.assign(runs.casual.begin() + std::ptrdiff_t(fitting), runs.casual.end());
    parts.checkExpert.assign(runs.expert.begin() + std::ptrdiff_t(fitting), runs.expert.end());
    return parts;
}

// The goals fitted on the fitting runs, world by world (levels are in world order): each at most
// (100 - margin) % of the casual lowest score, rounded down to 10, and below every later one's;
// each expert goal reached by the expert in half of the seeds, above its goal and below every
// later one's.
void fitGoals(const std::vector<sLevelRuns>& levels, std::size_t fitting, i32 marginPercent, std::vector<i32>& goal,
              std::vector<i32>& expertGoal) {
    goal.assign(levels.size(), 0);
    expertGoal.assign(levels.size(), 0);
    i32 ceiling = 0, expertCeiling = 0;
    for (std::size_t k = levels.size(); k-- > 0;) {
        if (k + 1 == levels.size() || levels[k + 1].world != levels[k].world) ceiling = expertCeiling = 0x7fffffff;
        const sSplitRuns runs = split(levels[k], fitting);
        const sRow casual = summarize(runs.casual, 0);
        ceiling = std::min(ceiling - 10, roundDown(i64(casual.low) * (100 - marginPercent) / 100));
        goal[k] = ceiling;
        expertCeiling = std::max(goal[k] + 10, std::min(expertCeiling - 10, roundDown(halfReached(runs.expert))));
        expertGoal[k] = expertCeiling;
    }
}

// How the check seeds meet goals: levels the casual player lost in more than one seed, its
// passes of all runs, and expert goals the expert reached in fewer than a quarter of the seeds.
struct sCheck {
    int lostTwice = 0, passes = 0, runs = 0, expertRare = 0;
    bool casualHolds() const { return !lostTwice && i64(passes) * 100 >= i64(runs) * 99; }
};

sCheck check(const std::vector<sLevelRuns>& levels, std::size_t fitting, const std::vector<i32>& goal,
             const std::vector<i32>& expertGoal) {
    sCheck result;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const sSplitRuns runs = split(levels[k], fitting);
        if (runs.checkCasual.empty()) continue;
        const sRow casual = summarize(runs.checkCasual, goal[k]);
        const sRow expert = summarize(runs.checkExpert, expertGoal[k]);
        const int seeds = int(runs.checkCasual.size());
        result.lostTwice += casual.count + 1 < seeds;
        result.passes += casual.count;
        result.runs += seeds;
        result.expertRare += expert.count * 4 < int(runs.checkExpert.size());
    }
    return result;
}

bool writeTable(const char* path, const std::vector<sLevelRuns>& levels, std::size_t fitting, bool checkList) {
    FILE* out = std::fopen(path, "w");
    if (!out) return false;
    std::fprintf(out, "world\tlevel\tgoal\texpert_goal\tseeds\tcasual_min\tcasual_max\tcasual_passed\t"
                      "expert_min\texpert_max\texpert_reached\n");
    for (const sLevelRuns& level : levels) {
        const sSplitRuns runs = split(level, fitting);
        const std::vector<i32>& casualRuns = checkList ? runs.checkCasual : runs.casual;
        const std::vector<i32>& expertRuns = checkList ? runs.checkExpert : runs.expert;
        const sRow casual = summarize(casualRuns, level.goal);
        const sRow expert = summarize(expertRuns, level.expertGoal);
        std::fprintf(out, "%d\t%d\t%d\t%d\t%zu\t%d\t%d\t%d\t%d\t%d\t%d\n", level.world, level.level, level.goal,
                     level.expertGoal, casualRuns.size(), casual.low, casual.high, casual.count, expert.low,
                     expert.high, expert.count);
    }
    return std::fclose(out) == 0;
}

const char* const kUsage =
    "usage: level_balance FIT.tsv CHECK.tsv [--goals FILE] [--scores FILE] [--seeds N | --seeds S1,S2,...]\n"
    "                     [--check-seeds N | --check-seeds S1,S2,...] [--world W [--level L]] [--jobs J]\n";

const i32 kLeastMargin = 10, kMostMargin = 60;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string goalsPath, scoresPath;
    std::vector<u32> seeds(kFittingSeeds, kFittingSeeds + kFittingSeedCount);
    std::vector<u32> checkSeeds(kCheckSeeds, kCheckSeeds + kCheckSeedCount);
    i32 onlyWorld = 0, onlyLevel = 0;
    int jobs = 1;
    for (int i = 3; i + 1 < argc; i += 2) {
        bool good = true;
        if (!std::strcmp(argv[i], "--goals")) goalsPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--scores")) scoresPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--seeds")) good = parseSeeds(argv[i + 1], kFittingSeeds, kFittingSeedCount, seeds);
        else if (!std::strcmp(argv[i], "--check-seeds"))
            good = parseSeeds(argv[i + 1], kCheckSeeds, kCheckSeedCount, checkSeeds);
        else if (!std::strcmp(argv[i], "--world")) onlyWorld = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--level")) onlyLevel = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--jobs")) good = (jobs = std::atoi(argv[i + 1])) >= 0;
        else good = false;
        if (!good) {
            std::fprintf(stderr,
                         "level_balance: bad %s %s (--seeds N draws at most %zu, --check-seeds N %zu; a larger "
                         "number is one seed)\n%s",
                         argv[i], argv[i + 1], kFittingSeedCount, kCheckSeedCount, kUsage);
            return 2;
        }
    }
    std::vector<u32> allSeeds = seeds;
    allSeeds.insert(allSeeds.end(), checkSeeds.begin(), checkSeeds.end());
    const std::size_t fitting = seeds.size();

    const auto started = std::chrono::steady_clock::now();
    std::vector<std::function<std::string()>> work;
    std::vector<sLevelRuns> levels;
    for (i32 world = 1; world <= 3; ++world) {
        if (onlyWorld && world != onlyWorld) continue;
        for (i32 level = 1; level <= levelCount(world); ++level) {
            if (onlyLevel && level != onlyLevel) continue;
            sLevelRuns runs;
            runs.world = world;
            runs.level = level;
            levels.push_back(runs);
            work.push_back([world, level, &allSeeds] { return playLevel(world, level, allSeeds); });
        }
    }
    const std::vector<std::string> results = playInParallel(work, jobs);

    int failures = 0, lost = 0, tight = 0, expertMissed = 0;
    std::vector<i32> shippedGoal, shippedExpertGoal;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        sLevelRuns& runs = levels[i];
        if (!parseRuns(results[i], allSeeds.size(), runs)) {
            std::fprintf(stderr, "world %d level %d: the run ended without its scores\n", runs.world, runs.level);
            runs.casual.assign(allSeeds.size(), -1);
            runs.expert.assign(allSeeds.size(), -1);
            ++runs.failures;
        }
        failures += runs.failures;
        const sSplitRuns parts = split(runs, fitting);
        const sRow casual = summarize(parts.casual, runs.goal);
        const sRow expert = summarize(parts.expert, runs.expertGoal);
        lost += casual.count < i32(fitting);
        tight += i64(runs.goal) * 10 > i64(casual.low) * 9;
        expertMissed += expert.count * 2 < i32(fitting);
        shippedGoal.push_back(runs.goal);
        shippedExpertGoal.push_back(runs.expertGoal);
    }
    if (!writeTable(argv[1], levels, fitting, false) || !writeTable(argv[2], levels, fitting, true)) {
        std::fprintf(stderr, "level_balance: cannot write the tables\n");
        return 1;
    }
    if (!scoresPath.empty()) {
        FILE* scores = std::fopen(scoresPath.c_str(), "w");
        if (!scores) {
            std::fprintf(stderr, "level_balance: cannot write %s\n", scoresPath.c_str());
            return 1;
        }
        std::fprintf(scores, "world\tlevel\tplayer\tseed\tlist\tscore\n");
        for (const sLevelRuns& runs : levels)
            for (int who = 0; who < 2; ++who)
                for (std::size_t s = 0; s < allSeeds.size(); ++s)
                    std::fprintf(scores, "%d\t%d\t%s\t%u\t%s\t%d\n", runs.world, runs.level, who ? "expert" : "casual",
                                 allSeeds[s], s < fitting ? "fit" : "check", (who ? runs.expert : runs.casual)[s]);
        std::fclose(scores);
    }

    if (!goalsPath.empty()) {
        // The smallest margin whose goals the casual player passes on the check seeds.
        std::vector<i32> goal, expertGoal;
        i32 margin = kLeastMargin;
        for (; margin <= kMostMargin; ++margin) {
            fitGoals(levels, fitting, margin, goal, expertGoal);
            if (check(levels, fitting, goal, expertGoal).casualHolds()) break;
        }
        if (margin > kMostMargin) {
            margin = kMostMargin;
            fitGoals(levels, fitting, margin, goal, expertGoal);
        }
        FILE* goals = std::fopen(goalsPath.c_str(), "w");
        if (!goals) {
            std::fprintf(stderr, "level_balance: cannot write %s\n", goalsPath.c_str());
            return 1;
        }
        for (std::size_t k = 0; k < levels.size(); ++k)
            std::fprintf(goals, "%d\t%d\t%d\t%d\n", levels[k].world, levels[k].level, goal[k], expertGoal[k]);
        std::fclose(goals);
        const sCheck proposed = check(levels, fitting, goal, expertGoal);
        std::printf("level_balance: proposed goals %d %% below the casual lowest score on the fitting seeds; on the "
                    "check seeds the casual player passes %d of %d runs, loses %d levels in more than one seed, "
                    "and the expert reaches %d expert goals in fewer than a quarter of them\n",
                    margin, proposed.passes, proposed.runs, proposed.lostTwice, proposed.expertRare);
    }

    const sCheck shipped = check(levels, fitting, shippedGoal, shippedExpertGoal);
    const f64 seconds = std::chrono::duration<f64>(std::chrono::steady_clock::now() - started).count();
    std::printf("level_balance: %zu levels, %zu fitting and %zu check seeds, %d jobs, %.0f s; with the goals played, "
                "on the fitting seeds: the casual player lost %d levels in some seed, %d goals above 90 %% of its "
                "lowest score, the expert missed %d expert goals in more than half of the seeds; on the check "
                "seeds: the casual player passed %d of %d runs and lost %d levels in more than one seed, the "
                "expert reached %d expert goals in fewer than a quarter of the seeds; %d runs failed\n",
                levels.size(), fitting, checkSeeds.size(), jobs, seconds, lost, tight, expertMissed, shipped.passes,
                shipped.runs, shipped.lostTwice, shipped.expertRare, failures);
    return failures ? 1 : 0;
}
