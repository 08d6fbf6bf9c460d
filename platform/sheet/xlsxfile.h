#pragma once
// One XLSX file being written: worksheets, typed cells, column widths. The
// file appears at its path only when commit() succeeds; until then the
// workbook is assembled in a temporary file beside it, so a failed or
// abandoned write leaves an existing file exactly as it was.
//
//   XlsxFile file("/tmp/rel.xlsx", XlsxFile::Mode::Streaming);
//   const int sheet = file.addSheet("Relatório");
//   file.writeString(sheet, 0, 0, "CODIGO");
//   file.writeNumber(sheet, 1, 0, 123);
//   file.writeDateTime(sheet, 1, 1, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
//   file.commit("/tmp/rel.xlsx");          // replaces the file in one step
//
// In streaming mode each row is compressed into an anonymous temporary file
// as soon as a later row of its sheet is written, so memory does not grow
// with the row count; rows come in ascending order per sheet (cells of the
// current row in any order), and column widths are set before the sheet's
// first cell. In-memory mode takes cells and widths in any order.
//
// Texts are written inline in their cells, numbers in the shortest form that
// reads back as the same double, dates as day serials with a dd/mm/yyyy or
// dd/mm/yyyy hh:mm format.
//
// A sheet a person goes on working in takes more: a look per cell (a number
// format, a font, a fill, rules), formulas, links to a place in the workbook,
// conditional formats, frozen headings and an autofilter.
//
//   const int money = file.addFormat({.numberFormat = "#,##0.00"});
//   file.freezePanes(sheet, 1, 0);         // the heading stays: before the first cell
//   file.writeNumber(sheet, 1, 2, 1500.25, money);
//   file.writeFormula(sheet, 2, 2, "C2+100", 1600.25, money); // with its value
//   file.setHyperlink(sheet, 1, 0, "'Documentos'!A7");
//   file.addConditionalFormat(sheet, {1, 2, 2, 2}, "$C2<0", {.fill = QColor(255, 199, 206)});
//   file.setAutoFilter(sheet, {0, 0, 2, 2});
//
// Every failure (a cell outside the sheet's limits, a row written out of
// order, a full disk, a folder that cannot be written) throws veska::Error.
#include "platform/sheet/xlsxstyles.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace veska::sheet {

// The limits of an XLSX worksheet.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
// Characters a cell holds at most.
inline constexpr int kMaxCellText = 32767;

// Cells from (firstRow, firstColumn) to (lastRow, lastColumn), zero-based,
// both ends included.
struct CellRange {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
};

// "C7" for row 6, column 2 (zero-based); with `fixed`, "$C$7".
QString cellReference(int row, int column, bool fixed = false);

class XlsxFile {
public:
    enum class Mode { InMemory, Streaming };

    // Creates the temporary file in the folder of `nearPath` (the system's
    // temporary folder when `nearPath` is empty).
    XlsxFile(const QString& nearPath, Mode mode);
    // Abandons the file unless it was committed.
    ~XlsxFile();
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    // Appends a worksheet; returns its zero-based index. Names follow the
    // spreadsheet's rules (checkSheetName).
    int addSheet(const QString& name);
    int sheetCount() const { return static_cast<int>(sheets_.size()); }

    // The index of a cell look, for the writes below; the same look asked
    // for twice has one index.
    int addFormat(const CellFormat& format);

    // Zero-based rows and columns. An empty text leaves the cell empty.
    // `format` is an index from addFormat, -1 for the plain look.
    void writeString(int sheet, int row, int column, const QString& text, int format = -1);
    void writeNumber(int sheet, int row, int column, double value, int format = -1);
    // A date cell, shown as dd/mm/yyyy, or dd/mm/yyyy hh:mm when the value
    // has a time of day, unless `format` says otherwise.
    void writeDateTime(int sheet, int row, int column, const QDateTime& value, int format = -1);
    // A formula ("C5+D5-F5", with or without a leading "=") and the value it
    // gives, which a reader shows until it calculates again. A workbook with
    // formulas asks its reader to calculate them all when it opens.
    void writeFormula(int sheet, int row, int column, const QString& formula, double value,
                      int format = -1);

    // A link from a cell to a place in the workbook ("'Documentos'!A12").
    void setHyperlink(int sheet, int row, int column, const QString& location,
                      const QString& tip = {});
    // Keeps the first `rows` rows and `columns` columns in view while the
    // rest scrolls; before the sheet's first cell.
    void freezePanes(int sheet, int rows, int columns);
    // Printed across the page, the columns scaled to its width; before the
    // sheet's first cell.
    void printLandscapeToWidth(int sheet);
    // The filter buttons on the first row of `range` (its heading).
    void setAutoFilter(int sheet, const CellRange& range);
    // Cells of `range` take the look `look` (a fill, a font's weight and
    // colour) while `formula` is true; the formula is written for the range's
    // top-left cell, with relative references moving along the range.
    void addConditionalFormat(int sheet, const CellRange& range, const QString& formula,
                              const CellFormat& look);
    // One cell over the whole range, showing the value of its top-left cell.
    void mergeCells(int sheet, const CellRange& range);
    // Width in characters of the default font, as spreadsheets count it.
    void setColumnWidth(int sheet, int column, double width);

    // Writes the workbook and moves it to `path`, replacing a file there.
    void commit(const QString& path);
    // Drops the workbook; nothing is left behind.
    void abandon();

private:
    struct Cell;
    struct Sheet;

    Sheet& sheet(int index) const;
    void put(int sheet, int row, int column, Cell&& cell);
    int checkedFormat(int format) const;
    // A number cell, checked: the sheet, the cell's place, a finite value.
    Cell numberCell(int sheet, int row, int column, double value, int format) const;
    void writeArchive();

    Mode mode_;
    StyleSheet styles_;
    bool hasFormulas_ = false;
    QString temporaryPath_;
    bool open_ = false;
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

// Throws veska::Error when `name` cannot name a worksheet: empty, longer
// than 31 characters, holding one of []:*?/\ or starting or ending with an
// apostrophe.
void checkSheetName(const QString& name);

// True for a date-time that a spreadsheet can hold as a date: from 1900-01-01
// to 9999-12-31.
bool isSpreadsheetDate(const QDateTime& value);

} // namespace veska::sheet
