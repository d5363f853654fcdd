#pragma once

// The fixtures the live-decoding tests share: a core of each model, of QV560C, and of QV560A and
// QV560B.

#include "tests/meter/live/LiveCoreFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace live {

inline const MeterModel kModels[] = {MeterModel::A, MeterModel::B, MeterModel::C};

inline std::string ModelParamName(const ::testing::TestParamInfo<MeterModel>& info) { return ModelName(info.param); }

// Decoding common to every model.
class LiveDecodeEveryModel : public ::testing::TestWithParam<MeterModel> {
protected:
    LiveCore m{GetParam()};
};

// QV560C.
class LiveDecodeC : public ::testing::Test {
protected:
    LiveCore m{MeterModel::C};
};

// QV560A and QV560B.
class LiveDecodeAB : public ::testing::TestWithParam<MeterModel> {
protected:
    LiveCore m{GetParam()};
};

} // namespace live
