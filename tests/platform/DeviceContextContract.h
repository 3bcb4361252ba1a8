#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/DeviceContext.h"

// One implementation of CDeviceContext under the shared tests: a name and how to make one at a
// resolution. Each test program instantiates DeviceContextContract with the implementations it has.
struct CDeviceContextMaker {
    std::string name;
    std::function<std::unique_ptr<CDeviceContext>(double pixelsPerInchX, double pixelsPerInchY)> make;
};

inline std::ostream& operator<<(std::ostream& out, const CDeviceContextMaker& maker) {
    return out << maker.name;
}

class DeviceContextContract : public ::testing::TestWithParam<CDeviceContextMaker> {};
