#include "models/ModelProfile.h"

namespace {

ModelProfile MakeProfile(MeterModel model, ModelTexts texts, ModelFeatures features, ReceiveLimit receive,
                         bool recalledKeepsGroup) {
    // QV560C starts with its data module and sets its texts as it goes; QV560A and QV560B start
    // with the main window, keep their own texts and have no pulse-output pages.
    const bool c = model == MeterModel::C;
    const WindowVariant window{c, !c, c, c};
    return ModelProfile{model,
                        std::move(texts),
                        features,
                        receive,
                        window,
                        c,
                        RangeTableFor(model),
                        FunctionGroupMapFor(model),
                        UnitLabelTableFor(model),
                        UnitTextTableFor(model),
                        LcdPanelLayoutFor(model),
                        FunctionButtonsFor(model),
                        CommandFrameSetFor(model),
                        recalledKeepsGroup,
                        model == MeterModel::C ? LiveDecodeVariant{true, true, true, true, false}
                                               : LiveDecodeVariant{false, false, false, false, true}};
}

} // namespace

// Built on first use, so that no profile depends on the order in which globals are initialised.
const ModelProfile& ProfileFor(MeterModel model) {
    switch (model) {
    case MeterModel::A: {
        static const ModelProfile a = MakeProfile(MeterModel::A,
                                                  {"QV560A", "QV560A ", "QV560A", "1.00", "QV560A.pdf",
                                                   "Korva 560A The Curent Function Data Record"},
                                                  {}, {100, false}, false);
        return a;
    }
    case MeterModel::B: {
        static const ModelProfile b =
            MakeProfile(MeterModel::B,
                        {"QV560B", "QV560B ", "QV560B", "1.00", "QV560B.pdf",
                         "Korva 560B The Curent Function Data Record"},
                        {false, false, false, false, false, true}, {100, false}, false);
        return b;
    }
    case MeterModel::C:
        break;
    }
    // The QV560C program's application title really is "QV560B": its message boxes carry it.
    static const ModelProfile c = MakeProfile(
        MeterModel::C,
        {"QV560B", "QV560C", "QV560C", "1.00", "UserManual.pdf", "The Curent Function Data Record"},
        {true, true, true, true, true, true}, {200, true}, true);
    return c;
}
