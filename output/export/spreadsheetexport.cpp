/*
 * Writes a query's rows to a spreadsheet in two ways. exportar_excel drives a spreadsheet
 * application cell by cell, turning each field into a typed value and widening columns as it goes;
 * its errors reach the caller. exportar_excel2 fills a workbook component kept on the print form,
 * saves it, offers to open it, and turns failures into a message. For the first way, the text
 * readers decide whether a text field holds a number or a date, following the locale and the short
 * date format.
 */
#include "output/export/spreadsheetexport.h"

#include "forms/print_form5.h"
#include "output/export/messages.h"
#include "output/export/openspreadsheet.h"
#include "output/rows/rowfiles.h"
#include "platform/app/application.h"
#include "platform/data/displayformat.h"
#include "platform/data/query.h"
#include "platform/error.h"
#include "platform/sheet/spreadsheetapp.h"
#include "platform/sheet/xlsxworkbook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

using veska::app::Application;
using veska::app::Cursor;
using veska::app::CursorGuard;
using veska::data::Field;
using veska::data::FieldType;
using veska::data::Query;

namespace veska::exporting {

namespace {

bool isNumeric(FieldType type) {
    return type == FieldType::Integer || type == FieldType::Float;
}

bool isDate(FieldType type) {
    return type == FieldType::Date || type == FieldType::DateTime;
}

// Midnight counts as no time, so a DateTime field at 00:00 is written as a plain date.
bool hasTimeOfDay(const QDateTime& value) {
    return value.time().isValid() && value.time() != QTime(0, 0);
}

// Years written with two digits fall within 50 years before and 49 after
// the current year, as the workstation's date conversion reads them.
int fullYear(int twoDigits) {
    const int base = QDate::currentDate().year() - 50;
    // With 2025 as the current year the base is 1975: 75 gives 1975, while 74 gives 1974, falls
    // below the base and becomes 2074.
    int year = base - base % 100 + twoDigits;
    if (year < base)
        year += 100;
    return year;
}

// The order of day, month and year in the short date format ("dd/mm/yyyy"
// gives "dmy").
QString dateOrder() {
    QString order;
    for (QChar c : data::shortDateFormat().toLower())
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    // A letter counts at its first appearance, so "yyyy-mm-dd" gives "ymd"; a format lacking one
    // of the three falls back to "dmy", which keeps readDateTime's three lookups in range.
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

Query& openQuery(Query& query) {
    if (!query.active())
        query.open();
    return query;
}

sheet::XlsxWorkbook& spreadsheetComponent(TF_Print_Form5& form) {
    QPointer<QObject>& XLS = form.exportObjects().XLS;
    // The component is created on first use and owned by the form, so later exports reuse it; the
    // guarded pointer turns null if it is destroyed, and a new one is then made.
    if (!XLS)
        XLS = new sheet::XlsxWorkbook(&form);
    auto* component = qobject_cast<sheet::XlsxWorkbook*>(XLS.data());
    if (!component)
        throw Error(QStringLiteral("O componente de planilha do formulário não é válido."));
    return *component;
}

bool askOverwrite(const QString& caminho) {
    const QFileInfo target(caminho);
    if (!target.exists() || target.isDir())
        return true;
    return Application::instance().messageBox(
               messages::arquivoExiste(), QCoreApplication::applicationName(), {app::Yes, app::No},
               app::MessageIcon::Warning) == app::Yes;
}

// One record of the spreadsheet-application export: the header with the
// first record, the columns widened, the cells of row n + 1.
void writeAutomationRecord(sheet::automation::Worksheet& sheet, Query& query, int columns, int n,
                           const QLocale& locale) {
    for (int k = 1; k <= columns; ++k) {
        // Columns count from 1 and fields from 0. Asking for 12 columns of a 10-field query throws
        // at column 11 of the first record, when ten header cells are already set.
        if (k > query.fieldCount())
            throw Error(QStringLiteral("A consulta tem %1 campos; não há o campo %2 para a "
                                       "coluna %2 da planilha.")
                            .arg(query.fieldCount())
                            .arg(k));
        const Field& field = query.field(k - 1);
        auto column = sheet.Columns(k);
        // Headers go in with record 1, so a query without rows gets no header either.
        if (n == 1) {
            const QString label = field.displayLabel();
            if (column.ColumnWidth() < label.size())
                column.setColumnWidth(label.size() + 3);
            sheet.Cells(1, k).setValue(label);
        }
        if (!field.isNull()) {
            // Width is compared with the character count: a 20-character value in a column 13 wide
            // sets it to 30, and the spare 10 saves resizing for slightly longer values.
            const int length = static_cast<int>(fieldText(field).size());
            if (column.ColumnWidth() < length)
                column.setColumnWidth(length + 10);
        }
        sheet.Cells(n + 1, k).setValue(automationCellValue(field, locale));
    }
}

} // namespace

bool readNumber(const QString& text, const QLocale& locale, double* value) {
    // Group separators are refused, so under a Brazilian locale "1234,5" reads as 1234.5 while
    // "1.234" is not taken for a number.
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = strict.toDouble(text.trimmed(), &ok);
    // Infinity and NaN have no place in a cell.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool readDateTime(const QString& text, QDateTime* value) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{1,4})/(\d{1,4})/(\d{1,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    // Under "dmy", "05/03/2024" gives day 5 and month 3; under "mdy" the same text gives day 3 and
    // month 5.
    const QString order = dateOrder();
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = m.captured(i + 1);
        const int number = part.toInt();
        switch (order[i].unicode()) {
        case 'd':
            if (part.size() > 2)
                return false;
            day = number;
            break;
        case 'm':
            if (part.size() > 2)
                return false;
            month = number;
            break;
        default:
            // The pattern lets any part have up to four digits, so lengths are checked by role; a
            // year of one or three digits is refused.
            if (part.size() != 2 && part.size() != 4)
                return false;
            year = part.size() == 2 ? fullYear(number) : number;
            break;
        }
    }
    const QDate date(year, month, day);
    QTime time(0, 0);
    if (m.hasCaptured(4))
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0);
    // An impossible date such as 31/02 or an hour of 25 fails here, with the caller's value
    // untouched.
    if (!date.isValid() || !time.isValid())
        return false;
    *value = QDateTime(date, time);
    return true;
}

QString fieldText(const Field& field) {
    if (field.isNull())
        return {};
    if (isDate(field.dataType())) {
        // The plain date (and time), whatever display format the field has.
        const QDateTime value = field.asDateTime();
        return data::formatDateTime(value,
                                    data::shortDateFormat() + (hasTimeOfDay(value)
                                                                   ? QStringLiteral(" hh:nn:ss")
                                                                   : QString()),
                                    QLocale());
    }
    return field.asString();
}

QVariant automationCellValue(const Field& field, const QLocale& locale) {
    if (field.isNull())
        return QString();
    // A number field's text always reads as its number, and a date field's
    // as its date: their own values are taken, with nothing lost to text.
    if (isNumeric(field.dataType()))
        return field.asFloat();
    if (isDate(field.dataType())) {
        const QDateTime value = field.asDateTime();
        return hasTimeOfDay(value) ? QVariant(value) : QVariant(value.date());
    }
    // Text is tried as a number, then as a date, and otherwise kept as it is; "12" goes in as the
    // number 12.
    const QString text = fieldText(field);
    double number = 0;
    if (readNumber(text, locale, &number))
        return number;
    QDateTime moment;
    if (readDateTime(text, &moment))
        return hasTimeOfDay(moment) ? QVariant(moment) : QVariant(moment.date());
    return text;
}

void exportar_excel(TF_Print_Form5&, Query& Q_Registro, const QString& caminho,
                    int NumeroTotalColunas) {
    // Asked before the application starts, so a refusal leaves nothing running.
    if (!askOverwrite(caminho))
        return;
    auto excel = sheet::automation::SpreadsheetApplication::create();
    sheet::automation::Worksheet* sheet = nullptr;
    if (excel->Workbooks().Count() == 0) {
        sheet = &excel->Workbooks().Add(sheet::automation::xlWBATWorksheet).WorkSheets(1);
    } else {
        // An instance that starts with workbooks open: a worksheet of its own
        // after the last one of the first workbook.
        auto& sheets = excel->WorkBooks(1).WorkSheets();
        sheet = &sheets.Add(nullptr, &sheets.Item(sheets.Count()), 1,
                            sheet::automation::xlWBATWorksheet);
    }
    openQuery(Q_Registro);
    // Zero means all fields, and the count is taken after the query is open, when its fields are
    // known.
    const int columns = NumeroTotalColunas == 0 ? Q_Registro.fieldCount() : NumeroTotalColunas;
    const QLocale locale;
    {
        CursorGuard wait(Cursor::SqlWait);
        Q_Registro.first();
        for (int n = 1; !Q_Registro.eof(); ++n) {
            writeAutomationRecord(*sheet, Q_Registro, columns, n, locale);
            Q_Registro.next();
        }
    }
    // Workbook 1 fits both cases: the one just added, or the first one already open, which
    // received the new worksheet.
    excel->WorkBooks(1).SaveAs(caminho);
    excel->Quit();
    Application::instance().messageBox(messages::exportadoComSucesso(),
                                       QCoreApplication::applicationName(), {app::Ok},
                                       app::MessageIcon::Information);
}

void exportar_excel2(TF_Print_Form5& form, Query& Q_Registro, const QString& caminho) {
    Application& app = Application::instance();
    try {
        sheet::XlsxWorkbook& XLS = spreadsheetComponent(form);
        {
            // The inner block ends the wait cursor's guard before the question below is shown.
            CursorGuard wait(Cursor::SqlWait);
            // The component may still hold the rows of an earlier export; without this, a shorter
            // result could leave old rows below it.
            XLS.worksheet(0).clear();
            XLS.setFileName(caminho);
            // The file holds this one sheet: no empty companion sheet is added,
            // so exporting again from the same form does not pile them up.
            sheet::XlsxWorksheet& sheet = XLS.worksheet(0);
            sheet.rename(messages::planilhaRelatorio());
            rows::writeWorksheet(Q_Registro, sheet);
            XLS.save();
        }
        // abrir_planilha handles its own failures, so a spreadsheet that will not open is not
        // reported as a file that could not be written.
        if (app.messageBox(messages::exportacaoConcluida(), messages::tituloProcessoConcluido(),
                           {app::Yes, app::No}, app::MessageIcon::Question) == app::Yes)
            abrir_planilha(form, XLS.fileName());
    } catch (...) {
        // The user hears of the failure here, and it goes no further.
        app.messageBox(messages::erroAoGerarArquivo(), QCoreApplication::applicationName(),
                       {app::Ok}, app::MessageIcon::Information);
    }
}

} // namespace veska::exporting
