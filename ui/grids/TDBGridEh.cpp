#include "ui/grids/TDBGridEh.h"

#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordRowWindow.h"
#include "meter/records/RecordTable.h"
#include "ui/grids/TGridTitleHeader.h"
#include "ui/style/WindowFont.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>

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

// The row indicator column. Its width is fixed, so its size hint is that width: the header's own
// hint measures the titles of up to two hundred rows, again whenever a row comes or goes.
class RowIndicatorHeader : public QHeaderView {
public:
    explicit RowIndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override { return {minimumWidth(), defaultSectionSize()}; }
};

void SetUpView(QTableView* v) {
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setShowGrid(true);
    v->setWordWrap(false);
    // Rows keep one height: the scroll bar counts rows, and the views' rows stand for other table
    // rows as the grid scrolls.
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 4);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

} // namespace

TDBGridEh::TDBGridEh(const QString& name, QWidget* parent)
    : QTableView(parent), FRowWindow(new RecordRowWindow(this)), FHeader(new TGridTitleHeader(this)),
      FFrozen(new QTableView(this)), FFrozenHeader(new TGridTitleHeader(FFrozen)) {
    setObjectName(name);
    const QFont f = WindowFont::WithPointSize(8);
    setFont(f);
    setHorizontalHeader(FHeader);
    setVerticalHeader(new RowIndicatorHeader(this));
    SetUpView(this);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // The frozen columns: a second view over the same rows lying on top of the first columns. It
    // never scrolls up or down itself: what would scroll it moves the grid's rows instead.
    FFrozen->setObjectName(name + QStringLiteral("Frozen"));
    FFrozen->setFont(f);
    FFrozen->setHorizontalHeader(FFrozenHeader);
    SetUpView(FFrozen);
    FFrozen->setFocusPolicy(Qt::NoFocus);
    FFrozen->setAutoScroll(false);
    FFrozen->verticalHeader()->hide();
    FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setFrameShape(QFrame::NoFrame);
    FFrozen->setStyleSheet(QStringLiteral("QTableView { border-right: 1px solid palette(mid); }"));
    FFrozen->viewport()->installEventFilter(this);
    viewport()->stackUnder(FFrozen);

    connect(FFrozen->verticalScrollBar(), &QAbstractSlider::valueChanged, this, &TDBGridEh::FrozenScrolled);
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
    connect(FRowWindow, &RecordRowWindow::SourceRowsChanged, this, &TDBGridEh::UpdateScrollRange);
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
    // No as narrow as in the main grid: the grid's 602 pixels then show every column's title and
    // text beside the vertical scroll bar, "Remark" too.
    return {{"No", "No", 45},      {"DateTime", "DateTime"}, {"Freq", "Freq", 100},
            {"Duty", "Duty", 100}, {"Width", "Width", 100},  {"Remark", "Remark", 100}};
}

void TDBGridEh::SetDataSet(RecordTable* table, std::vector<GridColumn> columns) {
    if (FTable)
        disconnect(FTable, nullptr, this, nullptr);
    FTable = table;
    FColumns = std::move(columns);
    FRowWindow->SetSource(table);
    setModel(FRowWindow);
    FFrozen->setModel(FRowWindow);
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
    UpdateFrozenGeometry();
    ShowCurrentRow(table->RecNo());
}

int TDBGridEh::TopRow() const {
    return FRowWindow->Top();
}

int TDBGridEh::FullRows() const {
    return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
}

bool TDBGridEh::RowInSight(int row) const {
    const int r = FRowWindow->WindowRow(row);
    return r >= 0 && r < FullRows();
}

void TDBGridEh::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (current.isValid())
        FCurrentColumn = current.column();
    if (FSyncing || !current.isValid() || !FTable) {
        QTableView::currentChanged(current, previous);
        return;
    }
    // The user chose a row: it becomes the table's current row, which the grid then shows. That
    // may move the rows in sight, and with them what `current` stands for.
    const int top = FRowWindow->Top();
    FTable->MoveTo(FRowWindow->SourceRow(current.row()));
    if (FRowWindow->Top() == top)
        QTableView::currentChanged(current, previous);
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
            option.text = LocaleFormats::DateTimeText({QDate(2028, month, 28), QTime(hour, 58, 58)});
            widest = std::max(
                widest, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width());
        }
    return widest + 2 * (showGrid() ? 1 : 0) + 4;
}

void TDBGridEh::ShowCurrentRow(int row) {
    if (row >= 0 && row < FRowWindow->SourceRows()) {
        if (isVisible())
            BringRowIntoSight(row, EnsureVisible);
        else
            FFollowOnShow = true; // how many rows fit is known once the grid is laid out
    }
    MarkCurrentRow();
}

void TDBGridEh::BringRowIntoSight(int row, ScrollHint hint) {
    const int full = FullRows();
    const int top = FRowWindow->Top();
    int wanted = top;
    switch (hint) {
    case PositionAtTop:
        wanted = row;
        break;
    case PositionAtBottom:
        wanted = row - full + 1;
        break;
    case PositionAtCenter:
        wanted = row - full / 2;
        break;
    case EnsureVisible:
        if (row < top)
            wanted = row;
        else if (row >= top + full)
            wanted = row - full + 1;
        break;
    }
    wanted = std::clamp(wanted, 0, std::max(0, FRowWindow->SourceRows() - full));
    if (wanted != top)
        ShiftWindow(wanted);
}

void TDBGridEh::ShiftWindow(int top) {
    FRowWindow->SetTop(top);
    UpdateScrollRange();
    MarkCurrentRow();
}

void TDBGridEh::UpdateScrollRange() {
    const int full = FullRows();
    const int last = std::max(0, FRowWindow->SourceRows() - full);
    if (FRowWindow->Top() > last) {
        FRowWindow->SetTop(last);
        MarkCurrentRow();
    }
    QScrollBar* bar = verticalScrollBar();
    ++FLayoutDepth;
    bar->setRange(0, last);
    bar->setPageStep(full);
    bar->setSingleStep(1);
    bar->setValue(FRowWindow->Top());
    --FLayoutDepth;
}

void TDBGridEh::MarkCurrentRow() {
    if (!FTable || !selectionModel())
        return;
    const int row = FRowWindow->WindowRow(FTable->RecNo());
    const QScopedValueRollback syncing(FSyncing, true);
    if (row < 0) {
        selectionModel()->clear();
    } else {
        const int column = std::clamp(FCurrentColumn, 0, std::max(0, model()->columnCount() - 1));
        setCurrentIndex(model()->index(row, column));
    }
}

void TDBGridEh::scrollContentsBy(int dx, int dy) {
    if (dx)
        QTableView::scrollContentsBy(dx, 0);
    // The scroll bar counts table rows: moving it moves the window, never the views.
    if (dy && FLayoutDepth == 0)
        ShiftWindow(verticalScrollBar()->value());
}

void TDBGridEh::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid())
        return;
    if (!FSyncing)
        BringRowIntoSight(FRowWindow->SourceRow(index.row()), hint);
    ScrollColumnIntoSight(index.column());
}

void TDBGridEh::ScrollColumnIntoSight(int column) {
    if (column < FrozenCols)
        return; // the frozen columns are always in sight
    QScrollBar* bar = horizontalScrollBar();
    const int x = columnViewportPosition(column);
    const int right = x + columnWidth(column);
    const int left = FrozenWidth();
    if (x < left)
        bar->setValue(bar->value() - (left - x));
    else if (right > viewport()->width())
        bar->setValue(bar->value() + std::min(right - viewport()->width(), x - left));
}

void TDBGridEh::keyPressEvent(QKeyEvent* event) {
    // Up and down walk the table's rows, not only the rows in sight.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_PageUp:
        step = -FullRows();
        break;
    case Qt::Key_PageDown:
        step = FullRows();
        break;
    case Qt::Key_Home:
        step = ctrl ? INT_MIN / 2 : 0;
        break;
    case Qt::Key_End:
        step = ctrl ? INT_MAX / 2 : 0;
        break;
    default:
        break;
    }
    if (step == 0 || !FTable || FRowWindow->SourceRows() == 0) {
        QTableView::keyPressEvent(event);
        return;
    }
    const int from = std::max(FTable->RecNo(), 0);
    const int to = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(from) + step, 0, FRowWindow->SourceRows() - 1));
    FTable->MoveTo(to);
    BringRowIntoSight(to, EnsureVisible); // also when the row was current already but out of sight
    MarkCurrentRow();
    event->accept();
}

bool TDBGridEh::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over the frozen columns scrolls the grid.
    if (watched == FFrozen->viewport() && event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(viewport(), event);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TDBGridEh::FrozenScrolled(int value) {
    if (value == 0)
        return;
    FFrozen->verticalScrollBar()->setValue(0);
    FFrozen->verticalHeader()->setOffset(0);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + value);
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

void TDBGridEh::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    updateGeometries();
}

void TDBGridEh::updateGeometries() {
    ++FLayoutDepth;
    QTableView::updateGeometries();
    --FLayoutDepth;
    // The views lay out the window's rows as if they scrolled them; they never do.
    if (verticalHeader()->offset() != 0) {
        verticalHeader()->setOffset(0);
        viewport()->update();
    }
    FRowWindow->SetSize(FullRows() + 1); // the rows wholly in sight and one cut off at the bottom
    UpdateScrollRange();
    UpdateFrozenGeometry();
    if (FFollowOnShow && isVisible() && FTable) {
        FFollowOnShow = false;
        ShowCurrentRow(FTable->RecNo());
    }
}
