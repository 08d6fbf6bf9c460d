// What a worksheet carries beyond typed values, read back by openpyxl: the
// look of each cell (number format, font, fill, rules), formulas with their
// values, links to places in the workbook, frozen headings, an autofilter,
// conditional formats and merged cells; in both writing modes.
#include "platform/error.h"
#include "platform/sheet/xlsxfile.h"
#include "tests/support/errorof.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace veska::sheet;
using veska::test::errorOf;

namespace {

// Everything openpyxl reads of the workbook, as JSON: per sheet its cells by
// name (value, formula, format, bold, fill, rules, link), the frozen cell,
// the filter, the merged ranges and the conditional formats.
QJsonObject readLook(const QString& path) {
    // The workbook is loaded without data_only, so openpyxl hands back a formula's text, not its
    // stored result. Cells with neither value nor link are skipped, and dates become ISO text
    // because JSON has no date type.
    static const char* script = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"calc": bool(wb.calculation and wb.calculation.fullCalcOnLoad)}
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and c.hyperlink is None:
                continue
            fill = c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None
            cells[c.coordinate] = {
                "value": c.value if not hasattr(c.value, "isoformat") else c.value.isoformat(),
                "format": c.number_format, "bold": bool(c.font.b), "fill": fill,
                "align": c.alignment.horizontal, "top": c.border.top.style,
                "bottom": c.border.bottom.style,
                "link": c.hyperlink.location if c.hyperlink else None}
    rules = []
    for rng in ws.conditional_formatting:
        for rule in rng.rules:
            rules.append({"range": str(rng.sqref), "formula": rule.formula,
                          "fill": rule.dxf.fill.fgColor.rgb if rule.dxf.fill else None})
    out[ws.title] = {"cells": cells, "freeze": ws.freeze_panes, "filter": ws.auto_filter.ref,
                     "merged": [str(r) for r in ws.merged_cells.ranges], "rules": rules}
print(json.dumps(out, default=str))
)PY";
    QProcess p;
    // The path travels as its own argument, with no shell to split it, and arrives in the script
    // as sys.argv[1].
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // A missing interpreter, a run longer than two minutes and a nonzero exit code all end here,
    // with Python's own error text in the test report.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        // ADD_FAILURE does not stop the test. The caller goes on with an empty object, whose
        // lookups give empty strings, zeros and false.
        return {};
    }
    // json.dumps escapes non-ASCII characters by default, so accented text comes through whatever
    // the encoding of the standard output.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The parameter is the writing mode, so one test body states what both modes must produce.
class SheetLookTest : public ::testing::TestWithParam<XlsxFile::Mode> {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // GoogleTest builds a new fixture for each run, so the two modes can use the same file name
    // without meeting each other's output.
    QTemporaryDir dir;
};

TEST_P(SheetLookTest, CellsKeepTheirLookFormulasAndLinks) {
    XlsxFile file(path("look.xlsx"), GetParam());
    const int flow = file.addSheet(QStringLiteral("Fluxo"));
    const int documents = file.addSheet(QStringLiteral("Documentos"));
    CellFormat money;
    // The part after the semicolon applies to negative numbers: 1500.25 uses the first pattern,
    // -499.75 the red one.
    money.numberFormat = QStringLiteral("#,##0.00;[Red]-#,##0.00");
    CellFormat heading;
    heading.bold = true;
    heading.fill = QColor(0x1F, 0x4E, 0x79);
    heading.fontColor = Qt::white;
    heading.align = CellFormat::Align::Center;
    heading.bottomRule = true;
    const int amount = file.addFormat(money);
    const int head = file.addFormat(heading);
    EXPECT_EQ(file.addFormat(money), amount) << "one look, one index";
    CellFormat dayMonth;
    dayMonth.numberFormat = QStringLiteral("dd/mm");
    const int shortDate = file.addFormat(dayMonth);

    // Two rows and one column stay in view, so the first cell that scrolls is row 2, column 1
    // counted from zero: B3. Freezing has to precede the first row, as the refusal cases show.
    file.freezePanes(flow, 2, 1);
    // Positions count from zero while cell names count rows from one: (2, 1) here is read back as
    // B3.
    file.writeString(flow, 0, 0, QStringLiteral("Fluxo de caixa"), head);
    file.writeString(flow, 1, 0, QStringLiteral("Data"), head);
    file.writeString(flow, 1, 1, QStringLiteral("Saldo"), head);
    // No format is passed, so the writer picks one; a midnight value is expected to come back as
    // dd/mm/yyyy. The next date passes its own format, which must win.
    file.writeDateTime(flow, 2, 0, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    file.writeNumber(flow, 2, 1, 1500.25, amount);
    file.writeDateTime(flow, 3, 0, QDateTime(QDate(2024, 3, 2), QTime(0, 0)), shortDate);
    // The caller supplies the result beside the formula: 1500.25 - 2000 = -499.75.
    file.writeFormula(flow, 3, 1, QStringLiteral("=B3-2000"), -499.75, amount);
    // A4 already holds a date. The link must leave its value and its dd/mm format alone, and both
    // are checked below.
    file.setHyperlink(flow, 3, 0, QStringLiteral("'Documentos'!A2"), QStringLiteral("documentos"));
    // Ranges are first row, first column, last row, last column, with both ends included: {0, 0,
    // 0, 1} is A1:B1.
    file.mergeCells(flow, {0, 0, 0, 1});
    file.setAutoFilter(flow, {1, 0, 3, 1});
    CellFormat below;
    below.fill = QColor(0xFF, 0xC7, 0xCE);
    // The condition is written for the top left cell of the range and shifts with the row, while
    // the dollar sign holds column B. Row 4 tests B4, -499.75, so A4 and B4 are both filled; row 3
    // is not. It takes no leading equals sign, unlike writeFormula.
    file.addConditionalFormat(flow, {2, 0, 3, 1}, QStringLiteral("$B3<0"), below);
    // The ampersand and angle brackets are markup in the sheet's XML, so they come back unchanged
    // only if they were escaped.
    file.writeString(documents, 1, 0, QStringLiteral("Duplicata 123 & <filho>"));
    file.commit(path("look.xlsx"));

    const QJsonObject book = readLook(path("look.xlsx"));
    EXPECT_TRUE(book[QLatin1String("calc")].toBool()) << "formulas are calculated on opening";
    const QJsonObject sheet = book[QLatin1String("Fluxo")].toObject();
    const QJsonObject cells = sheet[QLatin1String("cells")].toObject();
    const auto cell = [&](const char* name) { return cells[QLatin1String(name)].toObject(); };
    EXPECT_EQ(cell("A1")[QLatin1String("bold")].toBool(), true);
    // openpyxl gives colours as alpha, red, green, blue in hex, hence the FF before 1F4E79.
    EXPECT_EQ(cell("A1")[QLatin1String("fill")].toString(), QStringLiteral("FF1F4E79"));
    EXPECT_EQ(cell("A1")[QLatin1String("align")].toString(), QStringLiteral("center"));
    EXPECT_EQ(cell("A1")[QLatin1String("bottom")].toString(), QStringLiteral("thin"));
    EXPECT_EQ(cell("B3")[QLatin1String("value")].toDouble(), 1500.25);
    EXPECT_EQ(cell("B3")[QLatin1String("format")].toString(),
              QStringLiteral("#,##0.00;[Red]-#,##0.00"));
    // The heading's look must not spill over to a cell written with another format index.
    EXPECT_EQ(cell("B3")[QLatin1String("bold")].toBool(), false);
    EXPECT_EQ(cell("A3")[QLatin1String("format")].toString(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(cell("A4")[QLatin1String("format")].toString(), QStringLiteral("dd/mm"));
    EXPECT_EQ(cell("A4")[QLatin1String("value")].toString(), QStringLiteral("2024-03-02T00:00:00"));
    EXPECT_EQ(cell("B4")[QLatin1String("value")].toString(), QStringLiteral("=B3-2000"));
    EXPECT_EQ(cell("A4")[QLatin1String("link")].toString(), QStringLiteral("'Documentos'!A2"));
    EXPECT_EQ(sheet[QLatin1String("freeze")].toString(), QStringLiteral("B3"));
    EXPECT_EQ(sheet[QLatin1String("filter")].toString(), QStringLiteral("A2:B4"));
    EXPECT_EQ(sheet[QLatin1String("merged")].toArray().at(0).toString(), QStringLiteral("A1:B1"));
    const QJsonObject rule = sheet[QLatin1String("rules")].toArray().at(0).toObject();
    EXPECT_EQ(rule[QLatin1String("range")].toString(), QStringLiteral("A3:B4"));
    EXPECT_EQ(rule[QLatin1String("formula")].toArray().at(0).toString(), QStringLiteral("$B3<0"));
    EXPECT_EQ(rule[QLatin1String("fill")].toString(), QStringLiteral("FFFFC7CE"));
    const QJsonObject other =
        book[QLatin1String("Documentos")].toObject()[QLatin1String("cells")].toObject();
    EXPECT_EQ(other[QLatin1String("A2")].toObject()[QLatin1String("value")].toString(),
              QStringLiteral("Duplicata 123 & <filho>"));
    // isNull is true for a JSON null but not for an absent key, so this also shows that the cell
    // was read.
    EXPECT_TRUE(other[QLatin1String("A2")].toObject()[QLatin1String("link")].isNull());
}

TEST_P(SheetLookTest, AWorkbookWithoutFormulasAsksForNoCalculation) {
    // The counterpart of the calc check above: one plain number must not make the workbook
    // recalculate when opened.
    XlsxFile file(path("plain.xlsx"), GetParam());
    file.writeNumber(file.addSheet(QStringLiteral("A")), 0, 0, 1);
    file.commit(path("plain.xlsx"));
    EXPECT_FALSE(readLook(path("plain.xlsx"))[QLatin1String("calc")].toBool());
}

INSTANTIATE_TEST_SUITE_P(Modes, SheetLookTest,
                         ::testing::Values(XlsxFile::Mode::InMemory, XlsxFile::Mode::Streaming),
                         [](const auto& info) {
                             // These become test name suffixes, for which GoogleTest accepts
                             // letters, digits and underscores.
                             return info.param == XlsxFile::Mode::InMemory ? "InMemory"
                                                                           : "Streaming";
                         });

// What the writer refuses, each with its own words; nothing is left behind.
struct Refusal {
    // Serves as the test's name suffix, so it must be unique in the table and free of spaces.
    const char* name;
    // Receives the open file and the index of its one sheet, and makes the call that must be
    // refused.
    std::function<void(XlsxFile&, int sheet)> act;
    // A fragment of the message in UTF-8; the test looks for it inside the whole text, so the rest
    // of the wording may change.
    const char* words;
};

class SheetLookRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(SheetLookRefusalTest, IsRefusedWithItsReason) {
    QTemporaryDir dir;
    XlsxFile file(dir.filePath("x.xlsx"), XlsxFile::Mode::Streaming);
    const int sheet = file.addSheet(QStringLiteral("A"));
    const QString error = errorOf([&] { GetParam().act(file, sheet); });
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().words))) << error.toStdString();
    // Abandoning comes before the listing, which includes hidden files so that a leftover working
    // file would show up too.
    file.abandon();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Calls count from zero but the messages use cell names, so {3, 0, 1, 2} is reported as A4:C2,
// whose last row lies above its first. Format 7 is unknown because the test registers none.
const Refusal kRefusals[] = {
    {"UnknownFormat", [](XlsxFile& f, int s) { f.writeNumber(s, 0, 0, 1, 7); },
     "formato de célula 7 não existe"},
    {"FrozenAfterTheFirstRow",
     [](XlsxFile& f, int s) {
         f.writeNumber(s, 0, 0, 1);
         f.freezePanes(s, 1, 0);
     },
     "antes da primeira linha"},
    {"InvertedRange",
     [](XlsxFile& f, int s) {
         f.setAutoFilter(s, {3, 0, 1, 2});
     },
     "intervalo A4:C2 está invertido"},
    {"EmptyFormula", [](XlsxFile& f, int s) { f.writeFormula(s, 0, 0, QStringLiteral("="), 0); },
     "fórmula da célula A1"},
    {"EmptyCondition",
     [](XlsxFile& f, int s) {
         f.addConditionalFormat(s, {0, 0, 1, 1}, QString(), CellFormat{});
     },
     "condição do formato do intervalo A1:B2"},
    {"LinkWithoutPlace", [](XlsxFile& f, int s) { f.setHyperlink(s, 0, 0, QStringLiteral(" ")); },
     "destino do link da célula A1"},
    {"RangeOutsideTheSheet",
     [](XlsxFile& f, int s) {
         // Rows count from zero, so kMaxRows as a last row is already one past the end.
         f.mergeCells(s, {0, 0, kMaxRows, 0});
     },
     "fora da planilha"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SheetLookRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
