/*
 * Model A differs from B only in a 1000 ms blocking wait and a true start state; C differs from B
 * everywhere else.
 */
#include "models/ReadBackVariant.h"

ReadBackVariant ReadBackVariantFor(MeterModel model) {
    switch (model) {
    case MeterModel::A:
        return {false, false, 1000, true, 100, false, false, true, 1, false};
    case MeterModel::B:
        return {false, false, 0, false, 100, false, false, true, 1, false};
    case MeterModel::C:
        break;
    }
    return {true, true, 0, false, 30, true, true, false, 0, true};
}
