// Generation of banded reports over a SQLite query, checked through the
// display lists: memos, before-print handlers, variables, errors, the model,
// hot spots and appendices.
#include "movementfixture.h"
#include "reporttestsupport.h"

#include "platform/report/pagepainter.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"
#include "tests/support/sqlquerypipeline.h"

#include <gtest/gtest.h>

#include <memory>

using namespace veska::report;
using veska::test::SqlQueryPipeline;
using namespace reporttest;

namespace {

// ---------------------------------------------------------------- stretching

TEST_F(ReportMovement, MemoStretchesItsLineAndTheRulesFollow) {
    // Each row lists date, document, amount, remark, order and section. The remark of D2 has a
    // blank middle line, so it is three lines tall but has two lines of text.
    addRows({
        {serial(QDate(2024, 3, 4)), "D1", 1.0, "curta", 1, ""},
        {serial(QDate(2024, 3, 4)), "D2", 1.0, "linha 1\n\nlinha 3", 1, ""},
        {serial(QDate(2024, 3, 4)), "D3", 1.0, "fim", 1, ""},
    });
    usePipeline();
    report.detail().setHeight(5);
    report.detail().addDBText("documento", "DOCUMENTO", {0, 0, 30, 5});
    auto* memo = report.detail().addMemo("observacao", {40, 0, 60, 5});
    memo->setField("OBSERVACAO");
    memo->setStretch(true);
    memo->setFont("Arial", 8);
    auto* column = report.detail().addLine("coluna", {38, 0, 1, 5});
    // A rule at the left edge runs down the band, so stretching with the parent has to make it
    // longer. The check on columns[1] expects three memo lines instead of 5 mm.
    column->setPosition(LinePosition::Left);
    column->setStretchWithParent(true);
    auto* under = report.detail().addLine("sublinha", {0, 0, 100, 5});
    // A rule at the bottom keeps its length and has to move down when the band grows, hence shift
    // rather than stretch.
    under->setPosition(LinePosition::Bottom);
    under->setShiftWithParent(true);

    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    const auto docs = page.itemsOf(u"documento");
    const auto lines = page.itemsOf(u"observacao");
    ASSERT_EQ(docs.size(), 3u);
    // The list holds lines of text, and the blank one leaves no item. Indexes 1 and 2 therefore
    // both belong to D2, and index 3 is "fim".
    ASSERT_EQ(lines.size(), 4u); // "curta", "linha 1", "linha 3", "fim"
    const qreal lineHeight = lines[1]->rect.height();
    // The designed 5 mm in points: 5 * 72 / 25.4 is about 14.17.
    const qreal designed = 5 * 72 / 25.4;
    // If three lines fitted into the designed band it would not grow, and the heights expected
    // below would be wrong. A change of font or band height has to keep this true.
    ASSERT_GT(3 * lineHeight, designed) << "the fixture needs a memo taller than its band";

    // The empty line stays: "linha 3" is two lines under "linha 1".
    EXPECT_EQ(lines[1]->text, "linha 1");
    EXPECT_EQ(lines[2]->text, "linha 3");
    EXPECT_NEAR(lines[2]->rect.top() - lines[1]->rect.top(), 2 * lineHeight, 0.01);
    // Lines without a long remark keep the designed height.
    EXPECT_NEAR(docs[1]->rect.top() - docs[0]->rect.top(), designed, 0.01);
    // The stretched line is three memo lines tall.
    const qreal stretched = 3 * lineHeight;
    // The distance from one document to the next is the height of the band between them, so this
    // measures the band of D2.
    EXPECT_NEAR(docs[2]->rect.top() - docs[1]->rect.top(), stretched, 0.01);
    const auto columns = page.itemsOf(u"coluna");
    EXPECT_NEAR(columns[1]->rect.height(), stretched, 0.01);
    EXPECT_NEAR(columns[0]->rect.height(), designed, 0.01);
    const auto rules = page.itemsOf(u"sublinha");
    // The expected top is 0.375 points above the lower edge of the stretched band, not on the edge
    // itself.
    EXPECT_NEAR(rules[1]->rect.top(), docs[1]->rect.top() + stretched - 0.75 / 2, 0.01);
}

TEST_F(ReportMovement, MemoLongerThanAPageContinuesOnTheNextPagesWithNothingLost) {
    // Numbered paragraphs, "parte 001" to "parte 150", make a lost, repeated or misplaced line
    // show up in the comparison at the end.
    QStringList paragraphs;
    for (int i = 1; i <= 150; ++i)
        paragraphs << QString("parte %1").arg(i, 3, 10, QChar('0'));
    // The second row has no remark of its own. It is there to show where printing resumes once the
    // long memo has ended.
    addRows({{serial(QDate(2024, 3, 4)), "LONGO", 1.0, paragraphs.join('\n'), 1, ""},
             {serial(QDate(2024, 3, 4)), "SEGUINTE", 1.0, "", 1, ""}});
    usePipeline();
    plainList();
    auto* memo = report.detail().addMemo("observacao", {45, 0, 100, 4});
    memo->setField("OBSERVACAO");
    memo->setStretch(true);

    const auto pages = generate(report);
    // The exact page count is left open because it depends on the line height of the font.
    ASSERT_GE(pages.size(), 2u);
    QStringList printed;
    // An A4 page of 297 mm less the bottom margin of 10 and the page footer of 6 puts the footer
    // at 281 mm, about 796.5 points. No memo line may reach below it.
    const qreal footerTop = (297 - 10 - 6) * 72 / 25.4;
    for (const Page& page : pages)
        for (const DisplayItem* line : page.itemsOf(u"observacao")) {
            printed << line->text;
            EXPECT_LE(line->rect.bottom(), footerTop + 0.01) << line->text.toStdString();
        }
    // The lines were gathered page by page, so equality proves order as well as completeness
    // across the page breaks.
    EXPECT_EQ(printed, paragraphs);
    // The next row follows the end of the remark.
    EXPECT_EQ(pageOf(pages, "SEGUINTE"), int(pages.size()));
}

TEST_F(ReportMovement, MemoWrapsAtWordsWithinItsWidth) {
    const QString remark = "uma observação bastante longa que não cabe numa linha só e "
                           "precisa quebrar entre as palavras";
    addRows({{serial(QDate(2024, 3, 4)), "D1", 1.0, remark, 1, ""}});
    usePipeline();
    report.detail().setHeight(5);
    auto* memo = report.detail().addMemo("observacao", {0, 0, 40, 5});
    memo->setField("OBSERVACAO");
    memo->setStretch(true);
    const auto pages = generate(report);
    const auto lines = pages[0].itemsOf(u"observacao");
    ASSERT_GT(lines.size(), 1u);
    QStringList words;
    TextMetrics metrics;
    for (const DisplayItem* line : lines) {
        // Each line is measured with the font it carries, against the 40 mm of the memo, about
        // 113.4 points.
        EXPECT_LE(metrics.width(line->font, line->text), 40 * 72 / 25.4 + 0.01);
        words << line->text.split(' ');
    }
    // A break inside a word would add a space when the pieces are joined, and a space left at the
    // end of a line would give two. Equality rules out both.
    EXPECT_EQ(words.join(' '), remark); // broken between words only
}

// ---------------------------------------------------------------- BeforePrint

TEST_F(ReportMovement, BeforePrintHidesAndShrinksBandsAndComponents) {
    addRows({
        {serial(QDate(2024, 3, 4)), "R1", 10.0, "", 1, ""},
        {serial(QDate(2024, 3, 4)), "P1", 20.0, "aguardando", 2, "Pagamentos"},
    });
    // The section group breaks on ORDEM, so the rows have to arrive sorted by it.
    usePipeline("select * from movimento order by ordem");
    report.detail().setHeight(5);
    report.detail().addDBText("documento", "DOCUMENTO", {0, 0, 30, 5});
    auto* remark = report.detail().addDBText("observacao", "OBSERVACAO", {40, 0, 40, 5});
    // The handler runs with the pipeline on the row about to print. It sets the visibility both
    // ways because the same component serves every row and keeps its last state.
    report.detail().beforePrint = [&] {
        remark->setVisible(pipeline->value("ORDEM").toInt() == 2);
    };
    Group& section = report.addGroup("secao", "ORDEM");
    section.header().setHeight(8);
    section.header().addDBText("secaoTitulo", "SECAO", {0, 0, 60, 5});
    // The rule lies 6 mm down, which is outside the band once its height is 0, so the handler
    // hides it as well as shrinking the band.
    auto* rule = section.header().addLine("secaoRegra", {0, 6, 190, 1});
    section.header().beforePrint = [&] {
        const bool titled = !pipeline->value("SECAO").toString().trimmed().isEmpty();
        // One band object prints the headers of both groups, so the height is set in either case:
        // 0 for the group of R1, then back to 8 for that of P1.
        section.header().setHeight(titled ? 8 : 0);
        rule->setVisible(titled);
    };
    report.summary().setHeight(10);
    report.summary().addLabel("resumo", "Resumo", {0, 0, 30, 5});
    report.summary().beforePrint = [&] { report.summary().setVisible(false); };

    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    const qreal mm = 72 / 25.4;
    // The untitled section takes no room and draws no rule.
    const DisplayItem* r1 = page.findText(u"R1");
    ASSERT_TRUE(r1);
    // This report has no page header, so with a section header of height 0 the first row starts
    // right at the top margin of 10 mm.
    EXPECT_NEAR(r1->rect.top(), 10 * mm, 0.01);
    EXPECT_EQ(page.itemsOf(u"secaoRegra").size(), 1u);
    // The titled section has its height: the payment is 8 mm under its title.
    const DisplayItem* title = page.findText(u"Pagamentos");
    ASSERT_TRUE(title);
    EXPECT_NEAR(page.findText(u"P1")->rect.top() - title->rect.top(), 8 * mm, 0.01);
    // The remark shows in the payments row only; the summary is hidden.
    EXPECT_TRUE(page.findText(u"aguardando"));
    EXPECT_EQ(page.itemsOf(u"observacao").size(), 1u);
    EXPECT_FALSE(page.findText(u"Resumo"));
}

TEST_F(ReportMovement, ReportBeforePrintRunsOnceBeforeTheData) {
    addDays(1, 1);
    usePipeline();
    plainList();
    auto* box = report.pageHeader().addCheckBox("compras", {0, 9, 3, 3});
    int calls = 0;
    report.beforePrint = [&] {
        ++calls;
        box->setChecked(true);
    };
    // Asking for the page count must not run the handler a second time; a repeated run would make
    // the counter 2.
    report.setTwoPasses(true);
    const auto pages = generate(report);
    EXPECT_EQ(calls, 1);
    // A checked box is its frame and the two strokes of the X.
    EXPECT_EQ(pages[0].itemsOf(u"compras").size(), 3u);
}

// ---------------------------------------------------------------- values

TEST_F(ReportMovement, BlankWhenZeroLeavesZeroAmountsAndZeroDatesEmpty) {
    db.exec("create table titulo (documento text, valor real, vencimento real)");
    // T1 holds real zeros, T2 real values, and T3 has neither amount nor date, so zero and missing
    // values are both covered.
    db.insert("titulo", {"documento", "valor", "vencimento"},
              {{"T1", 0.0, 0.0}, {"T2", 1500.5, serial(QDate(2024, 3, 15))}, {"T3", {}, {}}});
    pipeline = std::make_unique<SqlQueryPipeline>(db.database(),
                                                  "select * from titulo order by documento");
    // The dates are stored as real serial numbers, so the pipeline has to be told that the column
    // is a date before a date format can apply.
    pipeline->setFieldType("VENCIMENTO", FieldType::Date);
    report.setPipeline(pipeline.get());
    report.detail().setHeight(5);
    report.detail().addDBText("documento", "DOCUMENTO", {0, 0, 20, 5});
    auto* valor = report.detail().addDBText("valor", "VALOR", {30, 0, 30, 5});
    // The third section of this format would print "0" for a zero amount. Blank-when-zero has to
    // win over it for T1.
    valor->setDisplayFormat("#,0.00;-#,0.00;0");
    valor->setBlankWhenZero(true);
    auto* vencimento = report.detail().addDBText("vencimento", "VENCIMENTO", {70, 0, 30, 5});
    vencimento->setDisplayFormat("dd/mm/yyyy");
    vencimento->setBlankWhenZero(true);

    const auto pages = generate(report);
    // A blanked value leaves no item at all rather than an empty text, so T1 and T3 contribute
    // just their document.
    EXPECT_EQ(pages[0].texts(), QStringList({"T1", "T2", "1.500,50", "15/03/2024", "T3"}));
}

TEST_F(ReportMovement, SystemVariablesPrintTheGenerationMoment) {
    addDays(1, 1);
    usePipeline();
    report.pageFooter().setHeight(5);
    report.pageFooter().addSystemVariable("emissao", SystemVariableKind::PrintDateTime,
                                          {0, 0, 50, 5});
    auto* date = report.pageFooter().addSystemVariable("data", SystemVariableKind::PrintDate,
                                                       {60, 0, 50, 5});
    // The quoted part is copied literally and mmmm gives the month's name, in Portuguese here.
    date->setDisplayFormat("dd 'de' mmmm");
    const auto pages = generate(report);
    // No display format is set on this one, so the text also pins the default for date and time.
    // The exact seconds need a generation moment held fixed by the fixture.
    EXPECT_EQ(pages[0].itemsOf(u"emissao")[0]->text, "08/03/2024 09:30:05");
    EXPECT_EQ(pages[0].itemsOf(u"data")[0]->text, "08 de março");
}

TEST_F(ReportMovement, VariableTakesItsValueFromBeforePrintAndFormatsAsCurrency) {
    addDays(1, 1);
    usePipeline();
    report.summary().setHeight(5);
    auto* saldo = report.summary().addVariable("saldo", {0, 0, 50, 5});
    // With no display format set, the data type alone has to bring the currency symbol, the
    // separators and the two decimals.
    saldo->setDataType(DataType::Currency);
    // The value is set just before the summary is laid out, which is early enough for the variable
    // to print it.
    report.summary().beforePrint = [&] { saldo->setValue(-1234.5); };
    const auto pages = generate(report);
    const QString text = pages[0].itemsOf(u"saldo")[0]->text;
    EXPECT_TRUE(text.contains("R$")) << text.toStdString();
    EXPECT_TRUE(text.contains("1.234,50")) << text.toStdString();
    // The minus may stand next to the digits or before the symbol, so both placements are
    // accepted.
    EXPECT_TRUE(text.contains("-1.234,50") || text.startsWith('-')) << text.toStdString();
}

// ---------------------------------------------------------------- errors and cancelling

TEST_F(ReportMovement, UnknownFieldIsAnErrorNamingTheField) {
    addDays(1, 1);
    usePipeline();
    // An unknown name is accepted while the report is being built. The field is looked up during
    // generation, which is why this line stands outside the try block.
    report.detail().addDBText("x", "VALOR_INEXISTENTE", {0, 0, 10, 5});
    PageCollector pages;
    try {
        ReportEngine(report).generate(pages);
        FAIL() << "expected an error";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains("VALOR_INEXISTENTE"));
    }
    // The sink stays incomplete after a failure, which lets a caller tell a broken run from a
    // finished one.
    EXPECT_FALSE(pages.complete());
}

TEST_F(ReportMovement, DatabaseErrorReachesTheCallerWithTheDatabasesText) {
    // Setting up the pipeline does not fail on the missing table; the error appears once
    // generation uses the query.
    usePipeline("select * from tabela_que_nao_existe");
    PageCollector pages;
    try {
        ReportEngine(report).generate(pages);
        FAIL() << "expected an error";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains("tabela_que_nao_existe"))
            << error.message().toStdString();
    }
}

TEST_F(ReportMovement, ErrorInAHandlerAbortsTheSinkAndPropagates) {
    // Enough rows for several pages, so the first page footer is needed while there are still rows
    // to print.
    addDays(1, 120);
    usePipeline();
    plainList();
    report.pageFooter().beforePrint = [] { throw std::runtime_error("falha no rodapé"); };
    PageCollector pages;
    EXPECT_THROW(ReportEngine(report).generate(pages), std::runtime_error);
    EXPECT_FALSE(pages.complete());
    // The generating state has to be cleared when an exception leaves the engine too, not just on
    // a normal return.
    EXPECT_FALSE(report.isGenerating());
}

// Pages are laid out once, also where the page count is printed: progress
// comes after each page, and the sink has every page up to it already.
TEST_F(ReportMovement, ProgressReportsEachPageAsItIsLaidOutAndCanStop) {
    addDays(1, 120);
    usePipeline();
    plainList();
    report.setTwoPasses(true);
    std::vector<std::pair<int, int>> seen; // (page, pages in the sink)
    PageCollector pages;
    // The callback's result decides whether to go on: page 1 returns true, page 2 returns false,
    // and the third page is not laid out. Stopping is reported as an outcome, not as an exception.
    const auto outcome = ReportEngine(report).generate(pages, [&](const GenerationProgress& p) {
        seen.emplace_back(p.page, int(pages.pages().size()));
        return p.page < 2;
    });
    EXPECT_EQ(outcome, ReportEngine::Outcome::Cancelled);
    EXPECT_FALSE(pages.complete());
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 2}};
    // Each page number is paired with the size of the sink at that moment. Pages held back until
    // the total was known would give a smaller second number.
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(pages.pages()[0].findText(u"Página 1 de …"))
        << "a cancelled report never learns its page count";
    EXPECT_FALSE(report.isGenerating());
}

TEST_F(ReportMovement, PageHeaderAndFooterLeavingNoRoomIsAnError) {
    addDays(1, 3);
    usePipeline();
    plainList();
    // The margins leave 277 mm of the page, and 200 + 80 is 280, so no height remains for rows.
    // The heights are set after plainList() because that sets its own.
    report.pageHeader().setHeight(200);
    report.pageFooter().setHeight(80);
    PageCollector pages;
    EXPECT_THROW(ReportEngine(report).generate(pages), ReportError);
    EXPECT_FALSE(pages.complete());
}

TEST(ReportModel, ComponentNamesAreUniqueAndFoundWithoutRegardToCase) {
    Report report;
    report.detail().addLabel("ppLabel1", "a", {0, 0, 1, 1});
    // The second name differs in case alone and is still refused as a duplicate.
    EXPECT_THROW(report.detail().addLabel("PPLABEL1", "b", {0, 0, 1, 1}), std::invalid_argument);
    EXPECT_NE(report.component<Label>("pplabel1"), nullptr);
    // The lookup also checks the type: the name exists, but as a Label, so asking for a DBText
    // gives null.
    EXPECT_EQ(report.component<DBText>("pplabel1"), nullptr);
}

TEST(ReportModel, PaperFollowsOrientationAndUnitsKeepPhysicalMargins) {
    Report report;
    report.setUnits(Units::Millimetres);
    // These numbers are read in the units current at the call, so the units have to be set first:
    // 25.4 mm is one inch.
    report.setMargins(25.4, 25.4, 25.4, 25.4);
    report.setOrientation(Orientation::Landscape);
    // A4 on its side: 297 mm * 72 / 25.4 is 841.89 points wide, and 210 mm gives 595.28 high.
    EXPECT_NEAR(report.pageSizeInPoints().width(), 841.89, 0.01);
    EXPECT_NEAR(report.pageSizeInPoints().height(), 595.28, 0.01);
    report.setUnits(Units::Inches);
    // Changing the units converts the stored number, 25.4 to 1.0, while the margin stays 72
    // points.
    EXPECT_NEAR(report.margins().left(), 1.0, 1e-9);
    EXPECT_NEAR(report.marginsInPoints().left(), 72.0, 1e-9);
}

// ---------------------------------------------------------------- links, pictures, appendix

// A picture that only says it exists.
class BlankPicture final : public PagePicture {
public:
    // Drawing nothing is enough, since the test looks for the picture in the display list and does
    // not paint the page.
    void paint(QPainter&, const QRectF&) const override {}
};

TEST_F(ReportMovement, HotspotsLeaveALinkOverTheirLineWithTheRowsTarget) {
    addDays(2, 2);
    usePipeline();
    plainList();
    Hotspot* open = report.detail().addHotspot("abre", {0, 0, 190, 5});
    // The target is asked for with the pipeline on the row being printed. Of the two documents of
    // each day, the one ending in "-2" gives no target, so four rows leave two links.
    open->target = [this] {
        const QString document = pipeline->value("DOCUMENTO").toString();
        return document.endsWith("-2") ? QString() : "doc:" + document; // empty: no link
    };
    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<const DisplayItem*> links = pages[0].links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->text, "doc:DOC-1-1");
    EXPECT_EQ(links[1]->text, "doc:DOC-2-1");
    const DisplayItem* line = pages[0].findText(u"DOC-2-1");
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(links[1]->rect.top(), line->rect.top());
    EXPECT_NEAR(links[1]->rect.width(), toPoints(190, Units::Millimetres), 1e-6);
    // A link keeps its target in the same text member as printed items, so texts() has to leave
    // links out.
    EXPECT_FALSE(pages[0].texts().join(' ').contains("doc:")) << "a link is never printed";
}

TEST_F(ReportMovement, AppendixPrintsOnAPageOfItsOwnAfterTheSummary) {
    addDays(3, 2);
    usePipeline();
    plainList();
    // The page count is asked for so that the footer shows whether the appendix page is part of
    // the total.
    report.setTwoPasses(true);
    report.summary().setHeight(6);
    report.summary().addLabel("fim", "Fim do movimento", {0, 0, 60, 5});
    Label* columns = report.pageHeader().addLabel("colunas", "Documento  Valor", {0, 8, 100, 4});
    std::vector<bool> appendixAtHeader;
    report.pageHeader().beforePrint = [&] {
        appendixAtHeader.push_back(report.printingAppendix());
        // The handler runs for each page header and sets the visibility both ways, so the row
        // headings show on data pages and disappear on the appendix page.
        columns->setVisible(!report.printingAppendix());
    };
    report.appendix().setHeight(100);
    PaintBox* chart = report.appendix().addPaintBox("grafico", {0, 5, 190, 90});
    QRectF asked;
    // The rectangle offered to the callback is kept, to be compared with that of the picture item
    // in the display list.
    chart->picture = [&](const LayoutContext&, const QRectF& rect) {
        asked = rect;
        return std::make_shared<BlankPicture>();
    };
    const auto pages = generate(report);
    // Six rows of 5 mm, a summary of 6 and an appendix of 100 need 136 mm of the 259 between page
    // header and footer. The appendix would fit on page 1, so the second page comes from the rule
    // and not from lack of room.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].findText(u"Fim do movimento"));
    EXPECT_TRUE(pages[0].findText(u"Documento  Valor"));
    EXPECT_EQ(pages[1].texts(), QStringList({"Movimento", "Página 2 de 2"}))
        << "the appendix page has the page header and footer, not the row headings";
    const std::vector<const DisplayItem*> pictures = [&] {
        std::vector<const DisplayItem*> found;
        for (const DisplayItem& item : pages[1].items)
            if (item.kind == DisplayItem::Kind::Picture)
                found.push_back(&item);
        return found;
    }();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NEAR(pictures[0]->rect.width(), asked.width(), 1e-6);
    EXPECT_NEAR(pictures[0]->rect.left(), toPoints(10, Units::Millimetres), 1e-6);
    // The generation starts without the appendix: page 1 has its headings.
    EXPECT_EQ(appendixAtHeader, (std::vector<bool>{false, true}));

    // Hidden, or without components, it takes no page.
    report.appendix().beforePrint = [&] { report.appendix().setVisible(false); };
    // The same report is generated again, and its page header handler goes on adding to
    // appendixAtHeader, so that list has to be checked before this point.
    EXPECT_EQ(generate(report).size(), 1u);
}

} // namespace
