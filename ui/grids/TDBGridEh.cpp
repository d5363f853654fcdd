#include "ui/grids/TDBGridEh.h"

#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordTable.h"
#include "ui/grids/TGridTitleHeader.h"
#include "ui/window/WindowFont.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Draws each cell with its column's alignment.
class AlignDelegate : public QStyledItemDelegate {
public:
    AlignDelegate(const std::vector<GridColumn>* columns, QObject* parent)
        : QStyledItemDelegate(parent), FColumns(columns) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() >= 0 && static_cast<size_t>(index.column()) < FColumns->size())
            option->displayAlignment = (*FColumns)[static_cast<size_t>(index.column())].Align;
    }

private:
    const std::vector<GridColumn>* FColumns;
};

void SetUpView(QTableView* v) {
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setShowGrid(true);
    v->setWordWrap(false);
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 4);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

} // namespace

TDBGridEh::TDBGridEh(const QString& name, QWidget* parent)
    : QTableView(parent), FHeader(new TGridTitleHeader(this)), FFrozen(new QTableView(this)),
      FFrozenHeader(new TGridTitleHeader(FFrozen)) {
    setObjectName(name);
    const QFont f = WindowFont::WithPointSize(8);
    setFont(f);
    setHorizontalHeader(FHeader);
    SetUpView(this);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // The frozen columns: a second view over the same model lying on top of the first columns.
    FFrozen->setObjectName(name + QStringLiteral("Frozen"));
    FFrozen->setFont(f);
    FFrozen->setHorizontalHeader(FFrozenHeader);
    SetUpView(FFrozen);
    FFrozen->setFocusPolicy(Qt::NoFocus);
    FFrozen->verticalHeader()->hide();
    FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setFrameShape(QFrame::NoFrame);
    FFrozen->setStyleSheet(QStringLiteral("QTableView { border-right: 1px solid palette(mid); }"));
    viewport()->stackUnder(FFrozen);

    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, FFrozen->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(FFrozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(FHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical < FrozenCols) {
            FFrozen->setColumnWidth(logical, size);
            UpdateFrozenGeometry();
        }
    });
    connect(FFrozenHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical < FrozenCols)
            setColumnWidth(logical, size);
    });
}

std::vector<GridColumn> TDBGridEh::MainColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{"No", "No", 45},
            {"DateTime", "DateTime"},
            {"RangMin", "Range|Min", 45},
            {"RangMax", "Range|max", 45},
            {"mainValue", "Main|Value", 60, right},
            {"mainUnit", "Main|Unit", 60, right},
            {"auxValue", "Aux|Value", 60, right},
            {"auxUnit", "Aux|Unit", 60, right},
            {"remark", "remark", 60, right}};
}

std::vector<GridColumn> TDBGridEh::PulseColumns() {
    return {{"No", "No"},          {"DateTime", "DateTime"}, {"Freq", "Freq", 100},
            {"Duty", "Duty", 100}, {"Width", "Width", 100},  {"Remark", "Remark", 100}};
}

void TDBGridEh::SetDataSet(RecordTable* table, std::vector<GridColumn> columns) {
    FTable = table;
    FColumns = std::move(columns);
    setModel(table);
    FFrozen->setModel(table);
    FFrozen->setSelectionModel(selectionModel());
    auto* delegate = new AlignDelegate(&FColumns, this);
    setItemDelegate(delegate);
    FFrozen->setItemDelegate(delegate);
    QStringList titles;
    for (const GridColumn& c : FColumns)
        titles << c.Title;
    FHeader->SetTitles(titles);
    FFrozenHeader->SetTitles(titles);
    for (int i = 0; i < static_cast<int>(FColumns.size()); ++i) {
        const int w = FColumns[static_cast<size_t>(i)].Width;
        if (w > 0)
            setColumnWidth(i, w);
        else if (IsDateTimeColumn(i))
            setColumnWidth(i, DateTimeWidth());
        FFrozen->setColumnWidth(i, columnWidth(i));
        FFrozen->setColumnHidden(i, i >= FrozenCols);
    }
    if (!table)
        return;
    connect(table, &RecordTable::CurrentRowChanged, this, &TDBGridEh::ShowCurrentRow);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!FSyncing && current.isValid() && FTable)
                    FTable->MoveTo(current.row());
            });
    UpdateFrozenGeometry();
}

bool TDBGridEh::IsDateTimeColumn(int column) const {
    if (!FTable)
        return false;
    const int field = FTable->FieldIndex(FColumns[static_cast<size_t>(column)].FieldName);
    return field >= 0 && FTable->Fields()[static_cast<size_t>(field)].Type == FieldType::DateTime;
}

int TDBGridEh::DateTimeWidth() const {
    // The widest text a date and time can take in the user's formats: any day of two digits, every
    // month (names differ in width), a morning and an evening hour.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        for (int hour : {11, 23}) {
            option.text = LocaleFormats::DateTimeText(QDate(2028, month, 28), QTime(hour, 58, 58));
            widest = std::max(
                widest, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width());
        }
    return widest + 2 * (showGrid() ? 1 : 0) + 4;
}

void TDBGridEh::ShowCurrentRow(int row) {
    if (row < 0 || row >= model()->rowCount())
        return;
    FSyncing = true;
    setCurrentIndex(model()->index(row, std::max(0, currentIndex().column())));
    selectRow(row);
    FSyncing = false;
}

int TDBGridEh::FrozenWidth() const {
    int w = 0;
    for (int i = 0; i < FrozenCols && i < static_cast<int>(FColumns.size()); ++i)
        w += columnWidth(i);
    return w;
}

void TDBGridEh::UpdateFrozenGeometry() {
    FFrozenHeader->setFixedHeight(FHeader->height());
    FFrozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), FrozenWidth(),
                         viewport()->height() + FHeader->height());
}

void TDBGridEh::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    UpdateFrozenGeometry();
}

void TDBGridEh::updateGeometries() {
    QTableView::updateGeometries();
    UpdateFrozenGeometry();
}

QModelIndex TDBGridEh::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // Keep the cursor out from under the frozen columns when moving left.
    if (cursorAction == MoveLeft && current.column() >= FrozenCols &&
        visualRect(current).topLeft().x() < FrozenWidth()) {
        const int newValue = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - FrozenWidth();
        horizontalScrollBar()->setValue(newValue);
    }
    return current;
}

void TDBGridEh::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.column() >= FrozenCols) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A frozen column is always in sight: scroll to its row only.
    const int x = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(x);
}
