// The cash-flow workbook, read back by openpyxl (cell types, formats, links,
// frozen headings, filter, the minimum's conditional format) and calculated
// again by LibreOffice: its formulas must give the report's balances to the
// cent, and a payment edited on one day must move every later balance.
#include "cashflow/cashflowreport.h"
#include "cashflow/documents.h"
#include "cashflow/periods.h"
#include "cashflow/statements.h"
#include "cashflow/workbook.h"
#include "tests/cashflow/cashflowfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace veska::cashflow;
using veska::test::march;

namespace {

// Runs a script with the arguments in sys.argv[1] onwards and returns what it printed under the
// key "r". A script that overruns two minutes or exits with an error is reported as a failure of
// the test, and the null value returned then turns into an empty object or array at the caller, so
// callers check sizes before they index.
QJsonValue runPython(const char* script, const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    // The result is wrapped in an object so that a script can return any JSON value, be it an
    // array of balances or a plain true.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object()[QLatin1String("r")];
}

// What a reader sees on the first sheet: per cell its value (a formula as
// its text), type and number format; the links, frozen cell, filter and
// conditional formats; the other sheets' rows as values.
QJsonObject readWorkbook(const QString& path) {
    // Loaded without data_only, so a formula comes back as its text, not its result. Empty cells
    // are left out, so asking for one later gives an empty object. Dates become ISO text because
    // JSON has no date type. The later sheets are stored under their own titles, beside the fixed
    // keys such as "cells" and "freeze".
    static const char* script = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": wb.sheetnames}
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        v = c.value
        cells[c.coordinate] = {"v": v.isoformat() if hasattr(v, "isoformat") else v,
                               "type": type(v).__name__, "format": c.number_format,
                               "link": c.hyperlink.location if c.hyperlink else None}
out["cells"] = cells
out["freeze"] = ws.freeze_panes
out["filter"] = ws.auto_filter.ref
out["rules"] = [[str(r.sqref), rule.formula[0]] for r in ws.conditional_formatting for rule in r.rules]
for other in wb.worksheets[1:]:
    out[other.title] = [[c.isoformat() if hasattr(c, "isoformat") else c for c in r]
                        for r in other.iter_rows(values_only=True)]
print(json.dumps({"r": out}))
)PY";
    return runPython(script, {path}).toObject();
}

// LibreOffice opens the workbook, calculates every formula again and saves
// it; `read` (a Python script) then reads the calculated copy.
QJsonValue readRecalculated(const QString& path, const char* read) {
    // A profile of its own keeps the run apart from the user's LibreOffice settings and from an
    // instance already open. The converted copy lies in here too and is deleted with the
    // directory, so it has to be read before this function returns.
    QTemporaryDir profile;
    // Opening a file for writing does not create its directory, so the profile's user directory
    // has to exist first.
    QDir(profile.path()).mkpath(QStringLiteral("user"));
    // LibreOffice keeps a workbook's stored results unless told to calculate
    // again on loading.
    QFile settings(profile.filePath(QStringLiteral("user/registrymodifications.xcu")));
    EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
    // Closed before LibreOffice starts, so that the setting is on disk when the profile is read.
    settings.close();
    // The copy keeps the workbook's file name, so a directory of its own stops the conversion from
    // writing over the source.
    const QString out = profile.filePath(QStringLiteral("out"));
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("xlsx"), QStringLiteral("--outdir"), out, path});
    // Allows three minutes, as the first start on an empty profile also has to set that profile
    // up.
    if (!office.waitForFinished(180000) || office.exitCode() != 0) {
        ADD_FAILURE() << "LibreOffice: " << office.readAllStandardError().toStdString();
        return {};
    }
    // From xlsx to xlsx the name stays as it was: fluxo.xlsx is read back as out/fluxo.xlsx.
    return runPython(read, {QDir(out).filePath(QFileInfo(path).fileName())});
}

// The first sheet's column G as LibreOffice calculates it, after `edit` (a
// cell and a value set with openpyxl) when given.
QJsonArray recalculatedBalances(const QString& path, const QString& editCell = {},
                                double editValue = 0) {
    // The edit is saved into the workbook at `path` itself, not into a copy, so later readings of
    // that file see it as well. openpyxl writes formulas without results, so the balances read
    // afterwards can only come from LibreOffice.
    static const char* edit = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
wb.worksheets[0][sys.argv[2]] = float(sys.argv[3])
wb.save(sys.argv[1])
print(json.dumps({"r": True}))
)PY";
    // Two fixed decimals keep the cents. QString::number's default of six significant digits would
    // turn 124456.78 into 124457 and move the balances by a wrong amount.
    if (!editCell.isEmpty())
        runPython(edit, {path, editCell, QString::number(editValue, 'f', 2)});
    // Row 8 is the first line under the headings in row 7, so line i of the report is element i of
    // the result. Reading to the last row takes in the total: two lines give three values, from
    // G8, G9 and G10. data_only asks for the calculated results, not the formulas.
    static const char* read = R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]
print(json.dumps({"r": [ws.cell(r, 7).value for r in range(8, ws.max_row + 1)]}))
)PY";
    return readRecalculated(path, read).toArray();
}

// A line for one day of March. Income and the day's balance are derived here, but the closing
// balance is taken as given, so the caller has to pass one that fits: line(4, 200, 50.25, 0, 0,
// 1250.75) has an income of 250.25, which added to an opening 1000.5 gives 1250.75. The pending
// amount enters none of these sums.
FlowLine line(int d, double recebimento, double cheque, double despesa, double pendente,
              double saldo) {
    FlowLine l;
    l.first = l.last = march(d);
    l.recebimento = recebimento;
    l.cheque = cheque;
    l.receita = recebimento + cheque;
    l.despesa = despesa;
    l.pendente = pendente;
    l.saldoDia = l.receita - despesa;
    l.saldoFinal = saldo;
    return l;
}

// The header the tests share and then adapt. The opening balance lands in B4, where the balance
// formulas start, and the minimum in B5, which the conditional format compares with. Periodicity
// and language keep their defaults, which give the Portuguese title of the synthetic report.
WorkbookHeader marchHeader() {
    WorkbookHeader h;
    h.companies = QStringLiteral("1,5");
    h.localCompany = QStringLiteral("< Todas >");
    h.from = march(1);
    h.to = march(31);
    h.baseDate = march(1);
    h.openingBalance = 1000.5;
    h.minimumBalance = 100;
    return h;
}

TEST(CashFlowWorkbook, ReadsAsTheReportWithTypedCellsLinksAndTheMinimumMarked) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fluxo.xlsx"));
    // The balances follow from the header's 1000.5: adding 250.25 gives 1250.75, and taking off
    // 1200.75 leaves 50, which is under the minimum of 100. The 30 pending on the second line does
    // not lower its balance.
    const std::vector<FlowLine> lines = {line(4, 200, 50.25, 0, 0, 1250.75),
                                         line(6, 0, 0, 1200.75, 30, 50)};
    // The amounts add up to the lines above: 200 and 50.25 on the 4th, 1200.75 and the pending 30
    // on the 6th. The first document has 2 March, a Saturday, as its second date but counts on
    // Monday the 4th, so the sheet has to keep the two dates apart.
    const std::vector<WorkbookDocument> documents = {
        {march(4), march(2), "R", "DUP-10", "Cliente A", "A", "Fim de semana", 200},
        {march(4), march(4), "RC", "CH-7", "Cliente B", "A", "", 50.25},
        {march(6), march(6), "D", "NF-99", "Fornecedor C", "A", "", 1200.75},
        {march(6), march(6), "D", "NF-100", "Fornecedor C", "N", "", 30},
    };
    const std::vector<WorkbookDocument> overdue = {
        {march(1), QDate(2024, 2, 20), "R", "DUP-1", "Cliente A", "A", "", 25}};
    writeCashFlowWorkbook(path, marchHeader(), lines, documents, overdue);

    const QJsonObject book = readWorkbook(path);
    EXPECT_EQ(book[QLatin1String("sheets")].toArray(),
              QJsonArray({"Fluxo de Caixa", "Documentos", "Atrasados"}));
    const QJsonObject cells = book[QLatin1String("cells")].toObject();
    // A cell that was not written gives an empty object, so its comparison fails instead of being
    // skipped.
    const auto cell = [&](const char* name) { return cells[QLatin1String(name)].toObject(); };
    // The type is the name of the Python type openpyxl reads: a formula is a "str", and a whole
    // number such as 100 is an "int" where 1000.5 is a "float".
    struct Expected {
        const char* cell;
        QJsonValue value;
        const char* type;
        const char* format;
    };
    // G8 starts from the opening balance by an absolute reference and G9 builds on G8. That chain
    // is what carries an edited amount down to the later days. Column F stands in none of the
    // balance formulas.
    const Expected expected[] = {
        {"A1", "Fluxo de Caixa Sintético", "str", "General"},
        {"B2", "1,5", "str", "General"},
        {"B3", "2024-03-01T00:00:00", "datetime", "dd/mm/yyyy"},
        {"B4", 1000.5, "float", "#,##0.00;[Red]-#,##0.00"},
        {"B5", 100, "int", "#,##0.00;[Red]-#,##0.00"},
        {"A7", "Data", "str", "General"},
        {"G7", "Saldo Atual", "str", "General"},
        {"A8", "2024-03-04T00:00:00", "datetime", "dd/mm/yyyy"},
        {"C8", 50.25, "float", "#,##0.00;[Red]-#,##0.00"},
        {"D8", "=B8+C8", "str", "#,##0.00;[Red]-#,##0.00"},
        {"G8", "=$B$4+D8-E8", "str", "#,##0.00;[Red]-#,##0.00"},
        {"G9", "=G8+D9-E9", "str", "#,##0.00;[Red]-#,##0.00"},
        {"F9", 30, "int", "#,##0.00;[Red]-#,##0.00"},
        {"A10", "Total", "str", "General"},
        {"E10", "=SUM(E8:E9)", "str", "#,##0.00;[Red]-#,##0.00"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.cell);
        EXPECT_EQ(cell(e.cell)[QLatin1String("v")], e.value);
        EXPECT_EQ(cell(e.cell)[QLatin1String("type")].toString(), QLatin1String(e.type));
        EXPECT_EQ(cell(e.cell)[QLatin1String("format")].toString(), QLatin1String(e.format));
    }
    // Each line links to its first document; the documents sheet lists them
    // from row 2 in the order of their days.
    EXPECT_EQ(cell("A8")[QLatin1String("link")].toString(), QStringLiteral("'Documentos'!A2"));
    // The 4th has two documents, on rows 2 and 3, so those of the 6th begin on row 4.
    EXPECT_EQ(cell("A9")[QLatin1String("link")].toString(), QStringLiteral("'Documentos'!A4"));
    const QJsonArray docs = book[QLatin1String("Documentos")].toArray();
    ASSERT_EQ(docs.size(), 6); // heading, four documents, total
    // Indices count from 0 and the heading is row 0, so docs[1] is sheet row 2; column 3 holds the
    // number and column 1 the date before the move to Monday.
    EXPECT_EQ(docs[1].toArray()[3].toString(), QStringLiteral("DUP-10"));
    EXPECT_EQ(docs[1].toArray()[1].toString(), QStringLiteral("2024-03-02T00:00:00"));
    EXPECT_EQ(docs[3].toArray()[3].toString(), QStringLiteral("NF-99"));
    // Index 7 is column H. The sum covers sheet rows 2 to 5, the four documents, and stands on row
    // 6.
    EXPECT_EQ(docs[5].toArray()[7].toString(), QStringLiteral("=SUM(H2:H5)"));
    const QJsonArray late = book[QLatin1String("Atrasados")].toArray();
    // The heading, the one overdue receipt and the total.
    ASSERT_EQ(late.size(), 3);
    EXPECT_EQ(late[1].toArray()[7].toDouble(), 25);
    // Freezing at B8 keeps rows 1 to 7 and column A in view while the rest scrolls.
    EXPECT_EQ(book[QLatin1String("freeze")].toString(), QStringLiteral("B8"));
    // The range ends at row 9, the last line, so that the total on row 10 is not filtered or
    // sorted along with the days.
    EXPECT_EQ(book[QLatin1String("filter")].toString(), QStringLiteral("A7:G9"));
    // One rule over the lines: the balance column against the minimum's cell.
    QJsonArray rules;
    rules.append(QJsonArray{"A8:G9", "$G8<$B$5"});
    EXPECT_EQ(book[QLatin1String("rules")].toArray(), rules);
}

// With weekly lines, column A holds a text that names the span in place of a date, and both the
// title and that column's heading follow the periodicity and the language.
TEST(CashFlowWorkbook, WeeksAndMonthsAreNamedLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("semanas.xlsx"));
    WorkbookHeader h = marchHeader();
    h.periodicity = Periodicity::Weekly;
    h.language = veska::i18n::Language::Spanish;
    // line() makes a single day, so the end is moved to 9 March to span the week from the 3rd. The
    // balance is 1000.5 + 10.
    FlowLine week = line(3, 10, 0, 0, 0, 1010.5);
    week.last = march(9);
    writeCashFlowWorkbook(path, h, {week}, {}, {});
    const QJsonObject book = readWorkbook(path);
    EXPECT_EQ(book[QLatin1String("sheets")].toArray(),
              QJsonArray({"Flujo de Caja", "Documentos", "Atrasados"}));
    const QJsonObject cells = book[QLatin1String("cells")].toObject();
    EXPECT_EQ(cells[QLatin1String("A1")].toObject()[QLatin1String("v")].toString(),
              QStringLiteral("Flujo de Caja Semanal"));
    EXPECT_EQ(cells[QLatin1String("A7")].toObject()[QLatin1String("v")].toString(),
              QStringLiteral("Semana"));
    EXPECT_EQ(cells[QLatin1String("A8")].toObject()[QLatin1String("v")].toString(),
              QStringLiteral("03/03 al 09/03/2024"));
    // The week has no documents, so there is nothing to link to. A cell missing from the result
    // would give undefined, which isNull() does not accept, so this also shows that A8 was read.
    EXPECT_TRUE(cells[QLatin1String("A8")].toObject()[QLatin1String("link")].isNull());
}

// A run compared with a snapshot adds a sheet of what changed: each changed
// document with its change's code and its effect, and the effects' sum and
// the check row as formulas that LibreOffice calculates to the closing
// balance now.
TEST(CashFlowWorkbook, TheComparisonSheetAddsTheEffectsUpToTheClosingBalanceNow) {
    // The figures are chosen to close: the effects -50, -30 and 12.34 add up to -67.66, and 1250 -
    // 67.66 is the 1182.34 given as the closing balance now. The documents gone and new leave the
    // days and amounts of the other side unset.
    Comparison c;
    c.closingThen = 1250;
    c.closingNow = 1182.34;
    c.changes = {{.change = Change::Partial,
                  .tipo = "R",
                  .documento = "R-12",
                  .entidade = "Cliente 11",
                  .dayThen = march(12),
                  .dayNow = march(12),
                  .amountThen = 150,
                  .amountNow = 100,
                  .effect = -50},
                 {.change = Change::Gone,
                  .tipo = "D",
                  .documento = "P-N",
                  .dayThen = march(15),
                  .amountThen = 30,
                  .effect = -30},
                 {.change = Change::New,
                  .tipo = "R",
                  .documento = "R-NOVO",
                  .dayNow = march(20),
                  .amountNow = 12.34,
                  .effect = 12.34}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("comparado.xlsx"));
    // The comparison is passed by pointer as the last argument; the tests that leave it out get
    // three sheets.
    writeCashFlowWorkbook(path, marchHeader(), {line(6, 250, 0, 0, 0, 1250.5)}, {}, {}, &c);

    const QJsonObject book = readWorkbook(path);
    EXPECT_EQ(book[QLatin1String("sheets")].toArray(),
              QJsonArray({"Fluxo de Caixa", "Documentos", "Atrasados", "Comparação"}));
    const QJsonArray rows = book[QStringLiteral("Comparação")].toArray();
    // Three rows come before the headings, then the headings at index 3, the three changes at 4 to
    // 6, the sum at 7 and the check row at 8.
    ASSERT_EQ(rows.size(), 9) << QJsonDocument(rows).toJson().toStdString();
    // Row and column count from 0, so cell(7, 8) is I8 on the sheet and cell(4, 0) is A5.
    const auto cell = [&](int row, int column) -> QJsonValue {
        return rows[row].toArray().at(column);
    };
    EXPECT_EQ(cell(3, 3), "Mudança");
    EXPECT_EQ(cell(4, 0), "R-12");
    EXPECT_EQ(cell(4, 3), "PARCIAL");
    EXPECT_EQ(cell(5, 3), "SAIU");
    EXPECT_TRUE(cell(5, 5).isNull()) << "a document gone has no day now";
    EXPECT_EQ(cell(6, 3), "NOVO");
    EXPECT_EQ(cell(7, 8), "=SUM(I5:I7)");
    // The check adds the effects' sum to the earlier closing balance in C1. Once calculated, it
    // has to equal C2, the closing balance now.
    EXPECT_EQ(cell(8, 8), "=C1+I8");

    // Takes the effects' sum, the check row and the closing balance now, in that order.
    static const char* read = R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], data_only=True)["Comparação"]
print(json.dumps({"r": [ws["I8"].value, ws["I9"].value, ws["C2"].value]}))
)PY";
    const QJsonArray calculated = readRecalculated(path, read).toArray();
    // A failed conversion gives an empty array, so the test stops here before it indexes into it.
    ASSERT_EQ(calculated.size(), 3);
    EXPECT_NEAR(calculated[0].toDouble(), -67.66, 1e-9);
    EXPECT_NEAR(calculated[1].toDouble(), calculated[2].toDouble(), 1e-9)
        << "then + the effects = now";
}

// The statement's days on the hand-made ERP, on each engine: LibreOffice's
// balances are the report's, and editing a payment moves what follows.
class WorkbookOnTheStatement : public veska::test::EngineTest {
protected:
    // Adds to the March ERP twelve receivables on the even days 4 to 26 and twelve payables on the
    // odd days 5 to 27. The large amounts with odd cents, such as 98765.43 and 98765.50, make a
    // balance that loses cents show up in the comparison.
    void SetUpOnEngine() override {
        using namespace veska::test;
        erp.exec(scenario::marchErp());
        for (int i = 0; i < 12; ++i) {
            erp.exec(insert(Receivable{
                .id = 100 + i, .vencimento = march(4 + 2 * i), .valor = 98765.43 + i * 0.07}));
            erp.exec(insert(
                Payable{.id = 200 + i, .vencimento = march(5 + 2 * i), .valor = 123456.78 - i}));
        }
    }
    veska::test::ErpDatabase erp;
    // Declared after erp because it is made from it: members are built in this order and destroyed
    // in reverse, so the component goes before its database.
    std::unique_ptr<veska::data::Database> component = erp.component(QStringLiteral("Data_Base"));
};

TEST_P(WorkbookOnTheStatement, LibreOfficeCalculatesTheReportsBalances) {
    const veska::test::ReportParams p{
        .saldoInicial = 250000.1, .dataInicial = march(1), .dataFinal = march(31)};
    const std::vector<FlowLine> days = veska::test::syntheticDayLines(p);
    ASSERT_GT(days.size(), 15u); // weekends move some titles onto the same day
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fluxo.xlsx"));
    WorkbookHeader h = marchHeader();
    // The first balance formula starts from the header's opening balance, so it has to be the one
    // the days were worked out with.
    h.openingBalance = p.saldoInicial;
    writeCashFlowWorkbook(path, h, days, {}, {});

    QJsonArray balances = recalculatedBalances(path);
    ASSERT_EQ(balances.size(), static_cast<int>(days.size()) + 1); // the lines and the total
    // Half a cent of tolerance: differences in floating-point sums pass, while a balance wrong by
    // a whole cent fails.
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_NEAR(balances[static_cast<int>(i)].toDouble(), days[i].saldoFinal, 0.005) << i;
    // In the balance column the total row repeats the last line's closing balance; it does not add
    // the balances up.
    EXPECT_NEAR(balances.last().toDouble(), days.back().saldoFinal, 0.005);

    // The second line's payment (E9) raised by 1000: that line and every
    // later one end 1000 lower.
    balances = recalculatedBalances(path, QStringLiteral("E9"), days[1].despesa + 1000);
    ASSERT_EQ(balances.size(), static_cast<int>(days.size()) + 1);
    // The line before the edited one has to stay as it was, which shows that the change moves down
    // the column and not up.
    EXPECT_NEAR(balances[0].toDouble(), days[0].saldoFinal, 0.005);
    for (std::size_t i = 1; i < days.size(); ++i)
        EXPECT_NEAR(balances[static_cast<int>(i)].toDouble(), days[i].saldoFinal - 1000, 0.005)
            << i;
}

// The report's workbook lists on its documents sheet the documents of the
// period, and on its overdue sheet the overdue receipts, row for row as the
// drill-down lists them.
TEST_P(WorkbookOnTheStatement, ItsDocumentSheetsListTheDrillDownsRows) {
    using namespace veska::test;
    // Both fall due before the base date of 1 March, which makes them overdue receipts. They are
    // the two rows expected on the overdue sheet.
    erp.exec(insert(Receivable{.id = 300, .vencimento = QDate(2024, 2, 20), .valor = 25}));
    erp.exec(insert(Receivable{.id = 301, .vencimento = QDate(2024, 2, 27), .valor = 12.5}));
    CashFlowRequest r;
    r.from = march(1);
    r.to = march(31);
    r.baseDate = march(1);
    r.openingBalance = 250000.1;
    CashFlowReport report;
    report.prepare(r);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fluxo.xlsx"));
    report.writeWorkbook(path);
    const QJsonObject book = readWorkbook(path);

    // Number and amount of each row, as the sheet and the drill-down have them.
    const auto sheetRows = [&book](const char* sheet) {
        // Each row becomes its number and amount with two decimals, such as "DUP-1|25.00", so that
        // both lists compare as text in the same order. Column 3 is the number and column 7 the
        // amount. With i + 1 < size the total is left out, and a sheet that was not read gives no
        // rows.
        QStringList rows;
        const QJsonArray all = book[QLatin1String(sheet)].toArray();
        for (int i = 1; i + 1 < all.size(); ++i) // the heading, the rows, the total
            rows << all[i].toArray()[3].toString() + u'|' +
                        QString::number(all[i].toArray()[7].toDouble(), 'f', 2);
        return rows;
    };
    // Lists the rows by the drill-down's own SQL: 0 asks for the documents of the period, 1 for
    // the overdue receipts. Field types and parameters are set before the query opens.
    const auto drillDown = [&report](int atrasados) {
        veska::data::Query q;
        q.setSql(documentosSql());
        for (const auto& [name, type] : documentosFieldTypes())
            q.setFieldType(name, type);
        // Works on a copy of the report's parameters, so widening the days to the whole period
        // leaves the report itself unchanged.
        StatementParameters p = report.parameters();
        p.diaInicial = report.request().from;
        p.diaFinal = report.request().to;
        p.atrasados = atrasados;
        bindStatementParameters(q, p);
        q.open();
        QStringList rows;
        // The number is trimmed on this side only, so the sheet has to hold it without padding for
        // the rows to match.
        for (q.first(); !q.eof(); q.next())
            rows << q.fieldByName("NUMERO_DOCUMENTO").asString().trimmed() + u'|' +
                        QString::number(q.fieldByName("VALOR").asFloat(), 'f', 2);
        return rows;
    };
    const QStringList documents = drillDown(0), overdue = drillDown(1);
    // The set-up alone puts 24 titles in March. The bound keeps two empty lists from passing as
    // equal.
    EXPECT_GT(documents.size(), 20);
    EXPECT_EQ(overdue.size(), 2);
    EXPECT_EQ(sheetRows("Documentos"), documents);
    EXPECT_EQ(sheetRows("Atrasados"), overdue);
    report.close();
}

// Repeats both tests of the fixture on each engine, with the engine in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, WorkbookOnTheStatement,
                         ::testing::ValuesIn(veska::test::allEngines()), veska::test::engineName);

} // namespace
