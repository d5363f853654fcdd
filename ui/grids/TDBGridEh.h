#pragma once

#include <QPointer>
#include <QTableView>
#include <vector>

class RecordTable;
class RecordRowWindow;
class TGridTitleHeader;

// One column of a record grid: the table column it shows, its title ("Upper|Lower" for a
// two-level title), its width (-1: the default) and its alignment.
struct GridColumn {
    QString FieldName;
    QString Title;
    int Width = -1;
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
};

// A read-only grid over a record table: whole rows selected, a row indicator, title row with
// two-level titles, column and row lines, resizable columns, and the first two columns frozen
// when scrolling sideways. Choosing a row makes it the table's current row; the grid shows and
// follows the table's current row, so it keeps the newest row of a recording in sight.
//
// The views hold only the rows in sight (a RecordRowWindow over the table): the vertical scroll
// bar counts table rows and moves that window. A grid over a million rows thus costs what one
// over a screenful costs.
class TDBGridEh : public QTableView {
    Q_OBJECT
public:
    TDBGridEh(const QString& name, QWidget* parent = nullptr);

    static std::vector<GridColumn> MainColumns();  // the columns of cds560
    static std::vector<GridColumn> PulseColumns(); // the columns of cds_2

    void SetDataSet(RecordTable* table, std::vector<GridColumn> columns);
    RecordTable* DataSet() const { return FTable; }
    const std::vector<GridColumn>& Columns() const { return FColumns; }
    TGridTitleHeader* TitleHeader() const { return FHeader; }
    static constexpr int FrozenCols = 2;

    // The rows the views hold: model() is this window over DataSet().
    RecordRowWindow* RowWindow() const { return FRowWindow; }
    // The first table row in sight, and how many rows fit whole in the grid.
    int TopRow() const;
    int FullRows() const;
    // Whether table row `row` is wholly in sight.
    bool RowInSight(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void UpdateFrozenGeometry();
    // The table's current row: brought into sight and marked.
    void ShowCurrentRow(int row);
    // Moves the rows in sight so that table row `row` is among them as the hint says.
    void BringRowIntoSight(int row, ScrollHint hint);
    // Moves the window to start at table row `top` and marks the current row in it.
    void ShiftWindow(int top);
    // The scroll bar's range and position from the table's rows and the window.
    void UpdateScrollRange();
    // Marks the table's current row in the views, or nothing when it is out of sight.
    void MarkCurrentRow();
    void ScrollColumnIntoSight(int column);
    void FrozenScrolled(int value);
    int FrozenWidth() const;
    bool IsDateTimeColumn(int column) const;
    // Wide enough for the text of any date and time in the user's formats.
    int DateTimeWidth() const;

    QPointer<RecordTable> FTable;
    RecordRowWindow* FRowWindow;
    std::vector<GridColumn> FColumns;
    TGridTitleHeader* FHeader;
    QTableView* FFrozen;
    TGridTitleHeader* FFrozenHeader;
    bool FSyncing = false; // the grid itself sets the views' current row
    int FLayoutDepth = 0;  // inside the views' own geometry work: their scroll bar moves are not the user's
    bool FFollowOnShow = false; // the current row changed while the grid was hidden
    int FCurrentColumn = 0;
};
