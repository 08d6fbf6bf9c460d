// Generation of banded reports over a SQLite query, checked through the
// display lists: which texts land on which page, and where.
#include "movementfixture.h"
#include "reporttestsupport.h"

#include "platform/report/pagepainter.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"
#include "tests/support/sqlquerypipeline.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace veska::report;
using veska::test::SqlQueryPipeline;
using namespace reporttest;

namespace {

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

// A sum prints its exact decimal: the cents of amounts that each keep theirs,
// also where the total is beyond what its double holds (80000000000000.01 is
// the double 80000000000000.015625), and without the noise of binary sums.
TEST_F(ReportMovement, SumsPrintTheirExactCents) {
    struct Case {
        const char* name;
        std::vector<double> amounts;
        const char* format;
        const char* total;
    };
    const Case cases[] = {
        {"beyond a double's cents",
         {40000000000000.0, 40000000000000.01},
         "#,0.00;-#,0.00",
         "80.000.000.000.000,01"},
        {"1e13 with cents",
         {12345678901234.56, 0.01, 0.02},
         "#,0.00;-#,0.00",
         "12.345.678.901.234,59"},
        {"negative just under 1e15",
         {-999999999999999.0, -0.88},
         "#,0.00;-#,0.00",
         "-999.999.999.999.999,88"},
        {"cents that a binary sum loses", {0.1, 0.2, 0.005}, "#,0.00;-#,0.00", "0,31"},
        {"a half rounds away from zero",
         {-1234567890123.5, -0.065},
         "#,0.00;-#,0.00",
         "-1.234.567.890.123,57"},
        {"plain", {12345678901234.56, 0.01}, "", "12345678901234,57"},
        {"zero section", {0.004, -0.004}, "#,0.00;-#,0.00;zero", "zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("delete from movimento");
        std::vector<QVariantList> rows;
        for (double amount : c.amounts)
            rows.push_back({serial(QDate(2024, 3, 4)), QString("DOC-%1").arg(rows.size() + 1),
                            amount, QString(), 1, QString()});
        addRows(rows);
        Report sums;
        sums.setUnits(Units::Millimetres);
        SqlQueryPipeline movements(db.database(), "select * from movimento");
        sums.setPipeline(&movements);
        sums.detail().setHeight(5);
        sums.summary().setHeight(6);
        sums.summary()
            .addDBCalc("total", "VALOR", {100, 0, 80, 5})
            ->setDisplayFormat(QString::fromLatin1(c.format));
        const auto pages = generate(sums);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].texts(), QStringList{QString::fromLatin1(c.total)});
    }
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

// A report that prints its page count reads its rows once all the same.
TEST_F(ReportMovement, FirstEventSeesTheFirstRowOnce) {
    addDays(1, 2);
    usePipeline();
    plainList();
    QStringList firsts;
    pipeline->onFirst = [&] { firsts << pipeline->value("DOCUMENTO").toString(); };

    report.setTwoPasses(true);
    generate(report);
    EXPECT_EQ(firsts, QStringList({"DOC-1-1"}));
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
    setActiveLanguage(Language::English);
    const auto english = generate(report);
    setActiveLanguage(Language::Portuguese);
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

// The header reads the period from the rows; without rows it reads it from
// the no-data pipeline, and the no-data band stands where the rows would be.
TEST_F(ReportMovement, ReportWithoutRowsReadsItsHeaderFromTheNoDataPipeline) {
    struct Case {
        const char* name;
        bool rows;
        QStringList texts;
    };
    const Case cases[] = {
        {"with rows", true, {"04/03/2024", "DOC-1-1", "100,00", "DOC-2-1", "100,00", "Fim"}},
        {"without rows", false, {"01/05/2024", "Sem movimento", "Fim"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r;
        r.setUnits(Units::Millimetres);
        if (c.rows)
            addDays(2, 1);
        if (!c.rows)
            db.exec("delete from movimento");
        SqlQueryPipeline rows(db.database(), "select * from movimento order by data, documento");
        rows.setFieldType("DATA", FieldType::Date);
        MemoryPipeline asked({"DATA"});
        asked.setFieldType("DATA", FieldType::Date);
        asked.appendRow({QDate(2024, 5, 1)});
        r.setPipeline(&rows);
        r.setNoDataPipeline(&asked);
        r.pageHeader().setHeight(8);
        r.pageHeader().addField("periodo", "DATA", {0, 0, 40, 5}, TextStyle::arial(8),
                                "dd/mm/yyyy");
        Group& day = r.addGroup("dia", "DATA");
        day.footer().setHeight(5);
        day.footer().addSum("totalDia", "VALOR", {150, 0, 40, 5}, TextStyle::arial(8),
                            "#,0.00;-#,0.00", &day);
        r.detail().setHeight(5);
        r.detail().addField("documento", "DOCUMENTO", {0, 0, 40, 4}, TextStyle::arial(8));
        r.noData().setHeight(6);
        r.noData().addLabel("vazio", "Sem movimento", {0, 0, 60, 5}, TextStyle::arial(8));
        r.summary().setHeight(6);
        r.summary().addLabel("fim", "Fim", {0, 0, 20, 5}, TextStyle::arial(8));
        const auto pages = generate(r);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].texts(), c.texts);
    }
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
    // The pages with each day kept together and no day footer.
    std::vector<Page> keptTogether() {
        Group& day = dayGroup();
        day.footer().setHeight(0);
        day.setKeepTogether(true);
        return generate(report);
    }
};

TEST_F(ReportKeepTogether, GroupThatWouldBeSplitMovesToTheNextPage) {
    const auto pages = keptTogether();
    // Day 2 does not fit under day 1: it starts page 2, whole.
    EXPECT_EQ(pageOf(pages, "05/03/2024"), 2);
    EXPECT_EQ(pageOf(pages, "DOC-2-01"), 2);
    EXPECT_EQ(pageOf(pages, "DOC-2-08"), 2);
    EXPECT_EQ(pages[0].itemsOf(u"documento").size(), 20u);
}

TEST_F(ReportKeepTogether, GroupTallerThanAPageFlowsFromWhereItStarts) {
    const auto pages = keptTogether();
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

// ---------------------------------------------------------------- rows read forward

// The fixture's rows as a pipeline that reads forward: it lets go of the rows
// the engine says it will not return to, and counts every return to one of
// them (which a pipeline over a forward-only query would refuse).
class ForgettingPipeline final : public DataPipeline {
public:
    explicit ForgettingPipeline(DataPipeline& rows) : rows_(rows) {}
    void open() override { rows_.open(); }
    bool isOpen() const override { return rows_.isOpen(); }
    void next() override {
        rows_.next();
        held_ = std::max(held_, rows_.bookmark().toInt() - forgotten_ + 1);
    }
    bool eof() const override { return rows_.eof(); }
    int fieldIndex(const QString& name) const override { return rows_.fieldIndex(name); }
    using DataPipeline::value;
    QVariant value(int field) const override { return rows_.value(field); }
    FieldType fieldType(int field) const override { return rows_.fieldType(field); }
    QVariant bookmark() const override { return rows_.bookmark(); }
    void gotoBookmark(const QVariant& bookmark) override {
        // A negative bookmark is the fixture's place after the last row.
        if (bookmark.toInt() >= 0 && bookmark.toInt() < forgotten_)
            ++returnsToForgotten_;
        rows_.gotoBookmark(bookmark);
    }
    void forgetBefore(const QVariant& bookmark) override {
        forgotten_ = std::max(forgotten_, bookmark.toInt());
    }
    int returnsToForgotten() const { return returnsToForgotten_; }
    // The most rows from the first not let go to the one read.
    int mostHeld() const { return held_; }

private:
    void moveFirst() override { rows_.first(); }
    DataPipeline& rows_;
    int forgotten_ = 0;
    int returnsToForgotten_ = 0;
    int held_ = 0;
};

std::vector<QStringList> pageTexts(const std::vector<Page>& pages) {
    std::vector<QStringList> texts;
    for (const Page& page : pages) {
        QStringList onPage;
        for (const DisplayItem& item : page.items)
            onPage << item.text;
        texts.push_back(onPage);
    }
    return texts;
}

// Read forward, the report prints the same pages and never returns to a row
// it let go, while it holds no more than about two pages of rows: a group
// kept together that tries a fresh page, a group too tall for any page, the
// footers that show a group's last row. Ten days of 12 documents follow the
// days of 20, 8 and 30.
class ReportReadForward : public ReportKeepTogether {
protected:
    void SetUp() override {
        ReportKeepTogether::SetUp();
        std::vector<QVariantList> rows;
        for (int d = 0; d < 10; ++d)
            for (int i = 0; i < 12; ++i)
                rows.push_back({serial(QDate(2024, 3, 7).addDays(d)),
                                QString("DOC-%1-%2").arg(d + 4).arg(i + 1, 2, 10, QChar('0')),
                                1.0 + i, QString(), 1, QString()});
        addRows(rows);
    }

    void expectTheSamePagesReadForward() {
        const std::vector<Page> whole = generate(report);
        ForgettingPipeline forward(*pipeline);
        report.setPipeline(&forward);
        const std::vector<Page> read = generate(report);
        EXPECT_EQ(pageTexts(read), pageTexts(whole));
        EXPECT_EQ(forward.returnsToForgotten(), 0);
        // 178 rows; a page holds 24 lines, and the day of 30 is tried on a
        // fresh page before it flows from where it started.
        EXPECT_LE(forward.mostHeld(), 24 + 30 + 2);
        EXPECT_GE(whole.size(), 7u);
    }
};

TEST_F(ReportReadForward, DaysKeptTogetherWithoutFooters) {
    Group& day = dayGroup();
    day.footer().setHeight(0);
    day.setKeepTogether(true);
    expectTheSamePagesReadForward();
}

TEST_F(ReportReadForward, DaysKeptTogetherWithTheirTotals) {
    dayGroup().setKeepTogether(true);
    report.summary().setHeight(6);
    report.summary().addDBCalc("total", "VALOR", {150, 0, 40, 5})->setDisplayFormat("#,0.00");
    expectTheSamePagesReadForward();
}

TEST_F(ReportReadForward, DaysSplitAcrossPagesWithTheirTotals) {
    dayGroup().setReprintHeaderOnNewPage(true);
    expectTheSamePagesReadForward();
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

} // namespace
