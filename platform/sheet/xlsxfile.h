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
// Every failure (a cell outside the sheet's limits, a row written out of
// order, a full disk, a folder that cannot be written) throws veska::Error.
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

    // Zero-based rows and columns. An empty text leaves the cell empty.
    void writeString(int sheet, int row, int column, const QString& text);
    void writeNumber(int sheet, int row, int column, double value);
    // A date cell, shown as dd/mm/yyyy, or dd/mm/yyyy hh:mm when the value
    // has a time of day.
    void writeDateTime(int sheet, int row, int column, const QDateTime& value);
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
    void writeArchive();

    Mode mode_;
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
