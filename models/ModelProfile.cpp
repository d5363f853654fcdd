#include "ModelProfile.h"

namespace {

const ModelProfile kProfileA{
    MeterModel::A,
    {"QV560A", "QV560A ", "QV560A", "1.00", "QV560A.pdf", "Korva 560A The Curent Function Data Record"},
    {},
    {100, false},
    true,
};

const ModelProfile kProfileB{
    MeterModel::B,
    {"QV560B", "QV560B ", "QV560B", "1.00", "QV560B.pdf", "Korva 560B The Curent Function Data Record"},
    {false, false, false, false, false, true},
    {100, false},
    true,
};

// The QV560C program's application title really is "QV560B": its message boxes carry it.
const ModelProfile kProfileC{
    MeterModel::C,
    {"QV560B", "QV560C", "QV560C", "1.00", "UserManual.pdf", "The Curent Function Data Record"},
    {true, true, true, true, true, true},
    {200, true},
    false,
};

} // namespace

const ModelProfile& ProfileFor(MeterModel model) {
    switch (model) {
    case MeterModel::A:
        return kProfileA;
    case MeterModel::B:
        return kProfileB;
    case MeterModel::C:
        break;
    }
    return kProfileC;
}
