#pragma once

#include <QHeaderView>
#include <QStringList>

// The title row of a record grid. A title "Upper|Lower" is a two-level title: adjacent columns
// with the same upper part share one upper title over their own lower titles ("Range" over
// "Min" and "max"). Titles without a bar fill both levels.
class TGridTitleHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TGridTitleHeader(QWidget* parent = nullptr);

    void SetTitles(const QStringList& titles);
    const QStringList& Titles() const { return FTitles; }
    static QString UpperTitle(const QString& title);
    static QString LowerTitle(const QString& title);

protected:
    QSize sizeHint() const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void PaintCell(QPainter* painter, const QRect& rect, const QString& text, int logicalIndex) const;
    QStringList FTitles;
};
