#pragma once

// Builds live-reading frames the way the meter sends them and drives a TMainCore with them:
// frame in through the receive handler, one tick of the frame timer, then the core's state.

#include "meter/TMainCore.h"
#include "meter/frames/MeterFrame.h"
#include "meter/records/RecordTable.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"
#include "tests/common/ZoneAndLocale.h"

#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

namespace live {

inline void AppendFloat(QByteArray& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < 4; ++k)
        out.append(static_cast<char>((bits >> (8 * k)) & 0xFF));
}

inline void AppendWord(QByteArray& out, uint16_t value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

struct AuxField {
    float Value = 0;
    uint8_t Display = 0x30;
    uint8_t Unit = 0;
};

// The payload of an ordinary live reading (bytes 5 on). The optional fields are written when
// present and, unless RawFlags is set, also announce themselves in the status bytes.
struct Reading {
    uint8_t Status1 = 0;
    uint8_t Status2 = 0;
    uint8_t Measure = 2; // V DC
    uint8_t Range = 1;
    float Main = 1.234f;
    uint8_t Display = 0x30; // 3 decimals, a number
    uint8_t Unit = 0;       // VDC
    std::optional<AuxField> Aux;
    std::optional<float> Bar;
    std::optional<uint16_t> AutoSave; // minutes
    bool RawFlags = false;

    uint8_t Flags1() const {
        if (RawFlags)
            return Status1;
        return static_cast<uint8_t>(Status1 | (Aux ? 0x01 : 0) | (AutoSave ? 0x02 : 0) | (Bar ? 0x08 : 0));
    }

    QByteArray Payload() const {
        QByteArray p;
        p.append(static_cast<char>(Flags1()));
        p.append(static_cast<char>(Status2));
        p.append(static_cast<char>(Measure));
        p.append(static_cast<char>(Range));
        AppendFloat(p, Main);
        p.append(static_cast<char>(Display));
        p.append(static_cast<char>(Unit));
        if (Aux) {
            AppendFloat(p, Aux->Value);
            p.append(static_cast<char>(Aux->Display));
            p.append(static_cast<char>(Aux->Unit));
        }
        if (Bar)
            AppendFloat(p, *Bar);
        if (AutoSave)
            AppendWord(p, *AutoSave);
        return p;
    }

    Reading& Value(float v, uint8_t display = 0x30) {
        Main = v;
        Display = display;
        return *this;
    }
    Reading& Code(uint8_t measure, uint8_t range = 1) {
        Measure = measure;
        Range = range;
        return *this;
    }
};

// The payload of a pulse-output reading (measure code 29).
struct PulseReading {
    uint8_t Status1 = 0;
    uint8_t Status2 = 0;
    uint8_t Range = 1;
    float Freq = 1000.0f;
    float Duty = 25.0f;
    float Width = 0.25f; // ms
    uint8_t WidthDecimals = 3;

    QByteArray Payload() const {
        QByteArray p;
        p.append(static_cast<char>(Status1));
        p.append(static_cast<char>(Status2));
        p.append(static_cast<char>(29));
        p.append(static_cast<char>(Range));
        AppendFloat(p, Freq);
        AppendFloat(p, Duty);
        AppendFloat(p, Width);
        p.append(static_cast<char>(WidthDecimals));
        return p;
    }
};

inline QByteArray LiveFrame(const QByteArray& payload) { return MeterFrame::Build(MeterFrame::fcLive, payload); }

// A core for one model with a fixed clock (one second per row, from 27 January 2015 14:05:09), a
// settings object in a temporary program folder and a fixed locale.
class LiveCore {
public:
    explicit LiveCore(MeterModel model)
        : dm(ProfileFor(model).Features.HasPulseOutput), core(ProfileFor(model), &dm) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        core.PubShareInfo = std::make_unique<TPubShareInfo>(QStringLiteral("help.pdf"), dir.path());
        core.PubShareInfo->OnWriteError = [](const QString&) {};
        core.Recorder().Now = [this] { return DateAndTime{Start.Date, Start.Time.addSecs(ticks++)}; };
    }
    ~LiveCore() { QLocale::setDefault(QLocale::c()); }

    void SkipRepeat(bool on) { core.PubShareInfo->FiSskipRepeat = on; }

    // One frame through the receive handler and one timer tick. Returns whether the frame left
    // the receive buffer (decoded or dropped by the failure guard).
    void FeedBytes(const QByteArray& bytes) {
        core.Receiver().CP21101ReceiveData(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                           static_cast<uint32_t>(bytes.size()));
        core.Receiver().tmr1Timer();
    }
    void Feed(const Reading& r) { FeedBytes(LiveFrame(r.Payload())); }
    void Feed(const PulseReading& r) { FeedBytes(LiveFrame(r.Payload())); }
    void FeedPayload(const QByteArray& payload) { FeedBytes(LiveFrame(payload)); }

    RecordTable& Main() { return *core.DMFrm().cds560; }
    RecordTable* Pulse() { return core.DMFrm().cds_2; }
    int Rows() { return Main().RecordCount(); }
    QString Cell(int row, const char* column) {
        return Main().Values().DisplayText(row, Main().FieldIndex(QString::fromLatin1(column)));
    }
    QStringList MainValues() {
        QStringList out;
        for (int i = 0; i < Rows(); ++i)
            out << Cell(i, "mainValue");
        return out;
    }
    int Points() { return core.cht2().Series().Count(); }
    const LcdControlState& Lcd(LcdControl c) { return core.LcdPanel()[c]; }

    const DateAndTime Start{QDate(2015, 1, 27), QTime(14, 5, 9)};
    int ticks = 0;
    QTemporaryDir dir; // before the core: the settings are written into it when the core ends
    TDMFrm dm;
    TMainCore core;
};

inline const char* ModelName(MeterModel m) { return m == MeterModel::A ? "A" : m == MeterModel::B ? "B" : "C"; }

} // namespace live
