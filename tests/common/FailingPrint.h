#pragma once

// A print target whose pages fail as a printer's or a PDF writer's may: newPage() refused from a
// given page on, or the painter's end() failing. What is painted goes nowhere; the target counts
// the pages begun and whether it was finished.

#include "ui/printing/PrintTarget.h"

#include <QPaintEngine>
#include <QPdfWriter>
#include <QString>

namespace FailingPrint {

// The pages: a paged device whose paint engine draws nothing.
class Pages : public QPdfWriter {
public:
    // failingPage: the first page newPage() refuses to begin (0: none); endFails: the painter's
    // end() fails.
    Pages(int failingPage, bool endFails) : QPdfWriter(QString()), FFailingPage(failingPage) {
        FEngine.EndOk = !endFails;
    }
    bool newPage() override {
        if (FFailingPage > 0 && FBegun + 1 >= FFailingPage)
            return false;
        ++FBegun;
        return true;
    }
    // The pages begun: the first and each newPage() that succeeded.
    int Begun() const { return FBegun; }

protected:
    QPaintEngine* paintEngine() const override { return &FEngine; }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return EndOk; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF&, const QTextItem&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        Type type() const override { return QPaintEngine::User; }
        bool EndOk = true;
    };
    int FFailingPage;
    int FBegun = 1;
    mutable Engine FEngine;
};

class Target : public PrintTarget {
public:
    Target(int failingPage, bool endFails) : FPages(failingPage, endFails) {}
    bool Begin() override { return true; }
    QPagedPaintDevice& Device() override { return FPages; }
    bool Ok() const override { return true; }
    bool Finish() override {
        FFinished = true;
        return true;
    }
    void Abort() override {}
    QString ErrorString() const override { return QStringLiteral("The pages failed"); }

    const Pages& Printed() const { return FPages; }
    bool Finished() const { return FFinished; }

private:
    Pages FPages;
    bool FFinished = false;
};

} // namespace FailingPrint
