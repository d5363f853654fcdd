// QV560C through the simulated meter in a locale whose decimal separator takes several bytes
// (Pashto: U+066B), with the C library's numbers in that locale as Qt leaves them at start: live
// readings and stored records of every decimals count on the panel, in the gauge title and in the
// grid; then "Save", "Clear All Record" and "Import" give the same rows back.
#include "tests/common/ZoneAndLocale.h"
#include "tests/meter/live/LiveCoreFixture.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/lcd/TLcdPanel.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// 5.125 and 21.5 with 0 to 4 decimals; "." for the separator.
const char* const kMain[5] = {"5.125", "5.1", "5.13", "5.125", "5.1250"};
const char* const kAux[5] = {"21.5", "21.5", "21.50", "21.500", "21.5000"};

class MultiByteSeparatorEndToEnd : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(user.Ok()) << kPashtoC << " is missing (Debian: locales-all)";
        Start(MeterModel::C);
        ASSERT_TRUE(Connect());
    }

    static QString Localised(const char* text) {
        return QString::fromLatin1(text).replace(u'.', QStringLiteral("\u066B"));
    }
    QString Shown(const char* label) { return window->LcdPanel().findChild<QLabel*>(label)->text(); }

    ScopedUserLocale user{kPashtoC, Pashto()};
};

TEST_F(MultiByteSeparatorEndToEnd, ReadingsRecordsSaveAndImport) {
    // Live readings of every decimals count, one at a time, as the meter sends them.
    for (int decimals = 0; decimals <= 4; ++decimals) {
        live::Reading r;
        const uint8_t display = static_cast<uint8_t>(decimals << 4);
        r.Value(5.125f, display);
        r.Aux = live::AuxField{21.5f, display, 0};
        r.Bar = 1.25f;
        const QByteArray frame = live::LiveFrame(r.Payload());
        ASSERT_EQ(Sim.QueueBytes(nullptr, reinterpret_cast<const uint8_t*>(frame.constData()),
                                 uint32_t(frame.size())),
                  0);
        ASSERT_TRUE(WaitUntil([&] { return Rows() == decimals + 1; }, 3000)) << decimals << " decimals";
        WaitUntil([] { return false; }, 50); // the panel mirrors the state
        EXPECT_EQ(Shown("lblMainValue"), Localised(kMain[decimals])) << decimals << " decimals";
        EXPECT_EQ(Shown("lblAuxValue"), Localised(kAux[decimals])) << decimals << " decimals";
        EXPECT_EQ(window->Core().LcdPanel().Gauge.AxisTitle, Localised("1.25"));
        EXPECT_EQ(Cell(decimals, "mainValue"), Localised(kMain[decimals]));
        EXPECT_EQ(Cell(decimals, "auxValue"), Localised(kAux[decimals]));
    }
    WaitUntil([] { return false; }, 200);
    Shot(window, "pashto_live");

    // The same values stored in the meter, read back with Read-ALL.
    std::vector<SimHidUart_Record> records;
    for (int decimals = 0; decimals <= 4; ++decimals) {
        SimHidUart_Record rec{};
        rec.PackedDateTime = 0x7B33EC4F; // 27 January 2015, 07:51:30
        rec.Status1 = 0x01;              // an aux value follows
        rec.MeasureCode = 2;
        rec.RangeCode = 1;
        rec.MainValue = 5.125f;
        rec.MainDisplay = static_cast<uint8_t>(decimals << 4);
        rec.AuxValue = 21.5f;
        rec.AuxDisplay = static_cast<uint8_t>(decimals << 4);
        records.push_back(rec);
    }
    ASSERT_EQ(Sim.SetRecords(nullptr, records.data(), uint32_t(records.size())), 0);
    window->Ribbon().setCurrentIndex(4); // the tab change asks for the count
    ASSERT_TRUE(WaitUntil([&] { return window->ReadDeleteTab().barEditDataCount->text() == "5"; }, 3000));
    window->ReadDeleteTab().btnReadAllData->click();
    ASSERT_EQ(Rows(), 10) << messages.join('|').toStdString();
    for (int decimals = 0; decimals <= 4; ++decimals) {
        EXPECT_EQ(Cell(5 + decimals, "mainValue"), Localised(kMain[decimals]));
        EXPECT_EQ(Cell(5 + decimals, "auxValue"), Localised(kAux[decimals]));
        EXPECT_EQ(Cell(5 + decimals, "remark"), "Recall");
    }
    EXPECT_EQ(Shown("lblMainValue"), Localised(kMain[4]));

    // Save, clear, import.
    QStringList texts;
    for (int row = 0; row < 10; ++row)
        texts << Cell(row, "mainValue") + u'|' + Cell(row, "auxValue");
    answer = dir.filePath("pashto.txt");
    messages.clear();
    Button("sbBtnSave")->click();
    EXPECT_EQ(messages, QStringList{"Table has been saved successfully!"});
    QFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("\xEF\xBF\xBD")) << "no replacement character";
    EXPECT_TRUE(bytes.contains("\t5\xD9\xAB" "1250\t")) << "U+066B as UTF-8, every digit";
    Button("spBtnClearGrid")->click();
    ASSERT_EQ(Rows(), 0);
    Button("spBtnImport")->click();
    ASSERT_EQ(Rows(), 10) << messages.join('|').toStdString();
    QStringList back;
    for (int row = 0; row < 10; ++row)
        back << Cell(row, "mainValue") + u'|' + Cell(row, "auxValue");
    EXPECT_EQ(back, texts);
    const ChartSeries& series = window->Core().cht2().Series();
    ASSERT_EQ(series.Count(), 10);
    EXPECT_DOUBLE_EQ(series.Point(9).Y, 5.125);
    EXPECT_DOUBLE_EQ(series.Point(1).Y, 5.1);
    WaitUntil([] { return false; }, 200); // the chart catches up at its own pace
    Shot(window, "pashto_imported");
}

} // namespace
