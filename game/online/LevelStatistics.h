#pragma once
// The statistics record of one played level, queued as a metrics record when the settings'
// "Statistics" "use" is on.
#include <list>

#include "online/MetricsRecords.h"
#include "progress/EnumNames.h"

class cUserData;

namespace online {

// "Mmm dd yyyy hh:mm:ss": when this program was built.
LMH::String buildStamp();
// Whole seconds after midnight as hh:mm:ss.
LMH::String playTimeText(f32 seconds);
// The integer part of numerator / divisor × 100 and "%"; below 0 gives "0%", and so does a
// divisor of 0 or below.
LMH::String progressText(i64 numerator, i64 divisor);
// part × 100 / total in whole numbers and "%"; "0%" with no total.
LMH::String shareText(i32 part, i32 total);

// The record for the user data's mode; empty in any other mode.
tMetricsRecord buildLevelStatistics(const cUserData& user, const std::list<eTrophy>& earned,
                                    const LMH::String& result, const LMH::String& stamp);

// Queues the current player's record when statistics are on.
void recordLevelStatistics(const LMH::String& result);

}  // namespace online
