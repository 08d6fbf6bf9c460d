#include "output/rows/rowfiles.h"

#include "platform/data/query.h"
#include "platform/error.h"
#include "platform/i18n/systemerrors.h"
#include "platform/report/language.h"
#include "platform/sheet/xlsxworkbook.h"
#include "platform/sql/decimal.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QStringList>

#include <cerrno>
#include <cmath>

namespace veska::rows {

namespace {

data::Query& opened(data::Query& query) {
    if (!query.active())
        query.open();
    return query;
}

QString csvField(const data::Field& f) {
    if (f.isNull())
        return {};
    QString text;
    switch (f.dataType()) {
    case data::FieldType::Integer:
        text = QString::number(f.asInteger());
        break;
    case data::FieldType::Float:
        // The decimal the value stands for, which reads back the same on
        // every engine (no binary noise from SQLite's doubles).
        text = sql::decimalDigits(f.asFloat());
        break;
    case data::FieldType::Date:
        text = f.asDate().toString(Qt::ISODate);
        break;
    case data::FieldType::DateTime: {
        const QDateTime dt = f.asDateTime();
        text = dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    }
    default:
        text = f.asString();
    }
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u'"', QLatin1String("\"\"")) + u'"';
    return text;
}

void writeLine(QIODevice& out, const QStringList& fields) {
    const QByteArray line = (fields.join(u',') + QStringLiteral("\r\n")).toUtf8();
    if (out.write(line) != line.size()) {
        // The device's own text says "Unknown error" for a full disk; the
        // system's reason is still in errno, for the table's words.
        const int error = errno;
        const auto* file = qobject_cast<const QFileDevice*>(&out);
        if (error == 0 || !file)
            throw Error(out.errorString());
        throw Error(i18n::cannotWriteText(QFileInfo(file->fileName()).fileName(), error,
                                          report::activeLanguage()),
                    {ErrorCode::Source::System, QString::number(error)});
    }
}

} // namespace

void writeCsv(data::Query& query, QIODevice& out) {
    opened(query);
    CsvRows csv(out);
    for (query.first(); !query.eof(); query.next())
        csv.writeRow(query);
    csv.finish(query);
}

void writeWorksheet(data::Query& query, sheet::XlsxWorksheet& sheet) {
    opened(query);
    WorksheetRows rows(sheet);
    for (query.first(); !query.eof(); query.next())
        rows.writeRow(query);
    rows.finish(query);
}

void CsvRows::writeHeader(const data::Query& query) {
    QStringList header;
    for (int c = 0; c < query.fieldCount(); ++c)
        header << query.field(c).fieldName();
    writeLine(out_, header);
    started_ = true;
}

void CsvRows::writeRow(const data::Query& query) {
    if (!started_)
        writeHeader(query);
    QStringList cells;
    for (int c = 0; c < query.fieldCount(); ++c)
        cells << csvField(query.field(c));
    writeLine(out_, cells);
}

void CsvRows::finish(const data::Query& query) {
    if (!started_)
        writeHeader(query);
}

void WorksheetRows::writeHeader(const data::Query& query) {
    for (int i = 0; i < query.fieldCount(); ++i)
        sheet_.setString(i, 0, query.field(i).displayLabel());
    row_ = 1;
}

void WorksheetRows::writeRow(const data::Query& query) {
    if (row_ == 0)
        writeHeader(query);
    for (int i = 0; i < query.fieldCount(); ++i)
        writeCell(sheet_, i, row_, query.field(i));
    ++row_;
}

void WorksheetRows::finish(const data::Query& query) {
    if (row_ == 0)
        writeHeader(query);
}

// A null field leaves its cell empty: zero or the day 30/12/1899 would be
// values the record does not hold.
void writeCell(sheet::XlsxWorksheet& sheet, int column, int row, const data::Field& field) {
    using data::FieldType;
    if (field.isNull())
        return;
    switch (field.dataType()) {
    case FieldType::Float: {
        // An infinite value has no number cell; it goes out as its text.
        const double value = field.asFloat();
        if (!std::isfinite(value))
            break;
        // The number without the noise of binary arithmetic, as the CSV
        // writes it and as the decimal engines hold it.
        sheet.setFloat(column, row, sql::decimalValue(value));
        return;
    }
    case FieldType::Integer:
        sheet.setInteger(column, row, field.asInteger());
        return;
    case FieldType::Date:
    case FieldType::DateTime: {
        const QDateTime value = field.asDateTime();
        if (sheet::isSpreadsheetDate(value)) {
            sheet.setDateTime(column, row, value);
            return;
        }
        break; // a date before 1900 goes out as the text it shows
    }
    default:
        break;
    }
    sheet.setString(column, row, field.displayText());
}

} // namespace veska::rows
