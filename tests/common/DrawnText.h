#pragma once

// What is drawn on a page, as text boxes: the texts painted on a device of this kind with where
// they stand (from a paint engine of its own), or the words of the pages of a PDF file (from
// pdftotext, poppler-utils), in the page's own units, y growing downwards.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTextItem>
#include <QTransform>

#include <optional>
#include <vector>

namespace DrawnText {

struct Box {
    QString Text;
    QRectF Rect;
};
using Page = std::vector<Box>;

// A page that keeps what is painted on it: each text with its box (the line's ascent above the
// base line to its descent below), each rectangle with an empty text.
class Recorder : public QPaintDevice {
public:
    Recorder(QSize size, int dpi) : FSize(size), FDpi(dpi) {}
    QPaintEngine* paintEngine() const override { return &FEngine; }
    const Page& Drawn() const { return FEngine.Drawn; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return FSize.width();
        case PdmHeight:
            return FSize.height();
        case PdmWidthMM:
            return qRound(FSize.width() * 25.4 / FDpi);
        case PdmHeightMM:
            return qRound(FSize.height() * 25.4 / FDpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return FDpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & QPaintEngine::DirtyTransform)
                FTransform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            Drawn.push_back({item.text(), FTransform.mapRect(box)});
        }
        void drawRects(const QRectF* rects, int count) override {
            for (int i = 0; i < count; ++i)
                Drawn.push_back({QString(), FTransform.mapRect(rects[i])});
        }
        void drawRects(const QRect* rects, int count) override {
            for (int i = 0; i < count; ++i)
                Drawn.push_back({QString(), FTransform.mapRect(QRectF(rects[i]))});
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        Type type() const override { return QPaintEngine::User; }
        Page Drawn;

    private:
        QTransform FTransform;
    };
    QSize FSize;
    int FDpi;
    mutable Engine FEngine;
};

// The words of every page of a PDF file; nothing when pdftotext is not installed or fails.
inline std::optional<std::vector<Page>> PdfWords(const QString& fileName) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess run;
    run.start(tool, {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    if (!run.waitForFinished(120000) || run.exitCode() != 0)
        return std::nullopt;
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Page> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty())
            continue;
        const QPointF top(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottom(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        pages.back().push_back({text, QRectF(top, bottom)});
    }
    return pages;
}

} // namespace DrawnText
