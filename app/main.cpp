/*
 * Builds the application object, turns the build's model letter into a compile-time model, and
 * runs the program with that model's profile.
 */
#include "models/ModelProfile.h"
#include "ui/window/Program.h"
#include "ui/window/TApplication.h"

#ifndef QV_METER_MODEL
#error "QV_METER_MODEL must be set to 'A', 'B' or 'C' by the build"
#endif

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    constexpr MeterModel kModel = MeterModelFromLetter(QV_METER_MODEL);
    Program program(ProfileFor(kModel));
    return program.Run();
}
