// Plays every career level with the scripted player at a person's pace (a move at most every
// 0.4 s, 0.3 s after the player sees it), several seeds each, through the game loop on the
// recording device at a fixed step, and writes one line per level:
//   world  level  goal  expert_goal  min  max  passed  expert
// min and max are the scores over the seeds that finished (a run that never ends is reported and
// counts as not passed), passed and expert the seeds that reached the goal and the expert goal. With --goals FILE it also writes the goals it proposes: at most 80 % of the
// lowest score, rising from level to level within a world, the expert goal at 90 % of the highest score.
//   level_balance OUT.tsv [--goals FILE] [--seeds N] [--world W]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GameLoopStage.h"
#include "HumanPace.h"
#include "core/Exception.h"

namespace {

using namespace humanpace;

const long kMostFrames = 100000;

struct sPlay {
    i32 score = -1;  // -1: the level never finished
    i32 goal = 0;
    i32 expertGoal = 0;
};

sPlay play(i32 world, i32 level, u32 seed, std::string& error) {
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
    stage.player->setPace(kMoveGap, kReaction);
    f64 now = 0.0;
    long frame = 0;
    try {
    for (; frame < kMostFrames && !stage.loop->isFinished(); ++frame) {
        stage.player->step(*stage.loop->getLocation(), stage.shell.windows->getTopWindow(), now);
        stage.frame(kFrameMs);
        now += f64(kFrameMs) * f64(kGameScale) / 1000.0;
        // The loop clears the level's record as it leaves: keep the score the goals are held
        // against, without the expert reward the result adds.
        if (stage.loop->getState() == eGameLoopState::PLAYING || stage.loop->getState() == eGameLoopState::RESULT) {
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

i32 roundDown(f64 value) { return i32(value / 10.0) * 10; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: level_balance OUT.tsv [--goals FILE] [--seeds N] [--world W]\n");
        return 2;
    }
    std::string goalsPath;
    u32 seeds = 3;
    i32 onlyWorld = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--goals")) goalsPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--seeds")) seeds = u32(std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--world")) onlyWorld = std::atoi(argv[i + 1]);
    }
    FILE* out = std::fopen(argv[1], "w");
    FILE* goals = goalsPath.empty() ? nullptr : std::fopen(goalsPath.c_str(), "w");
    if (!out || (!goalsPath.empty() && !goals)) {
        std::fprintf(stderr, "level_balance: cannot write the output\n");
        return 1;
    }
    std::fprintf(out, "world\tlevel\tgoal\texpert_goal\tmin\tmax\tpassed\texpert\n");
    int failures = 0;
    for (i32 world = 1; world <= 3; ++world) {
        if (onlyWorld && world != onlyWorld) continue;
        std::vector<i32> lowest;
        std::vector<i32> highest;
        for (i32 level = 0; level < levelCount(world); ++level) {
            i32 low = 0x7fffffff, high = -1, passed = 0, expert = 0;
            sPlay last;
            for (u32 seed = 1; seed <= seeds; ++seed) {
                std::string error;
                last = play(world, level, seed, error);
                if (!error.empty()) {
                    std::fprintf(stderr, "world %d level %d seed %u: %s\n", world, level + 1, seed, error.c_str());
                    ++failures;
                }
                // A run that never finished has no score; it counts as not passed.
                if (last.score < 0) continue;
                low = std::min(low, last.score);
                high = std::max(high, last.score);
                passed += last.score >= last.goal;
                expert += last.score >= last.expertGoal;
            }
            if (high < 0) low = high = i32(last.goal);
            std::fprintf(out, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", world, level + 1, last.goal, last.expertGoal, low,
                         high, passed, expert);
            std::fflush(out);
            lowest.push_back(low);
            highest.push_back(high);
        }
        // The goals: each at most 80 % of its lowest score and below every later one's.
        std::vector<i32> goal(lowest.size());
        i32 ceiling = 0x7fffffff;
        for (std::size_t i = lowest.size(); i-- > 0;) {
            ceiling = std::min(ceiling - 10, roundDown(0.8 * lowest[i]));
            goal[i] = ceiling;
        }
        for (std::size_t i = 0; goals && i < goal.size(); ++i)
            std::fprintf(goals, "%d\t%d\t%d\t%d\n", world, i32(i + 1), goal[i],
                         std::max(goal[i] + 10, roundDown(0.9 * highest[i])));
    }
    std::fclose(out);
    if (goals) std::fclose(goals);
    return failures ? 1 : 0;
}
