#pragma once
// A query's rows written as files, for programs rather than people: CSV
// (RFC 4180) and a worksheet of typed cells.
//
//   writeCsv(query, file);        // header of field names, then one line per row
//   writeWorksheet(query, sheet); // header of display labels in row 0, then the rows
//
// CSV: fields separated by commas, lines ended by CR LF, a field quoted when
// it holds a comma, a quote or a line break; numbers as the decimal they
// stand for (the shortest that reads back as the number, without the noise
// of binary arithmetic, so that a row reads the same from every engine; plain
// notation, a full stop), dates as yyyy-mm-dd (yyyy-mm-dd hh:mm:ss with a
// time of day), NULL as an empty field. Texts go as they are: a date the
// statement returns as text stays in its text form.
//
// Worksheet: numbers as number cells holding the same decimal as the CSV
// (the double nearest it), dates as date cells (a date before
// 1900, which a spreadsheet cannot hold, and an infinite number go as the
// text they show), texts as text cells; a NULL leaves its cell empty.
//
// Both open the query when it is closed and leave it after its last row.
//
// The same, a row at a time, for rows that come one by one (a query read
// forward hands each row to its afterRead as it reads it):
//
//   CsvRows csv(file);
//   query.afterRead = [&](data::Query& q) { csv.writeRow(q); };
//   ... the query read to its end ...
//   csv.finish(query);            // the header alone when no row came
#include <QString>

class QIODevice;

namespace veska::data {
class Field;
class Query;
} // namespace veska::data

namespace veska::sheet {
class XlsxWorksheet;
}

namespace veska::rows {

// Throws veska::Error when the device refuses a write.
void writeCsv(data::Query& query, QIODevice& out);
void writeWorksheet(data::Query& query, sheet::XlsxWorksheet& sheet);

// The header goes before the first row, or at finish() when there is none.
class CsvRows {
public:
    explicit CsvRows(QIODevice& out) : out_(out) {}
    void writeRow(const data::Query& query);
    void finish(const data::Query& query);

private:
    void writeHeader(const data::Query& query);
    QIODevice& out_;
    bool started_ = false;
};

class WorksheetRows {
public:
    explicit WorksheetRows(sheet::XlsxWorksheet& sheet) : sheet_(sheet) {}
    void writeRow(const data::Query& query);
    void finish(const data::Query& query);

private:
    void writeHeader(const data::Query& query);
    sheet::XlsxWorksheet& sheet_;
    int row_ = 0; // the next row of the sheet; 0 until the header is written
};

// One cell of a worksheet, by the field's type, at its current row.
void writeCell(sheet::XlsxWorksheet& sheet, int column, int row, const data::Field& field);

} // namespace veska::rows
