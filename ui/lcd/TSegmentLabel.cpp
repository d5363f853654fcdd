#include "ui/lcd/TSegmentLabel.h"

#include <QLocale>
#include <QPainter>
#include <QRawFont>
#include <QStyle>

namespace {

// The characters that serve some locale as its decimal separator; a value text formatted before
// the locale changed may still carry one that is not the present locale's.
bool IsDecimalSeparator(char32_t c) {
    return c == u'.' || c == u',' || c == 0x066B;
}

bool IsMinus(char32_t c) {
    return c == 0x2212 || QChar::category(c) == QChar::Punctuation_Dash;
}

} // namespace

QString TSegmentLabel::FaceText(const QString& text, const QRawFont& face, const QString& separator) {
    // Without a usable face every character is taken as drawable.
    const auto has = [&face](char32_t c) { return !face.isValid() || face.supportsCharacter(c); };
    QString out;
    out.reserve(text.size());
    const auto put = [&](char32_t c) {
        if (has(c))
            out += QStringView(QChar::fromUcs4(c));
    };
    const QStringView all(text);
    for (qsizetype i = 0; i < all.size();) {
        if (!separator.isEmpty() && all.sliced(i).startsWith(separator)) {
            put(u'.');
            i += separator.size();
            continue;
        }
        char32_t c = all[i].unicode();
        qsizetype length = 1;
        if (all[i].isHighSurrogate() && i + 1 < all.size() && all[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(all[i], all[i + 1]);
            length = 2;
        }
        i += length;
        if (QChar::isDigit(c))
            put(U'0' + char32_t(QChar::digitValue(c)));
        else if (has(c))
            put(c);
        else if (IsDecimalSeparator(c))
            put(u'.');
        else if (IsMinus(c))
            put(u'-');
        else if (QChar::isSpace(c))
            put(u' ');
        // Anything else the face has no form of is left out: the direction marks around a sign or
        // a number, the '+' of an exponent.
    }
    return out;
}

QString TSegmentLabel::DrawnText() const {
    return FaceText(text(), QRawFont::fromFont(font()), QLocale().decimalPoint());
}

QSize TSegmentLabel::sizeHint() const {
    const QFontMetrics fm(font());
    const int m = 2 * margin();
    const QSize text =
        fm.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, DrawnText()).size() +
        QSize(m, m);
    const QMargins frame = contentsMargins();
    return (text + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()))
        .expandedTo(minimumSize());
}

QSize TSegmentLabel::minimumSizeHint() const {
    return sizeHint();
}

void TSegmentLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    // The drawn text runs left to right, whatever the direction of the text held.
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    style()->drawItemText(&painter, contentsRect().adjusted(m, m, -m, -m),
                          int(align | Qt::TextForceLeftToRight), palette(), isEnabled(), DrawnText(),
                          foregroundRole());
}
