#pragma once
// The spreadsheet component of the report forms: a workbook of named
// worksheets whose cells are set by type and saved as an XLSX file, with no
// outside program.
//
//   XlsxWorkbook XLS;                         // one empty worksheet "Planilha1"
//   XLS.worksheet(0).clear();
//   XLS.setFileName("/tmp/rel.xlsx");
//   XLS.worksheet(0).rename("Relatório");
//   XLS.worksheet(0).setString(0, 0, "CODIGO");           // column, row
//   XLS.worksheet(0).setInteger(0, 1, 42);
//   XLS.worksheet(0).setDateTime(1, 1, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
//   XLS.save();                               // writes /tmp/rel.xlsx
//
// Cells stream to the file as they are set (constant memory, however many
// rows): the rows of a worksheet are set from top to bottom, and within the
// current row in any order. A cell set above the current row is an error,
// never a silently lost value. Consequences of streaming:
// - save() empties the worksheets (their names stay): the cells are in the
//   file, and the next save starts from empty sheets;
// - a worksheet is renamed before its first cell is set;
// - clear() drops the cells not yet saved; when other worksheets also hold
//   cells not yet saved, clearing one of them is an error.
// Nothing is written at the file name before save() succeeds: an existing
// file stays as it was when a save fails or when the workbook is destroyed
// with cells not saved.
//
// Dates and date-times become date cells shown as dd/mm/yyyy, or
// dd/mm/yyyy hh:mm when the value has a time of day; a spreadsheet holds
// dates from 01/01/1900 on. Every failure throws veska::Error.
#include "platform/sheet/xlsxfile.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>

namespace veska::sheet {

class XlsxWorkbook;

class XlsxWorksheet {
public:
    QString name() const { return name_; }
    void rename(const QString& name);
    void clear();

    // Zero-based column and row, in that order.
    void setString(int column, int row, const QString& text);
    void setFloat(int column, int row, double value);
    void setInteger(int column, int row, qint64 value);
    void setDateTime(int column, int row, const QDateTime& value);

    // Cells set since the last save (or clear).
    bool hasPendingCells() const { return lastRow_ >= 0; }

private:
    friend class XlsxWorkbook;
    XlsxWorksheet(XlsxWorkbook* book, QString name) : book_(book), name_(std::move(name)) {}
    void prepareRow(int row);

    XlsxWorkbook* book_;
    QString name_;
    int lastRow_ = -1;
};

class XlsxWorkbook : public QObject {
    Q_OBJECT
public:
    explicit XlsxWorkbook(QObject* parent = nullptr);
    ~XlsxWorkbook() override;

    int worksheetCount() const { return static_cast<int>(sheets_.size()); }
    // Zero-based; throws for an index the workbook does not have.
    XlsxWorksheet& worksheet(int index);
    // Appends an empty worksheet named "PlanilhaN" (N = its position from 1,
    // or the next free number).
    XlsxWorksheet& addWorksheet();

    QString fileName() const { return fileName_; }
    void setFileName(const QString& path) { fileName_ = path; }

    // Writes the workbook to fileName(); saveToFile to another path.
    void save();
    void saveToFile(const QString& path);

private:
    friend class XlsxWorksheet;
    int indexOf(const XlsxWorksheet* sheet) const;
    // The file the cells stream to, started at the first cell (in the folder
    // of the file name then set, so the save is a rename).
    XlsxFile& stream();
    XlsxFile& stream(const QString& nearPath);
    void dropStream();
    void checkUniqueName(const QString& name, const XlsxWorksheet* except) const;

    std::deque<XlsxWorksheet> sheets_;
    QString fileName_;
    std::unique_ptr<XlsxFile> stream_;
};

} // namespace veska::sheet
