#pragma once

#include <gtest/gtest.h>

#include "platform/RecordingDeviceContext.h"

// Whether two recording devices got the same calls with the same state, naming the first call that
// differs.
inline bool SameEvents(const CRecordingDeviceContext& a, const CRecordingDeviceContext& b) {
    if (a.Events().size() != b.Events().size()) {
        ADD_FAILURE() << a.Events().size() << " calls against " << b.Events().size();
        return false;
    }
    for (std::size_t i = 0; i < a.Events().size(); ++i) {
        const auto& x = a.Events()[i];
        const auto& y = b.Events()[i];
        if (x.call != y.call || x.point != y.point || x.pen != y.pen || x.rect != y.rect ||
            x.color != y.color || x.mode != y.mode || x.flag != y.flag || x.text != y.text) {
            ADD_FAILURE() << "call " << i << " differs: (" << x.point.x << ", " << x.point.y << ") against ("
                          << y.point.x << ", " << y.point.y << ")";
            return false;
        }
    }
    return true;
}
