// Generation of banded reports over a SQLite query, checked through the
// display lists: which texts land on which page, and where.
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

// Movements of a few days: one row per document.
class ReportMovement : public ::testing::Test {
protected:
    void SetUp() override {
        db.exec("create table movimento (data real, documento text, valor real, "
                "observacao text, ordem integer, secao text)");
        report.setUnits(Units::Millimetres);
        report.setPaperSize(PaperSize::A4);
        report.setMargins(10, 10, 10, 10);
        report.setPrintDateTime(QDateTime(QDate(2024, 3, 8), QTime(9, 30, 5)));
    }

    void addRows(const std::vector<QVariantList>& rows) {
        db.insert("movimento", {"data", "documento", "valor", "observacao", "ordem", "secao"},
                  rows);
    }

    // Rows for `days` days from 04/03/2024 with `perDay` documents each.
    void addDays(int days, int perDay) {
        std::vector<QVariantList> rows;
        for (int d = 0; d < days; ++d)
            for (int i = 0; i < perDay; ++i)
                rows.push_back({serial(QDate(2024, 3, 4).addDays(d)),
                                QString("DOC-%1-%2").arg(d + 1).arg(i + 1), 100.0 * (i + 1),
                                QString(), 1, QString()});
        addRows(rows);
    }

    void usePipeline(const QString& sql = "select * from movimento order by data, documento") {
        pipeline = std::make_unique<SqlQueryPipeline>(db.database(), sql);
        pipeline->setFieldType("DATA", FieldType::Date);
        report.setPipeline(pipeline.get());
    }

    // A plain list: page header title, one detail line per document, page
    // footer with the page count.
    void plainList(qreal detailHeight = 5) {
        report.pageHeader().setHeight(12);
        report.pageHeader().addLabel("titulo", "Movimento", {0, 0, 190, 8});
        report.detail().setHeight(detailHeight);
        report.detail().addDBText("documento", "DOCUMENTO", {0, 0, 40, 4});
        auto* valor = report.detail().addDBText("valor", "VALOR", {150, 0, 40, 4});
        valor->setDisplayFormat("#,0.00;-#,0.00");
        valor->setAlignment(Qt::AlignRight);
        report.pageFooter().setHeight(6);
        report.pageFooter().addSystemVariable("pagina", SystemVariableKind::PageSetDesc,
                                              {140, 1, 50, 4});
    }

    Group& dayGroup() {
        Group& day = report.addGroup("dia", "DATA");
        day.header().setHeight(6);
        day.header().addDBText("diaTitulo", "DATA", {0, 0, 40, 5});
        day.footer().setHeight(6);
        auto* total = day.footer().addDBCalc("totalDia", "VALOR", {150, 0, 40, 5});
        total->setDisplayFormat("#,0.00;-#,0.00");
        total->setResetGroup(&day);
        return day;
    }

    static int pageOf(const std::vector<Page>& pages, const QString& text) {
        for (const Page& page : pages)
            if (page.findText(text))
                return page.number;
        return 0;
    }

    SqliteDatabase db;
    std::unique_ptr<SqlQueryPipeline> pipeline;
    Report report;
};

// ---------------------------------------------------------------- groups and sums

TEST_F(ReportMovement, GroupFootersSumTheirDayAndTheSummarySumsAll) {
    addDays(3, 3); // 100 + 200 + 300 a day
    usePipeline();
    plainList();
    dayGroup();
    auto* grand = report.summary().addDBCalc("total", "VALOR", {150, 0, 40, 5});
    grand->setDisplayFormat("#,0.00;-#,0.00");
    auto* count = report.summary().addDBCalc("quantidade", "", {100, 0, 20, 5});
    count->setCalcType(CalcType::Count);
    report.summary().setHeight(6);
    report.setTwoPasses(true);

    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList texts = pages[0].texts();
    const QStringList expected = {
        "Movimento", "04/03/2024", "DOC-1-1",  "100,00",       "DOC-1-2", "200,00",
        "DOC-1-3",   "300,00",     "600,00",   "05/03/2024",   "DOC-2-1", "100,00",
        "DOC-2-2",   "200,00",     "DOC-2-3",  "300,00",       "600,00",  "06/03/2024",
        "DOC-3-1",   "100,00",     "DOC-3-2",  "200,00",       "DOC-3-3", "300,00",
        "600,00",    "9",          "1.800,00", "Página 1 de 1"};
    EXPECT_EQ(texts, expected);
}

TEST_F(ReportMovement, FootersPrintWithThePipelineOnTheGroupsLastRow) {
    addDays(2, 2);
    usePipeline();
    plainList();
    Group& day = dayGroup();
    day.footer().addDBText("ultimo", "DOCUMENTO", {60, 0, 40, 5});
    QStringList seenByHandler;
    day.footer().beforePrint = [&] { seenByHandler << pipeline->value("DOCUMENTO").toString(); };
    report.setTwoPasses(false);

    const auto pages = generate(report);
    EXPECT_EQ(seenByHandler, QStringList({"DOC-1-2", "DOC-2-2"}));
    const auto last = pages[0].itemsOf(u"ultimo");
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0]->text, "DOC-1-2");
    EXPECT_EQ(last[1]->text, "DOC-2-2");
}

TEST_F(ReportMovement, FirstEventSeesTheFirstRowOncePerPass) {
    addDays(1, 2);
    usePipeline();
    plainList();
    QStringList firsts;
    pipeline->onFirst = [&] { firsts << pipeline->value("DOCUMENTO").toString(); };

    report.setTwoPasses(true);
    generate(report);
    EXPECT_EQ(firsts, QStringList({"DOC-1-1", "DOC-1-1"}));
}

// ---------------------------------------------------------------- pages

struct PageCountCase {
    const char* name;
    bool twoPasses;
    std::optional<Language> language;
    const char* first;
    const char* last;
};

class ReportPageCountWording : public ReportMovement,
                               public ::testing::WithParamInterface<PageCountCase> {};

TEST_P(ReportPageCountWording, EveryPageNamesItsNumberAndTheTotal) {
    const PageCountCase& c = GetParam();
    addDays(1, 120); // 120 lines of 5 mm: three pages
    usePipeline();
    plainList();
    report.setTwoPasses(c.twoPasses);
    if (c.language)
        report.setLanguage(*c.language);

    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages.front().itemsOf(u"pagina")[0]->text, c.first);
    EXPECT_EQ(pages.back().itemsOf(u"pagina")[0]->text, c.last);
    EXPECT_EQ(report.pageCount(), 3);
}

const PageCountCase pageCountCases[] = {
    {"twoPassesPortuguese", true, std::nullopt, "Página 1 de 3", "Página 3 de 3"},
    {"twoPassesEnglish", true, Language::English, "Page 1 of 3", "Page 3 of 3"},
    {"onePassHasNoTotal", false, std::nullopt, "Página 1", "Página 3"},
};

void PrintTo(const PageCountCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportPageCountWording, ::testing::ValuesIn(pageCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportMovement, ActiveLanguageHookChangesTheWording) {
    addDays(1, 2);
    usePipeline();
    plainList();
    report.setTwoPasses(true);
    setActiveLanguage(3);
    const auto english = generate(report);
    setActiveLanguage(1);
    const auto portuguese = generate(report);
    EXPECT_EQ(english[0].itemsOf(u"pagina")[0]->text, "Page 1 of 1");
    EXPECT_EQ(portuguese[0].itemsOf(u"pagina")[0]->text, "Página 1 de 1");
}

TEST_F(ReportMovement, HeaderAndFooterFrameEveryPageAndRowsStayInBetween) {
    addDays(1, 120);
    usePipeline();
    plainList();
    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 3u);
    const qreal pointsPerMm = 72 / 25.4;
    const qreal bodyTop = (10 + 12) * pointsPerMm;
    const qreal bodyBottom = (297 - 10 - 6) * pointsPerMm;
    int rows = 0;
    for (const Page& page : pages) {
        EXPECT_TRUE(page.findText(u"Movimento"));
        const auto footer = page.itemsOf(u"pagina");
        ASSERT_EQ(footer.size(), 1u);
        EXPECT_NEAR(footer[0]->rect.top(), (297 - 10 - 6 + 1) * pointsPerMm, 0.01);
        for (const DisplayItem* row : page.itemsOf(u"documento")) {
            EXPECT_GE(row->rect.top(), bodyTop - 0.01);
            EXPECT_LE(row->rect.top() + 5 * pointsPerMm, bodyBottom + 0.01);
            ++rows;
        }
    }
    EXPECT_EQ(rows, 120);
    // The first row of a page sits right under the page header.
    EXPECT_NEAR(pages[1].itemsOf(u"documento")[0]->rect.top(), bodyTop, 0.01);
}

TEST_F(ReportMovement, ReportWithoutRowsPrintsOnePageWithZeroTotals) {
    usePipeline();
    plainList();
    auto* grand = report.summary().addDBCalc("total", "VALOR", {150, 0, 40, 5});
    grand->setDisplayFormat("#,0.00;-#,0.00");
    report.summary().setHeight(6);
    report.setTwoPasses(true);
    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].texts(), QStringList({"Movimento", "0,00", "Página 1 de 1"}));
}

TEST(ReportWithoutPipeline, PrintsItsDetailOnce) {
    Report report;
    report.detail().setHeight(10);
    report.detail().addLabel("texto", "Somente uma vez", {0, 0, 50, 5});
    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].texts(), QStringList({"Somente uma vez"}));
}

// ---------------------------------------------------------------- group page rules

TEST_F(ReportMovement, NewPageGroupStartsEachGroupOnItsOwnPageWithoutABlankFirstPage) {
    addDays(3, 2);
    usePipeline();
    plainList();
    dayGroup().setNewPage(true);
    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 3u);
    for (int d = 0; d < 3; ++d) {
        const Page& page = pages[d];
        const QString day = QDate(2024, 3, 4).addDays(d).toString("dd/MM/yyyy");
        ASSERT_TRUE(page.findText(day)) << d;
        // The group header is the first thing under the page header.
        EXPECT_NEAR(page.findText(day)->rect.top(), (10 + 12) * 72 / 25.4, 0.01);
        EXPECT_EQ(page.itemsOf(u"documento").size(), 2u);
    }
}

// Days of 20, 8 and 30 documents; lines of 10 mm leave 24 lines of room on a
// page (277 mm less 12 of page header and 6 of page footer, less the day
// header of 6 mm).
class ReportKeepTogether : public ReportMovement {
protected:
    void SetUp() override {
        ReportMovement::SetUp();
        std::vector<QVariantList> rows;
        const int perDay[] = {20, 8, 30};
        for (int d = 0; d < 3; ++d)
            for (int i = 0; i < perDay[d]; ++i)
                rows.push_back({serial(QDate(2024, 3, 4).addDays(d)),
                                QString("DOC-%1-%2").arg(d + 1).arg(i + 1, 2, 10, QChar('0')), 10.0,
                                QString(), 1, QString()});
        addRows(rows);
        usePipeline();
        plainList(10);
    }
};

TEST_F(ReportKeepTogether, GroupThatWouldBeSplitMovesToTheNextPage) {
    Group& day = dayGroup();
    day.footer().setHeight(0);
    day.setKeepTogether(true);
    const auto pages = generate(report);
    // Day 2 does not fit under day 1: it starts page 2, whole.
    EXPECT_EQ(pageOf(pages, "05/03/2024"), 2);
    EXPECT_EQ(pageOf(pages, "DOC-2-01"), 2);
    EXPECT_EQ(pageOf(pages, "DOC-2-08"), 2);
    EXPECT_EQ(pages[0].itemsOf(u"documento").size(), 20u);
}

TEST_F(ReportKeepTogether, GroupTallerThanAPageFlowsFromWhereItStarts) {
    Group& day = dayGroup();
    day.footer().setHeight(0);
    day.setKeepTogether(true);
    const auto pages = generate(report);
    // Day 3 (30 lines) cannot fit on any page: it follows day 2 on page 2.
    EXPECT_EQ(pageOf(pages, "06/03/2024"), 2);
    EXPECT_EQ(pageOf(pages, "DOC-3-01"), 2);
    EXPECT_EQ(pageOf(pages, "DOC-3-30"), 3);
    // And every row is printed exactly once.
    int rows = 0;
    for (const Page& page : pages)
        rows += int(page.itemsOf(u"documento").size());
    EXPECT_EQ(rows, 58);
}

TEST_F(ReportKeepTogether, WithoutItTheGroupIsSplitAcrossPages) {
    dayGroup().footer().setHeight(0);
    const auto pages = generate(report);
    EXPECT_EQ(pageOf(pages, "05/03/2024"), 1);
    EXPECT_EQ(pageOf(pages, "DOC-2-08"), 2);
}

TEST_F(ReportKeepTogether, MovedGroupSumsOnlyItsOwnRowsOnce) {
    Group& day = dayGroup();
    day.setKeepTogether(true);
    report.summary().setHeight(6);
    report.summary().addDBCalc("total", "VALOR", {150, 0, 40, 5})->setDisplayFormat("#,0.00");
    const auto pages = generate(report);
    const auto totals = [&] {
        QStringList texts;
        for (const Page& page : pages)
            for (const DisplayItem* item : page.itemsOf(u"totalDia"))
                texts << item->text;
        return texts;
    }();
    EXPECT_EQ(totals, QStringList({"200,00", "80,00", "300,00"}));
    EXPECT_EQ(pages.back().itemsOf(u"total")[0]->text, "580,00");
}

TEST_F(ReportKeepTogether, ReprintedHeaderOpensThePagesAGroupContinuesOn) {
    Group& day = dayGroup();
    day.footer().setHeight(0);
    day.setReprintHeaderOnNewPage(true);
    const auto pages = generate(report);
    // Day 1 and part of day 2 fill page 1; day 2 goes on under its header again.
    ASSERT_GE(pages.size(), 2u);
    const auto headers = pages[1].itemsOf(u"diaTitulo");
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers[0]->text, "05/03/2024");
    EXPECT_NEAR(headers[0]->rect.top(), (10 + 12) * 72 / 25.4, 0.01);
}

TEST_F(ReportKeepTogether, HeaderIsNotReprintedUnlessAsked) {
    dayGroup().footer().setHeight(0);
    const auto pages = generate(report);
    EXPECT_TRUE(pages[1].itemsOf(u"diaTitulo").empty() ||
                pages[1].itemsOf(u"diaTitulo")[0]->text != "05/03/2024");
}

TEST_F(ReportMovement, GroupHeaderNeverStaysAloneAtTheFootOfAPage) {
    // 25 lines of 10 mm fill page 1 but for 9 mm: room for the next day's
    // header (6 mm) but not for its first line.
    std::vector<QVariantList> rows;
    for (int i = 0; i < 25; ++i)
        rows.push_back(
            {serial(QDate(2024, 3, 4)), QString("A%1").arg(i), 1.0, QString(), 1, QString()});
    rows.push_back({serial(QDate(2024, 3, 5)), "B1", 1.0, QString(), 1, QString()});
    addRows(rows);
    usePipeline();
    plainList(10);
    report.pageHeader().setHeight(12 - 6 + 1); // leaves 9 mm under 25 lines and a header
    Group& day = dayGroup();
    day.footer().setHeight(0);
    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pageOf(pages, "05/03/2024"), 2);
    EXPECT_EQ(pageOf(pages, "B1"), 2);
}

// ---------------------------------------------------------------- stretching

TEST_F(ReportMovement, MemoStretchesItsLineAndTheRulesFollow) {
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
    column->setPosition(LinePosition::Left);
    column->setStretchWithParent(true);
    auto* under = report.detail().addLine("sublinha", {0, 0, 100, 5});
    under->setPosition(LinePosition::Bottom);
    under->setShiftWithParent(true);

    const auto pages = generate(report);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    const auto docs = page.itemsOf(u"documento");
    const auto lines = page.itemsOf(u"observacao");
    ASSERT_EQ(docs.size(), 3u);
    ASSERT_EQ(lines.size(), 4u); // "curta", "linha 1", "linha 3", "fim"
    const qreal lineHeight = lines[1]->rect.height();
    const qreal designed = 5 * 72 / 25.4;
    ASSERT_GT(3 * lineHeight, designed) << "the fixture needs a memo taller than its band";

    // The empty line stays: "linha 3" is two lines under "linha 1".
    EXPECT_EQ(lines[1]->text, "linha 1");
    EXPECT_EQ(lines[2]->text, "linha 3");
    EXPECT_NEAR(lines[2]->rect.top() - lines[1]->rect.top(), 2 * lineHeight, 0.01);
    // Lines without a long remark keep the designed height.
    EXPECT_NEAR(docs[1]->rect.top() - docs[0]->rect.top(), designed, 0.01);
    // The stretched line is three memo lines tall.
    const qreal stretched = 3 * lineHeight;
    EXPECT_NEAR(docs[2]->rect.top() - docs[1]->rect.top(), stretched, 0.01);
    const auto columns = page.itemsOf(u"coluna");
    EXPECT_NEAR(columns[1]->rect.height(), stretched, 0.01);
    EXPECT_NEAR(columns[0]->rect.height(), designed, 0.01);
    const auto rules = page.itemsOf(u"sublinha");
    EXPECT_NEAR(rules[1]->rect.top(), docs[1]->rect.top() + stretched - 0.75 / 2, 0.01);
}

TEST_F(ReportMovement, MemoLongerThanAPageContinuesOnTheNextPagesWithNothingLost) {
    QStringList paragraphs;
    for (int i = 1; i <= 150; ++i)
        paragraphs << QString("parte %1").arg(i, 3, 10, QChar('0'));
    addRows({{serial(QDate(2024, 3, 4)), "LONGO", 1.0, paragraphs.join('\n'), 1, ""},
             {serial(QDate(2024, 3, 4)), "SEGUINTE", 1.0, "", 1, ""}});
    usePipeline();
    plainList();
    auto* memo = report.detail().addMemo("observacao", {45, 0, 100, 4});
    memo->setField("OBSERVACAO");
    memo->setStretch(true);

    const auto pages = generate(report);
    ASSERT_GE(pages.size(), 2u);
    QStringList printed;
    const qreal footerTop = (297 - 10 - 6) * 72 / 25.4;
    for (const Page& page : pages)
        for (const DisplayItem* line : page.itemsOf(u"observacao")) {
            printed << line->text;
            EXPECT_LE(line->rect.bottom(), footerTop + 0.01) << line->text.toStdString();
        }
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
        EXPECT_LE(metrics.width(line->font, line->text), 40 * 72 / 25.4 + 0.01);
        words << line->text.split(' ');
    }
    EXPECT_EQ(words.join(' '), remark); // broken between words only
}

// ---------------------------------------------------------------- BeforePrint

TEST_F(ReportMovement, BeforePrintHidesAndShrinksBandsAndComponents) {
    addRows({
        {serial(QDate(2024, 3, 4)), "R1", 10.0, "", 1, ""},
        {serial(QDate(2024, 3, 4)), "P1", 20.0, "aguardando", 2, "Pagamentos"},
    });
    usePipeline("select * from movimento order by ordem");
    report.detail().setHeight(5);
    report.detail().addDBText("documento", "DOCUMENTO", {0, 0, 30, 5});
    auto* remark = report.detail().addDBText("observacao", "OBSERVACAO", {40, 0, 40, 5});
    report.detail().beforePrint = [&] {
        remark->setVisible(pipeline->value("ORDEM").toInt() == 2);
    };
    Group& section = report.addGroup("secao", "ORDEM");
    section.header().setHeight(8);
    section.header().addDBText("secaoTitulo", "SECAO", {0, 0, 60, 5});
    auto* rule = section.header().addLine("secaoRegra", {0, 6, 190, 1});
    section.header().beforePrint = [&] {
        const bool titled = !pipeline->value("SECAO").toString().trimmed().isEmpty();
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
    report.setTwoPasses(true);
    const auto pages = generate(report);
    EXPECT_EQ(calls, 1);
    // A checked box is its frame and the two strokes of the X.
    EXPECT_EQ(pages[0].itemsOf(u"compras").size(), 3u);
}

// ---------------------------------------------------------------- values

TEST_F(ReportMovement, BlankWhenZeroLeavesZeroAmountsAndZeroDatesEmpty) {
    db.exec("create table titulo (documento text, valor real, vencimento real)");
    db.insert("titulo", {"documento", "valor", "vencimento"},
              {{"T1", 0.0, 0.0}, {"T2", 1500.5, serial(QDate(2024, 3, 15))}, {"T3", {}, {}}});
    pipeline = std::make_unique<SqlQueryPipeline>(db.database(),
                                                  "select * from titulo order by documento");
    pipeline->setFieldType("VENCIMENTO", FieldType::Date);
    report.setPipeline(pipeline.get());
    report.detail().setHeight(5);
    report.detail().addDBText("documento", "DOCUMENTO", {0, 0, 20, 5});
    auto* valor = report.detail().addDBText("valor", "VALOR", {30, 0, 30, 5});
    valor->setDisplayFormat("#,0.00;-#,0.00;0");
    valor->setBlankWhenZero(true);
    auto* vencimento = report.detail().addDBText("vencimento", "VENCIMENTO", {70, 0, 30, 5});
    vencimento->setDisplayFormat("dd/mm/yyyy");
    vencimento->setBlankWhenZero(true);

    const auto pages = generate(report);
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
    date->setDisplayFormat("dd 'de' mmmm");
    const auto pages = generate(report);
    EXPECT_EQ(pages[0].itemsOf(u"emissao")[0]->text, "08/03/2024 09:30:05");
    EXPECT_EQ(pages[0].itemsOf(u"data")[0]->text, "08 de março");
}

TEST_F(ReportMovement, VariableTakesItsValueFromBeforePrintAndFormatsAsCurrency) {
    addDays(1, 1);
    usePipeline();
    report.summary().setHeight(5);
    auto* saldo = report.summary().addVariable("saldo", {0, 0, 50, 5});
    saldo->setDataType(DataType::Currency);
    report.summary().beforePrint = [&] { saldo->setValue(-1234.5); };
    const auto pages = generate(report);
    const QString text = pages[0].itemsOf(u"saldo")[0]->text;
    EXPECT_TRUE(text.contains("R$")) << text.toStdString();
    EXPECT_TRUE(text.contains("1.234,50")) << text.toStdString();
    EXPECT_TRUE(text.contains("-1.234,50") || text.startsWith('-')) << text.toStdString();
}

// ---------------------------------------------------------------- errors and cancelling

TEST_F(ReportMovement, UnknownFieldIsAnErrorNamingTheField) {
    addDays(1, 1);
    usePipeline();
    report.detail().addDBText("x", "VALOR_INEXISTENTE", {0, 0, 10, 5});
    PageCollector pages;
    try {
        ReportEngine(report).generate(pages);
        FAIL() << "expected an error";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains("VALOR_INEXISTENTE"));
    }
    EXPECT_FALSE(pages.complete());
}

TEST_F(ReportMovement, DatabaseErrorReachesTheCallerWithTheDatabasesText) {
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
    addDays(1, 120);
    usePipeline();
    plainList();
    report.pageFooter().beforePrint = [] { throw std::runtime_error("falha no rodapé"); };
    PageCollector pages;
    EXPECT_THROW(ReportEngine(report).generate(pages), std::runtime_error);
    EXPECT_FALSE(pages.complete());
    EXPECT_FALSE(report.isGenerating());
}

TEST_F(ReportMovement, ProgressReportsEachPageOfEachPassAndCanStop) {
    addDays(1, 120);
    usePipeline();
    plainList();
    report.setTwoPasses(true);
    std::vector<std::pair<int, int>> seen; // (pass, page)
    PageCollector pages;
    const auto outcome = ReportEngine(report).generate(pages, [&](const GenerationProgress& p) {
        seen.emplace_back(p.pass, p.page);
        return !(p.pass == 2 && p.page == 2);
    });
    EXPECT_EQ(outcome, ReportEngine::Outcome::Cancelled);
    EXPECT_FALSE(pages.complete());
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(report.isGenerating());
}

TEST_F(ReportMovement, PageHeaderAndFooterLeavingNoRoomIsAnError) {
    addDays(1, 3);
    usePipeline();
    plainList();
    report.pageHeader().setHeight(200);
    report.pageFooter().setHeight(80);
    PageCollector pages;
    EXPECT_THROW(ReportEngine(report).generate(pages), ReportError);
    EXPECT_FALSE(pages.complete());
}

TEST(ReportModel, ComponentNamesAreUniqueAndFoundWithoutRegardToCase) {
    Report report;
    report.detail().addLabel("ppLabel1", "a", {0, 0, 1, 1});
    EXPECT_THROW(report.detail().addLabel("PPLABEL1", "b", {0, 0, 1, 1}), std::invalid_argument);
    EXPECT_NE(report.component<Label>("pplabel1"), nullptr);
    EXPECT_EQ(report.component<DBText>("pplabel1"), nullptr);
}

TEST(ReportModel, PaperFollowsOrientationAndUnitsKeepPhysicalMargins) {
    Report report;
    report.setUnits(Units::Millimetres);
    report.setMargins(25.4, 25.4, 25.4, 25.4);
    report.setOrientation(Orientation::Landscape);
    EXPECT_NEAR(report.pageSizeInPoints().width(), 841.89, 0.01);
    EXPECT_NEAR(report.pageSizeInPoints().height(), 595.28, 0.01);
    report.setUnits(Units::Inches);
    EXPECT_NEAR(report.margins().left(), 1.0, 1e-9);
    EXPECT_NEAR(report.marginsInPoints().left(), 72.0, 1e-9);
}

// ---------------------------------------------------------------- links, pictures, appendix

// A picture that only says it exists.
class BlankPicture final : public PagePicture {
public:
    void paint(QPainter&, const QRectF&) const override {}
};

TEST_F(ReportMovement, HotspotsLeaveALinkOverTheirLineWithTheRowsTarget) {
    addDays(2, 2);
    usePipeline();
    plainList();
    Hotspot* open = report.detail().addHotspot("abre", {0, 0, 190, 5});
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
    EXPECT_FALSE(pages[0].texts().join(' ').contains("doc:")) << "a link is never printed";
}

TEST_F(ReportMovement, AppendixPrintsOnAPageOfItsOwnAfterTheSummary) {
    addDays(3, 2);
    usePipeline();
    plainList();
    report.setTwoPasses(true);
    report.summary().setHeight(6);
    report.summary().addLabel("fim", "Fim do movimento", {0, 0, 60, 5});
    Label* columns = report.pageHeader().addLabel("colunas", "Documento  Valor", {0, 8, 100, 4});
    std::vector<bool> appendixAtHeader;
    report.pageHeader().beforePrint = [&] {
        appendixAtHeader.push_back(report.printingAppendix());
        columns->setVisible(!report.printingAppendix());
    };
    report.appendix().setHeight(100);
    PaintBox* chart = report.appendix().addPaintBox("grafico", {0, 5, 190, 90});
    QRectF asked;
    chart->picture = [&](const LayoutContext&, const QRectF& rect) {
        asked = rect;
        return std::make_shared<BlankPicture>();
    };
    const auto pages = generate(report);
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
    // Both passes start without the appendix: page 1 of the second pass has its headings.
    EXPECT_EQ(appendixAtHeader, (std::vector<bool>{false, true, false, true}));

    // Hidden, or without components, it takes no page.
    report.appendix().beforePrint = [&] { report.appendix().setVisible(false); };
    EXPECT_EQ(generate(report).size(), 1u);
}

} // namespace
