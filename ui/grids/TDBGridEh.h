#pragma once

#include <QTableView>
#include <vector>

class RecordTable;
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
// when scrolling sideways. Choosing a row makes it the table's current row.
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

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    void UpdateFrozenGeometry();
    void ShowCurrentRow(int row);
    int FrozenWidth() const;
    bool IsDateTimeColumn(int column) const;
    // Wide enough for the text of any date and time in the user's formats.
    int DateTimeWidth() const;

    RecordTable* FTable = nullptr;
    std::vector<GridColumn> FColumns;
    TGridTitleHeader* FHeader;
    QTableView* FFrozen;
    TGridTitleHeader* FFrozenHeader;
    bool FSyncing = false;
};
