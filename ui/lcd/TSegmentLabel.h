#pragma once

#include <QLabel>

class QRawFont;

// A label on the seven-segment face (a value, the auto-save time, a pulse-output figure). Its text
// stays what the program holds, with the user's decimal separator and digits; it is drawn as the
// face can show it: Latin digits, the separator as the face's decimal point, and no character
// that the face lacks, so that nothing comes from another face, whose taller line would move the
// text in its box and cut its segments off.
class TSegmentLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as drawn: in the label's font, with the default locale's decimal separator.
    QString DrawnText() const;

    // `text` as the face draws it: the decimal separator (one character or several) becomes the
    // face's decimal point, any decimal digit the Latin one of its value, a minus sign or dash the
    // face's '-', a blank its blank; invisible direction marks and characters the face has no
    // form of are left out.
    static QString FaceText(const QString& text, const QRawFont& face, const QString& separator);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
