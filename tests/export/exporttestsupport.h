#pragma once
// What the export tests share: workbooks read back with openpyxl (a reader
// we did not write), a small product table in a real SQLite database, the
// message boxes answered and recorded, and the desktop and file chooser
// replaced by recorders.
#include "output/export/savedialog.h"
#include "platform/app/application.h"
#include "platform/data/query.h"
#include "platform/sheet/desktop.h"
#include "tests/support/tempdatabase.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

// Readable failure messages for Qt values.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QDateTime& moment, std::ostream* os) {
    *os << moment.toString(Qt::ISODateWithMs).toStdString();
}
inline void PrintTo(const QVariant& value, std::ostream* os) {
    *os << value.typeName() << ' ' << value.toString().toStdString();
}

namespace veska::test {

// ---- workbooks read back

struct XlsxCell {
    QString type; // "empty", "number", "text", "date", "bool"
    QVariant value;
    QString format; // the cell's number format
};

struct XlsxSheet {
    QString title;
    std::vector<std::vector<XlsxCell>> rows;
    std::map<QString, double> widths; // column letter → width, where set

    const XlsxCell& cell(int row, int column) const { // from 1, as the sheet counts
        static const XlsxCell empty{"empty", {}, {}};
        if (row < 1 || row > static_cast<int>(rows.size()))
            return empty;
        const auto& r = rows[static_cast<size_t>(row - 1)];
        return column < 1 || column > static_cast<int>(r.size())
                   ? empty
                   : r[static_cast<size_t>(column - 1)];
    }
    // The width a user sees for the column, where one was set. The file
    // stores it with the cell padding added, in 1/256ths of a 7-pixel digit.
    std::optional<double> width(const QString& column) const {
        auto it = widths.find(column);
        if (it == widths.end())
            return std::nullopt;
        return (std::round(it->second * 7) - 5) / 7;
    }
};

struct XlsxBook {
    QString error; // empty when the file was read
    std::vector<XlsxSheet> sheets;
};

inline XlsxBook readXlsx(const QString& path) {
    static const char* script = R"PY(
import datetime, json, sys, openpyxl
from openpyxl.utils.escape import unescape
wb = openpyxl.load_workbook(open(sys.argv[1], "rb"))  # a file object: any name
out = []
for ws in wb.worksheets:
    rows = []
    if not (ws.max_row == 1 and ws.max_column == 1 and ws.cell(1, 1).value is None):
        for row in ws.iter_rows():
            cells = []
            for c in row:
                v = c.value
                if v is None:
                    cells.append({"t": "empty"})
                elif isinstance(v, bool):
                    cells.append({"t": "bool", "v": v})
                elif isinstance(v, (int, float)):
                    cells.append({"t": "number", "v": v, "f": c.number_format})
                elif isinstance(v, (datetime.datetime, datetime.date)):
                    cells.append({"t": "date", "v": v.isoformat(), "f": c.number_format})
                else:
                    # A spreadsheet application reads _xHHHH_ as the character
                    # it names; openpyxl leaves that to its caller.
                    cells.append({"t": "text", "v": unescape(str(v))})
            rows.append(cells)
    widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
    out.append({"title": ws.title, "rows": rows, "widths": widths})
print(json.dumps(out))
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(script), path});
    XlsxBook book;
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        book.error = QString::fromUtf8(p.readAllStandardError());
        if (book.error.isEmpty())
            book.error = QStringLiteral("openpyxl did not finish");
        return book;
    }
    const QJsonArray sheets = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    for (const QJsonValue& s : sheets) {
        XlsxSheet sheet;
        sheet.title = s[QLatin1String("title")].toString();
        for (const QJsonValue& r : s[QLatin1String("rows")].toArray()) {
            std::vector<XlsxCell> cells;
            for (const QJsonValue& c : r.toArray()) {
                XlsxCell cell{
                    c[QLatin1String("t")].toString(), {}, c[QLatin1String("f")].toString()};
                const QJsonValue v = c[QLatin1String("v")];
                if (cell.type == QLatin1String("number"))
                    cell.value = v.toDouble();
                else if (cell.type == QLatin1String("date"))
                    cell.value = QDateTime::fromString(v.toString(), Qt::ISODate);
                else if (!v.isUndefined())
                    cell.value = v.toVariant();
                cells.push_back(cell);
            }
            sheet.rows.push_back(std::move(cells));
        }
        const QJsonObject widths = s[QLatin1String("widths")].toObject();
        for (auto it = widths.begin(); it != widths.end(); ++it)
            sheet.widths[it.key()] = it.value().toDouble();
        book.sheets.push_back(std::move(sheet));
    }
    return book;
}

// ---- a small product table

// The serial a date is stored under: days since 30/12/1899, time as the fraction.
// As SQL text, with every digit the time of day needs.
inline QString dateSerial(const QDateTime& moment) {
    const double serial = QDate(1899, 12, 30).daysTo(moment.date()) +
                          moment.time().msecsSinceStartOfDay() / 86400000.0;
    return QString::number(serial, 'f', 10);
}

// Products with an integer code, a name, a price, a registration date and a
// reference that is a text field holding digits or a date.
class ProductDatabase {
public:
    ProductDatabase() {
        db.exec("create table \"veska.produto\"(codigo integer, descricao varchar(60), "
                "preco number(12,2), cadastro date, referencia varchar(20))");
    }
    void add(const QString& values) {
        db.exec("insert into \"veska.produto\" values(" + values + ")");
    }
    // The standard three rows: a long name first, then a short one, then nulls.
    void addStandardRows() {
        add(QStringLiteral("1, 'Porca sextavada longa', 12.5, %1, '00123'")
                .arg(dateSerial(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))));
        add(QStringLiteral("2, 'Parafuso', 1234.75, %1, '05/03/2024'")
                .arg(dateSerial(QDateTime(QDate(2024, 3, 6), QTime(10, 30)))));
        add(QStringLiteral("3, null, null, null, null"));
    }
    // Opens the products in code order; `where` narrows them.
    void open(data::Query& q, const QString& where = {}) {
        q.setSql("select codigo, descricao, preco, cadastro, referencia from veska.produto " +
                 where + " order by codigo");
        q.open();
    }

    TempDatabase db;
};

// ---- message boxes, desktop, file chooser

// Answers every message box with `answer` (OK where there is no such button)
// and records it.
class MessageLog {
public:
    explicit MessageLog(app::MessageButton answer = app::No) : answer_(answer) {
        app::Application::instance().messageBoxHandler = [this](const app::MessageRequest& r) {
            requests.push_back(r);
            for (app::MessageButton b : r.buttons)
                if (b == answer_)
                    return static_cast<int>(answer_);
            return static_cast<int>(app::Ok);
        };
        app::Application::instance().onException = [this](QObject*, const std::exception& e) {
            errors << QString::fromUtf8(e.what());
        };
    }
    ~MessageLog() {
        app::Application::instance().messageBoxHandler = nullptr;
        app::Application::instance().onException = nullptr;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void answer(app::MessageButton b) { answer_ = b; }
    QStringList texts() const {
        QStringList t;
        for (const auto& r : requests)
            t << r.text;
        return t;
    }

    std::vector<app::MessageRequest> requests;
    QStringList errors;

private:
    app::MessageButton answer_;
};

// The desktop replaced: records what was asked and answers as told.
class DesktopLog {
public:
    DesktopLog(bool desktopOpens, bool officeStarts) {
        auto& d = sheet::desktopHandlers();
        d.openFile = [this, desktopOpens](const QString& path) {
            opened << path;
            return desktopOpens;
        };
        d.startProgram = [this, officeStarts](const QString& program, const QStringList& args) {
            started << (QStringList{program} + args);
            return officeStarts;
        };
    }
    ~DesktopLog() { sheet::desktopHandlers() = {}; }
    DesktopLog(const DesktopLog&) = delete;
    DesktopLog& operator=(const DesktopLog&) = delete;

    QStringList opened;
    QList<QStringList> started;
};

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace veska::test
