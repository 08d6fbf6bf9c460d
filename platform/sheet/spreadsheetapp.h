#pragma once
// A stand-in for the spreadsheet application that the export services drive
// through automation: workbooks of worksheets, cells set one by one in any
// order, column widths read and grown, SaveAs to an XLSX file, and files
// opened for the user. Member names are the automation names; rows, columns
// and collection indexes count from 1, as they do there.
//
//   auto app = SpreadsheetApplication::create();      // a new instance
//   Worksheet& sheet = app->Workbooks().Add(xlWBATWorksheet).WorkSheets(1);
//   sheet.Cells(1, 1).setValue("CODIGO");
//   if (sheet.Columns(1).ColumnWidth() < 15)
//       sheet.Columns(1).setColumnWidth(18);
//   sheet.Cells(2, 1).setValue(123.0);                 // a number
//   sheet.Cells(2, 2).setValue(QDate(2024, 3, 5));     // a date
//   app->WorkBooks(1).SaveAs("/tmp/rel.xlsx");
//   app->Quit();
//
//   // showing a file to the user:
//   auto running = SpreadsheetApplication::active();   // null when none runs
//   auto excel = running ? running : SpreadsheetApplication::create();
//   excel->Workbooks().Open("/tmp/rel.xlsx");
//   excel->setVisible(true);    // the desktop opens the file (desktop.h)
//
// Cell values: numbers (any numeric variant) become number cells, QDate and
// QDateTime date cells (dd/mm/yyyy, with hh:mm when there is a time of day;
// a date before 1900, which a spreadsheet cannot hold, is written as its
// text), anything else its text; a null variant leaves the cell empty.
// SaveAs always writes XLSX, whatever the name's extension, and replaces an
// existing file without a question. Open does not read the file's cells: the
// stand-in only keeps it to hand it to the desktop when it becomes visible.
// Failures throw veska::Error.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace veska::sheet::automation {

// The workbook type of a workbook with one worksheet.
inline constexpr int xlWBATWorksheet = -4167;
// The width of a column nobody has changed, in characters.
inline constexpr double kStandardColumnWidth = 8.43;

class Worksheet;

// A cell (Cells) or a whole column (Columns) of a worksheet.
class Range {
public:
    // Cells only.
    void setValue(const QVariant& value);
    QVariant value() const;
    // Columns only.
    double ColumnWidth() const;
    void setColumnWidth(double width);

private:
    friend class Worksheet;
    Range(Worksheet* sheet, int row, int column) : sheet_(sheet), row_(row), column_(column) {}
    bool isColumn() const { return row_ == 0; }

    Worksheet* sheet_;
    int row_;
    int column_;
};

class Worksheet {
public:
    explicit Worksheet(QString name) : name_(std::move(name)) {}

    QString Name() const { return name_; }
    void setName(const QString& name);

    Range Cells(int row, int column);
    Range Columns(int index);

    // What the sheet holds, for saving.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<QVariant>& row(int index) const { return rows_[static_cast<size_t>(index)]; }
    const std::map<int, double>& columnWidths() const { return widths_; }

private:
    friend class Range;
    std::vector<std::vector<QVariant>> rows_; // [row - 1][column - 1]
    std::map<int, double> widths_;            // changed columns, from 1
    QString name_;
};

class WorksheetCollection {
public:
    int Count() const { return static_cast<int>(sheets_.size()); }
    Worksheet& Item(int index);
    // Adds `count` worksheets before `before` or after `after` (one of them
    // set, or neither: before the first sheet); returns the first one added.
    Worksheet& Add(const Worksheet* before, const Worksheet* after, int count = 1,
                   int type = xlWBATWorksheet);

private:
    friend class Workbook;
    QString freeName() const;
    std::deque<std::unique_ptr<Worksheet>> sheets_;
};

class Workbook {
public:
    WorksheetCollection& WorkSheets() { return sheets_; }
    Worksheet& WorkSheets(int index) { return sheets_.Item(index); }
    void SaveAs(const QString& fileName);
    // The file the workbook was opened from or last saved to.
    QString FullName() const { return fullName_; }

private:
    friend class WorkbookCollection;
    friend class SpreadsheetApplication;
    WorksheetCollection sheets_;
    QString fullName_;
    bool openedFromFile_ = false;
    bool shown_ = false;
};

class SpreadsheetApplication;

class WorkbookCollection {
public:
    int Count() const { return static_cast<int>(books_.size()); }
    Workbook& Item(int index);
    // Only the one-worksheet type exists in this stand-in.
    Workbook& Add(int type = xlWBATWorksheet);
    // The file must exist.
    Workbook& Open(const QString& fileName);

private:
    friend class SpreadsheetApplication;
    explicit WorkbookCollection(SpreadsheetApplication* app) : app_(app) {}
    SpreadsheetApplication* app_;
    std::deque<std::unique_ptr<Workbook>> books_;
};

class SpreadsheetApplication {
public:
    // A new instance; it is the running one until it quits or goes away.
    static std::shared_ptr<SpreadsheetApplication> create();
    // The running instance, or null.
    static std::shared_ptr<SpreadsheetApplication> active();

    WorkbookCollection& Workbooks();
    Workbook& WorkBooks(int index) { return Workbooks().Item(index); }

    bool Visible() const { return visible_; }
    // Becoming visible shows every workbook opened from a file through the
    // desktop (and Open shows it at once while visible). A workbook the
    // desktop does not take is closed, and the call fails.
    void setVisible(bool visible);
    // Closes the workbooks without saving; the instance is no longer usable.
    void Quit();

    SpreadsheetApplication(const SpreadsheetApplication&) = delete;
    SpreadsheetApplication& operator=(const SpreadsheetApplication&) = delete;
    ~SpreadsheetApplication();

private:
    friend class WorkbookCollection;
    SpreadsheetApplication();
    void requireRunning() const;
    void show(Workbook& book);

    WorkbookCollection workbooks_;
    bool visible_ = false;
    bool quit_ = false;
};

} // namespace veska::sheet::automation
