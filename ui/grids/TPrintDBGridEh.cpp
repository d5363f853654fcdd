/*
 * Builds a page description from the bound grid's columns and its table's rows, together with the
 * page texts and margins, and opens a preview on it. Pages fills in the page settings first. With
 * no grid or no data set it still returns those settings, just without any columns or rows.
 */
#include "ui/grids/TPrintDBGridEh.h"

#include "meter/records/RecordTable.h"
#include "ui/grids/GridPrintPreview.h"
#include "ui/grids/TDBGridEh.h"

TPrintDBGridEh::TPrintDBGridEh(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("PrintDBGridEh1"));
}

GridPrintPages TPrintDBGridEh::Pages(const DateAndTime& when) const {
    GridPrintPages p;
    p.HeaderCenter = PageHeaderCenter;
    p.FooterLeft = PageFooterLeft;
    p.FooterCenter = PageFooterCenter;
    p.TopMarginMM = TopMarginMM;
    p.BottomMarginMM = BottomMarginMM;
    p.When = when;
    if (!DBGridEh || !DBGridEh->DataSet())
        return p;
    RecordTable& t = *DBGridEh->DataSet();
    for (int i = 0; i < static_cast<int>(DBGridEh->Columns().size()); ++i) {
        const GridColumn& c = DBGridEh->Columns()[static_cast<size_t>(i)];
        p.Titles << c.Title;
        p.Widths.push_back(DBGridEh->columnWidth(i));
        p.Aligns.push_back(c.Align);
        // Each printed column is mapped to its field in the table, so the printed columns follow
        // the grid's order and titles.
        p.Columns.push_back(t.FieldIndex(c.FieldName));
    }
    p.Rows = t.Rows();
    return p;
}

GridPrintPreview* TPrintDBGridEh::Preview(QWidget* parent) {
    auto* preview = new GridPrintPreview(Pages(DateAndTime::Now()), parent);
    preview->show();
    return preview;
}
