#pragma once
// What the phone and the podium ask of the waiting line: the line stands among the figures, above
// the floor's objects, and implements it.
#include "core/Types.h"

class iWaitingLine {
public:
    virtual ~iWaitingLine() {}
    // Books a VIP group of that many members for the table; with a snack, one of its two snack
    // flags is set.
    virtual void addReservation(i32 memberCount, i32 tableNumber, bool withSnack) = 0;
    // The phone was answered: the first pending reservation is confirmed.
    virtual void confirmReservation() = 0;
    // The phone's call was missed: the first pending reservation is dropped.
    virtual void dropReservation() = 0;
    // Every waiting group but the VIPs: mood + delta (0..9).
    virtual void changeMood(i32 delta, bool quiet) = 0;
};
