#pragma once

#include <QWidget>

// The page-number box of a paged chart: the centred page text in a 169 by 17 pixel box between a
// previous and a next button. Enabled buttons are drawn with a black-to-silver gradient, disabled
// ones silver.
class PageNumberTool : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTextWidth = 169;
    static constexpr int kHeight = 17;
    static constexpr int kButtonWidth = 17;

    explicit PageNumberTool(QWidget* parent = nullptr);

    void SetPage(const QString& text, bool canGoPrevious, bool canGoNext);
    const QString& Text() const { return FText; }
    bool CanGoPrevious() const { return FCanPrevious; }
    bool CanGoNext() const { return FCanNext; }

    QRect PreviousButtonRect() const { return {0, 0, kButtonWidth, kHeight}; }
    QRect NextButtonRect() const { return {kButtonWidth + kTextWidth, 0, kButtonWidth, kHeight}; }

signals:
    void PreviousClicked();
    void NextClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString FText;
    bool FCanPrevious = false;
    bool FCanNext = false;
};
