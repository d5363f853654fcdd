#pragma once

// Which rows the printed pages of a record grid hold, read from what is drawn on them: the row
// numbers (whole numbers left of the "DateTime" title) of each page, top to bottom, and whether
// they stay between the titles and the footer ("Page:...").

#include "tests/common/DrawnText.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace PrintedRows {

struct Rows {
    std::vector<int> Nos;
    double TitlesBottom = 0;  // the lowest title's box
    double HighestRowTop = 0; // the highest row's cell (its text where no cell is drawn)
    double LowestRowBottom = 0;
    double FooterTop = 0;
};

inline Rows Of(const DrawnText::Page& page) {
    Rows rows;
    const DrawnText::Box* dateTitle = nullptr;
    for (const DrawnText::Box& box : page)
        if (box.Text.trimmed() == QLatin1String("DateTime") &&
            (!dateTitle || box.Rect.top() < dateTitle->Rect.top()))
            dateTitle = &box;
    if (!dateTitle)
        return rows;
    rows.TitlesBottom = dateTitle->Rect.bottom();
    rows.FooterTop = 1e9;
    for (const DrawnText::Box& box : page)
        if (box.Text.startsWith(QLatin1String("Page:")))
            rows.FooterTop = std::min(rows.FooterTop, box.Rect.top());
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    std::vector<std::pair<double, int>> found;
    rows.HighestRowTop = 1e9;
    for (const DrawnText::Box& box : page) {
        if (box.Rect.left() >= dateTitle->Rect.left() || !number.match(box.Text.trimmed()).hasMatch() ||
            box.Rect.top() < rows.TitlesBottom)
            continue;
        found.push_back({box.Rect.top(), box.Text.trimmed().toInt()});
        // The cell the number stands in, where cells are drawn: the smallest box around it.
        QRectF cell = box.Rect;
        double area = 1e18;
        for (const DrawnText::Box& other : page)
            if (other.Text.isEmpty() && other.Rect.contains(box.Rect.center()) &&
                other.Rect.width() * other.Rect.height() < area) {
                cell = other.Rect;
                area = other.Rect.width() * other.Rect.height();
            }
        rows.HighestRowTop = std::min(rows.HighestRowTop, cell.top());
        rows.LowestRowBottom = std::max(rows.LowestRowBottom, cell.bottom());
    }
    std::sort(found.begin(), found.end());
    for (const auto& f : found)
        rows.Nos.push_back(f.second);
    return rows;
}

// Page 1 holds rows 1 to N, every later page the N rows after those of the page before (the last
// page the rest): none skipped, none repeated, all `total` rows printed, each below the titles and
// above the footer.
inline void ExpectRowsInOrder(const std::vector<DrawnText::Page>& pages, int total) {
    ASSERT_GE(pages.size(), 2u);
    int next = 1;
    size_t perPage = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const Rows rows = Of(pages[p]);
        ASSERT_FALSE(rows.Nos.empty()) << "page " << p + 1;
        if (p == 0) {
            perPage = rows.Nos.size();
        } else if (p + 1 < pages.size()) {
            EXPECT_EQ(rows.Nos.size(), perPage) << "page " << p + 1;
        }
        for (size_t i = 0; i < rows.Nos.size(); ++i)
            EXPECT_EQ(rows.Nos[i], next + int(i)) << "page " << p + 1 << ", line " << i + 1;
        next += int(rows.Nos.size());
        EXPECT_GE(rows.HighestRowTop, rows.TitlesBottom - 0.5) << "page " << p + 1;
        EXPECT_LE(rows.LowestRowBottom, rows.FooterTop) << "page " << p + 1 << ": a row runs into the footer";
    }
    EXPECT_EQ(next - 1, total) << "rows printed";
}

} // namespace PrintedRows
