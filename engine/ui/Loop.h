#pragma once
// What owners poll every frame of a panel, a loop or an animated picture: whether it is idle
// (no opening or closing animation runs), whether it has finished, and with which result.
#include "core/Types.h"

class iLoop {
public:
    virtual ~iLoop() {}
    virtual bool isIdle() const = 0;
    virtual bool isFinished() const { return m_finished; }
    virtual i32 getResult() const { return m_result; }
    virtual void setResult(i32 result) { m_result = result; }
    virtual void setFinished(bool finished) { m_finished = finished; }

private:
    i32 m_result = 0;
    bool m_finished = false;
};
