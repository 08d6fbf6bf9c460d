// Finding text in generated pages: folding of case and accents, numbers as
// printed, hits inside one text item or along a line in reading order, and
// where a hit is drawn.
#include "reporttestsupport.h"

#include "platform/report/pagepainter.h"
#include "platform/report/textsearch.h"

#include <gtest/gtest.h>

using namespace veska::report;

namespace {

DisplayItem text(const QString& t, QRectF rect, Qt::Alignment align = Qt::AlignLeft) {
    DisplayItem item;
    item.kind = DisplayItem::Kind::Text;
    item.text = t;
    item.rect = rect;
    item.alignment = align;
    item.font = reportFont(QStringLiteral("Arial"), 8);
    return item;
}

struct FindCase {
    const char* name;
    const char* pattern;
    const char* printed;
    int hits;
    int start = 0;  // of the first hit, in the printed text
    int length = 0; // of the first hit
};

class FindIgnoringCaseAndAccents : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindIgnoringCaseAndAccents, FindsWhatAReaderWouldCallTheSame) {
    const FindCase& c = GetParam();
    Page page;
    page.items.push_back(text(QString::fromUtf8(c.printed), {0, 0, 200, 10}));
    const std::vector<TextHit> hits = TextFinder(QString::fromUtf8(c.pattern)).find(page, 3);
    ASSERT_EQ(int(hits.size()), c.hits);
    if (c.hits == 0)
        return;
    EXPECT_EQ(hits[0].page, 3);
    EXPECT_EQ(hits[0].item, 0);
    EXPECT_EQ(hits[0].start, c.start);
    EXPECT_EQ(hits[0].length, c.length);
}

const FindCase findCases[] = {
    {"plain lower case finds a capitalised name", "joao", "João da Silva", 1, 0, 4},
    {"accents in the pattern do not matter either", "JOÃO", "joao da silva", 1, 0, 4},
    {"cedilla and tilde", "acao", "Ação de cobrança", 1, 0, 4},
    {"spanish letters", "senor nunez", "Señor Núñez", 1, 0, 11},
    {"an amount as printed, by its start", "1.234,5", "1.234,56", 1, 0, 7},
    {"an amount in the middle of a text", "234,56", "Total 1.234,56 a pagar", 1, 8, 6},
    {"every occurrence in one text", "ab", "ab-ab-AB", 3, 0, 2},
    {"overlapping occurrences count once", "aa", "aaaa", 2, 0, 2},
    {"decomposed accents in the text", "joao", "Joa\xcc\x83o", 1, 0, 5},
    {"a no-break space matches a space", "cliente dez",
     "Cliente\xc2\xa0"
     "Dez",
     1, 0, 11},
    {"no hit", "maria", "João da Silva", 0},
    {"blanks alone find nothing", "   ", "a b c", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FindIgnoringCaseAndAccents, ::testing::ValuesIn(findCases),
                         reporttest::CaseName());

TEST(TextFinder, HitsComeInReadingOrderAndOnlyFromTexts) {
    Page page;
    page.items.push_back(text("Cliente B", {300, 50, 100, 10}));
    page.items.push_back(text("Cliente C", {10, 80, 100, 10}));
    page.items.push_back(text("Cliente A", {10, 50, 100, 10}));
    DisplayItem link;
    link.kind = DisplayItem::Kind::Link;
    link.text = "cliente";
    link.rect = {0, 0, 500, 100};
    page.items.push_back(link);
    const std::vector<TextHit> hits = TextFinder(u"cliente").find(page, 0);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(page.items[hits[0].item].text, "Cliente A");
    EXPECT_EQ(page.items[hits[1].item].text, "Cliente B");
    EXPECT_EQ(page.items[hits[2].item].text, "Cliente C");
}

TEST(TextFinder, HitRectCoversTheMatchedPartOfTheText) {
    TextMetrics metrics;
    Page page;
    page.items.push_back(text("Total 1.234,56", {100, 20, 200, 10}, Qt::AlignRight));
    const std::vector<TextHit> hits = TextFinder(u"1.234").find(page, 0);
    ASSERT_EQ(hits.size(), 1u);
    const QRectF box = hitRect(page, hits[0]);
    const QFont& font = page.items[0].font;
    // Right-aligned: the text ends at the right edge of its box.
    const qreal textLeft = 300 - metrics.width(font, "Total 1.234,56");
    EXPECT_NEAR(box.left(), textLeft + metrics.width(font, "Total "), 0.01);
    EXPECT_NEAR(box.width(), metrics.width(font, "1.234"), 0.01);
    EXPECT_DOUBLE_EQ(box.top(), 20);
    EXPECT_GT(box.height(), 5);
}

// A label and its value, a name cut into two fields: the items of one line
// read as if one space stood between them, and only along their line.
TEST(TextFinder, AHitRunsOnOverTheNextItemsOfItsLine) {
    TextMetrics metrics;
    Page page;
    page.items.push_back(text("1", {70, 10.5, 20, 10}));
    page.items.push_back(text("Empresa Local:", {0, 10, 68, 10}));
    page.items.push_back(text("Período:", {0, 30, 68, 10}));
    page.items.push_back(text("Jo\u00e3o da", {0, 50, 40, 10}));
    page.items.push_back(text("Silva", {42, 50, 30, 10}));
    page.items.push_back(text("Souza", {74, 50, 30, 10}));

    std::vector<TextHit> hits = TextFinder(u"local: 1").find(page, 2);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], (TextHit{2, 1, 8, 6, 0, 1}));
    const QRectF box = hitRect(page, hits[0]);
    EXPECT_NEAR(box.left(), metrics.width(page.items[1].font, "Empresa "), 0.01);
    EXPECT_NEAR(box.right(), 70 + metrics.width(page.items[0].font, "1"), 0.01);

    hits = TextFinder(u"JOAO DA SILVA SOUZA").find(page, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].item, 3);
    EXPECT_EQ(hits[0].lastItem, 5);
    EXPECT_EQ(hits[0].lastLength, 5);

    // Hits inside one item are found as before, once each.
    hits = TextFinder(u"da silva").find(page, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].start, 5);
    EXPECT_EQ(TextFinder(u"local:").find(page, 0).front().lastItem, -1);

    // Not from one line to the next, and not with the space left out.
    EXPECT_TRUE(TextFinder(u"1 periodo").find(page, 0).empty());
    EXPECT_TRUE(TextFinder(u"local:1").find(page, 0).empty());
}

TEST(FoldForSearch, KeepsWhereEveryFoldedCharacterCameFrom) {
    std::vector<int> origins;
    EXPECT_EQ(foldForSearch(QString::fromUtf8("Ña\xcc\x83o"), &origins), "nao");
    EXPECT_EQ(origins, (std::vector<int>{0, 1, 3}));
}

} // namespace
