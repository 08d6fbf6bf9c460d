// The report browser without a widget: paging through a small report made
// by the test, finding text across its pages and round the ends, a search
// made before the pages (or their count) are there, the links in reading
// order and opening one, and the zoom as chosen.
#include "reporttestsupport.h"

#include "platform/report/datapipeline.h"
#include "platform/report/reportbrowser.h"
#include "platform/report/reportengine.h"

#include <QSignalSpy>

#include <optional>

#include <gtest/gtest.h>

using namespace veska::report;

namespace {

// Nine rows of names, three to a page: a page is 50 mm high, its margins
// take 10 and its footer ("Página 1 de 3") 10, each row 10. A row with a
// target carries a link over its name.
struct Row {
    // Both texts are UTF-8 bytes and become QStrings in the constructor. An empty target means the
    // row gets no link, which is how page 2 ends up without one.
    const char* name;
    const char* target;
};
// João, Joao and JOÃO stand one to a page, so a search for "joao" that ignores case and accents
// finds one hit on each page. The tables further down count on these positions: another name or
// target here shifts their hit numbers, page numbers and link lists.
constexpr Row kRows[] = {
    {"Ana Souza", "a"}, {"João Lima", ""},  {"Carla Dias", "c"}, // page 1
    {"Bruno Reis", ""}, {"Joao Prado", ""}, {"Diana Melo", ""},  // page 2
    {"Eva Rocha", "g"}, {"JOÃO Neves", ""}, {"Flávio Luz", "i"}, // page 3
};

// Holds the rows and the report laid out over them. The report keeps a pointer to rows_ and the
// link's lambda holds this, so an object has to stay where it was built and must not be copied or
// moved.
class SmallReport {
public:
    SmallReport() : rows_({"NOME", "ALVO"}) {
        for (const Row& row : kRows)
            rows_.appendRow({QString::fromUtf8(row.name), QString::fromUtf8(row.target)});
        report_.setUnits(Units::Millimetres);
        report_.setLanguage(Language::Portuguese);
        // The count is unknown while the first pages are made. They reach the browser with the
        // count still open, which the test searching for "de 3" depends on.
        report_.setTwoPasses(true); // "Página 1 de 3", the count written in at the end
        report_.setPaperSize(QSizeF(100, 50));
        report_.setMargins(5, 5, 5, 5);
        report_.setPipeline(&rows_);
        report_.detail().setHeight(10);
        report_.detail().addField("nome", "NOME", {0, 2, 60, 5}, TextStyle::arial(8));
        Hotspot* link = report_.detail().addHotspot("abre", {0, 0, 90, 10});
        // Called while a row is being printed, so value() reads the row the pipeline stands on at
        // that moment and each link gets its own row's target.
        link->target = [this] { return rows_.value("ALVO").toString(); };
        report_.pageFooter().setHeight(10);
        report_.pageFooter().addSystemVariable("pagina", SystemVariableKind::PageSetDesc,
                                               {0, 2, 60, 5});
    }

    // Generates the report into the browser page by page, as the viewer does.
    void generateInto(ReportBrowser& browser) {
        // Passes what the engine produces straight on to the browser: a page as soon as it is
        // done, and finishPages() at the end, after which the page count can be written in.
        struct Sink final : PageSink {
            ReportBrowser& browser;
            explicit Sink(ReportBrowser& b) : browser(b) {}
            void beginDocument(const DocumentInfo&) override {}
            void addPage(Page&& page) override { browser.addPage(std::move(page)); }
            void endDocument() override { browser.finishPages(); }
        } sink(browser);
        // Drops the pages of an earlier run, so the same browser can be filled twice. The text
        // searched for survives this, and a search made beforehand therefore applies to the new
        // pages.
        browser.clear();
        // A failed ASSERT leaves only this helper, not the test that called it, so callers check
        // the page or hit count themselves.
        ASSERT_EQ(ReportEngine(report_).generate(sink), ReportEngine::Outcome::Completed);
    }

private:
    // Declared before report_, so it is destroyed after it and the report's pointer to the
    // pipeline stays valid for the report's whole life.
    MemoryPipeline rows_;
    Report report_;
};

// Starts each test on page 1 of the three generated pages, with a link handler that records
// targets in opened instead of acting on them.
class ReportBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        browser.setLinkHandler([this](const QString& target) { opened << target; });
        report.generateInto(browser);
        ASSERT_EQ(browser.pageCount(), 3) << "the fixture's rows fill three pages";
    }

    // The names on the page shown, top to bottom.
    QStringList namesShown() const {
        // The footer is among the page's texts too and is left out by its first word. No name in
        // kRows may therefore begin with "Página".
        QStringList names;
        for (const QString& text : browser.currentPage()->texts())
            if (!text.startsWith(u"Página"))
                names << text;
        return names;
    }

    // Gives an empty string when nothing is selected. That cannot be confused with a real link,
    // since rows with an empty target have none.
    QString selectedTarget() const {
        const DisplayItem* link = browser.selectedLink();
        return link ? link->text : QString();
    }

    SmallReport report;
    ReportBrowser browser;
    QStringList opened;
};

TEST_F(ReportBrowserTest, ShowsTheFirstPageWithItsCountWrittenIn) {
    EXPECT_EQ(browser.absolutePageNo(), 1);
    EXPECT_EQ(namesShown(), QStringList({"Ana Souza", "João Lima", "Carla Dias"}));
    EXPECT_TRUE(browser.currentPage()->texts().contains("Página 1 de 3"));
    // The last page was also waiting for the count until finishPages(); none may be left with the
    // open wording.
    EXPECT_FALSE(browser.pages().back().awaitsPageCount());
}

TEST_F(ReportBrowserTest, PagesToTheNearestPageAndSaysOnlyWhenThePageChanges) {
    // Created after SetUp, so the signal for the page shown during generation is not in the list.
    QSignalSpy shown(&browser, &ReportBrowser::pageShown);
    const struct {
        const char* step;
        std::function<void()> go;
        int page;
    } steps[] = {
        {"next", [&] { browser.nextPage(); }, 2},
        {"last", [&] { browser.lastPage(); }, 3},
        {"next past the last", [&] { browser.nextPage(); }, 3},
        {"prior", [&] { browser.priorPage(); }, 2},
        {"first", [&] { browser.firstPage(); }, 1},
        {"prior before the first", [&] { browser.priorPage(); }, 1},
        {"to page 0", [&] { browser.gotoPage(0); }, 1},
        {"to page 99", [&] { browser.gotoPage(99); }, 3},
        {"to page 2", [&] { browser.gotoPage(2); }, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.go();
        EXPECT_EQ(browser.absolutePageNo(), s.page);
    }
    QList<int> indexes;
    for (const QList<QVariant>& signal : shown)
        indexes << signal.first().toInt();
    // The signal carries an index from 0, while absolutePageNo() counts from 1. Nine steps give
    // six signals: next past the last, prior before the first and going to page 0 from page 1
    // leave the page as it is and stay silent. Page 99 becomes page 3, index 2.
    EXPECT_EQ(indexes, QList<int>({1, 2, 1, 0, 2, 1}));
}

// With no pages the page number is 0 and the current page is null, so callers have to check before
// they use it. Moving, searching and opening still have to return quietly.
TEST(ReportBrowserEmpty, HasNothingToShowFindOrOpen) {
    ReportBrowser browser;
    browser.setLinkHandler([](const QString&) { FAIL() << "nothing to open"; });
    browser.nextPage();
    EXPECT_EQ(browser.absolutePageNo(), 0);
    EXPECT_EQ(browser.currentPage(), nullptr);
    EXPECT_EQ(browser.find("joao"), 0);
    EXPECT_FALSE(browser.findNext());
    EXPECT_FALSE(browser.selectNextLink(1));
    EXPECT_FALSE(browser.openSelectedLink());
    EXPECT_TRUE(browser.toolTipAt({10, 10}).isEmpty());
}

// ---------------------------------------------------------------- finding text

struct FindCase {
    const char* name;
    const char* pattern;
    int fromPage;
    int hits;
    // The current hit after the search, then after each step: hit number
    // and the page it is on. Steps: '>' next, '<' previous.
    const char* steps;
    // One entry longer than steps, because the first entry is the state right after find().
    std::vector<std::pair<int, int>> path;
};

// A case of a table, started on its page; from then on the areas the view
// is asked to bring into sight are kept.
template <class Case>
class ReportBrowserCases : public ReportBrowserTest, public ::testing::WithParamInterface<Case> {
protected:
    // Must be called first in a test of the table. The page is chosen before the spy exists, so
    // areas revealed by that move are not recorded.
    const Case& startCase() {
        browser.gotoPage(this->GetParam().fromPage);
        reveal.emplace(&browser, &ReportBrowser::reveal);
        return this->GetParam();
    }
    QRectF lastRevealed() const {
        // A null rectangle says that nothing was revealed since startCase().
        return reveal->isEmpty() ? QRectF() : reveal->last().first().toRectF();
    }

    // Optional because the spy can only be attached once the case has gone to its page; it is
    // empty until startCase() runs.
    std::optional<QSignalSpy> reveal;
};

using ReportBrowserFind = ReportBrowserCases<FindCase>;

TEST_P(ReportBrowserFind, GoesFromHitToHitAcrossPagesAndRoundTheEnds) {
    const FindCase& c = startCase();
    EXPECT_EQ(browser.find(QString::fromUtf8(c.pattern)), c.hits);
    EXPECT_EQ(browser.hitCount(), c.hits);
    // The "=" stands for the search itself, so that it is checked by the same loop as the steps.
    // For ">>>" this gives "=>>>", four states against four entries in path.
    const std::string steps = std::string("=") + c.steps;
    // Stops here on a mismatch, as the loop would otherwise read past the end of path.
    ASSERT_EQ(steps.size(), c.path.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i << " '" << steps[i] << "'");
        if (steps[i] != '=') {
            const bool moved = steps[i] == '>' ? browser.findNext() : browser.findPrevious();
            // The result tells whether there is a hit to stand on, not whether the position
            // changed: with a single hit both directions return true and stay on it.
            EXPECT_EQ(moved, c.hits > 0);
        }
        const auto [hit, page] = c.path[i];
        EXPECT_EQ(browser.currentHit(), hit);
        EXPECT_EQ(browser.absolutePageNo(), page);
        // Hit numbers start at 1 and 0 means none, so without this the index hit - 1 below would
        // be out of range.
        if (hit == 0)
            continue;
        // The current hit is the one marked on the page shown and the one
        // the view was asked to bring into sight.
        const TextHit& current = browser.hits()[hit - 1];
        const std::vector<ReportBrowser::HitMark> marks = browser.hitMarks();
        EXPECT_EQ(lastRevealed(), hitRect(browser.pages()[page - 1], current));
        EXPECT_EQ(std::count_if(marks.begin(), marks.end(),
                                [](const ReportBrowser::HitMark& m) { return m.current; }),
                  1);
    }
}

// A search starts at the page shown and goes round if nothing follows. "ana" is in Ana Souza on
// page 1 and inside Diana on page 2; begun on page 3 it finds nothing there and lands on hit 1.
// Hits are numbered from the start of the report, so "joao" begun on page 2 starts at hit 2. A
// pattern of blanks counts as empty.
const FindCase findCases[] = {
    {"from the first page on and round to the start",
     "joao",
     1,
     3,
     ">>>",
     {{1, 1}, {2, 2}, {3, 3}, {1, 1}}},
    {"backwards round to the end", "joao", 1, 3, "<<", {{1, 1}, {3, 3}, {2, 2}}},
    {"from the page shown on", "joao", 2, 3, "<", {{2, 2}, {1, 1}}},
    {"past the last hit starts again at the first", "ana", 3, 2, ">", {{1, 1}, {2, 2}}},
    {"one hit stays where it is", "flavio", 1, 1, "><", {{1, 3}, {1, 3}, {1, 3}}},
    {"a text printed on every page", "de 3", 1, 3, ">>", {{1, 1}, {2, 2}, {3, 3}}},
    {"no hit leaves the page alone", "maria", 2, 0, "><", {{0, 2}, {0, 2}, {0, 2}}},
    {"an empty text ends the search", "  ", 2, 0, ">", {{0, 2}, {0, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReportBrowserFind, ::testing::ValuesIn(findCases),
                         reporttest::CaseName());

TEST_F(ReportBrowserTest, MarksOnlyTheHitsOfThePageShown) {
    // "d": Dias and "de" on page 1; Prado, Diana and "de" on page 2; "de" on page 3.
    ASSERT_EQ(browser.find("d"), 6);
    // The three numbers add up to the 6 hits of the whole report; hitMarks() has to follow the
    // page shown although hitCount() does not.
    const int marked[] = {2, 3, 1};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        browser.gotoPage(page);
        EXPECT_EQ(int(browser.hitMarks().size()), marked[page - 1]);
    }
}

TEST(ReportBrowserSearch, MadeBeforeThePagesArriveGoesOnInEachAndInTheCount) {
    const struct {
        const char* name;
        const char* pattern;
        int hits;
        int page; // shown once the report is there
    } cases[] = {
        {"a name first printed on page 2 brings its page up", "bruno", 1, 2},
        {"a name on page 1 stays there", "carla", 1, 1},
        {"the count is only known at the end", "de 3", 3, 1},
        {"nothing found", "maria", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmallReport report;
        ReportBrowser browser;
        // The browser is still empty here. The search has to outlast the clear() in generateInto()
        // and then be applied to pages as they come.
        browser.find(QString::fromUtf8(c.pattern));
        QSignalSpy changed(&browser, &ReportBrowser::findChanged);
        report.generateInto(browser);
        EXPECT_EQ(browser.findText(), QString::fromUtf8(c.pattern));
        EXPECT_EQ(browser.hitCount(), c.hits);
        EXPECT_EQ(browser.currentHit(), c.hits > 0 ? 1 : 0);
        EXPECT_EQ(browser.absolutePageNo(), c.page);
        // At least one signal for each of the three pages. More are allowed, since clearing and
        // writing in the count may report a change as well.
        EXPECT_GE(changed.count(), 3) << "every page searched is said";
    }
}

TEST_F(ReportBrowserTest, ClearingKeepsTheSearchForTheNextPages) {
    browser.find("joao");
    // Attached after find(), so the one signal counted below is from clear(), which drops hits and
    // pages but not the text.
    QSignalSpy changed(&browser, &ReportBrowser::findChanged);
    browser.clear();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(browser.hitCount(), 0);
    EXPECT_EQ(browser.pageCount(), 0);
    // No second find() is made: the three hits come from the text the browser kept.
    report.generateInto(browser);
    EXPECT_EQ(browser.hitCount(), 3);
}

// ---------------------------------------------------------------- links

struct LinkCase {
    const char* name;
    int fromPage;
    // 1 goes down the report and -1 goes up.
    int direction;
    QStringList targets; // selected after each step, in turn
    int endPage;
};

using ReportBrowserLinks = ReportBrowserCases<LinkCase>;

TEST_P(ReportBrowserLinks, StepsThroughTheLinksInReadingOrderAcrossPages) {
    const LinkCase& c = startCase();
    for (const QString& target : c.targets) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_TRUE(browser.selectNextLink(c.direction));
        EXPECT_EQ(selectedTarget(), target);
        // An ASSERT, because the next line dereferences the link.
        ASSERT_NE(browser.selectedLink(), nullptr);
        EXPECT_EQ(lastRevealed(), browser.selectedLink()->rect);
    }
    // Unlike hits, links do not go round: at the end the step returns false and both the selection
    // and the page stay where they were.
    const QString last = selectedTarget();
    EXPECT_FALSE(browser.selectNextLink(c.direction)) << "no link further that way";
    EXPECT_EQ(selectedTarget(), last);
    EXPECT_EQ(browser.absolutePageNo(), c.endPage);
}

// With nothing selected, the first step starts from the page shown: downwards it takes that page's
// first link, upwards its last. From page 2, which has none, it goes on to "g" on page 3 or back
// to "c" on page 1.
const LinkCase linkCases[] = {
    {"down from the first page skips the page without links", 1, 1, {"a", "c", "g", "i"}, 3},
    {"up from the last page", 3, -1, {"i", "g", "c", "a"}, 1},
    {"down from the page without links", 2, 1, {"g", "i"}, 3},
    {"up from the page without links", 2, -1, {"c", "a"}, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReportBrowserLinks, ::testing::ValuesIn(linkCases),
                         reporttest::CaseName());

TEST_F(ReportBrowserTest, OpensTheSelectedLinkThroughTheHandler) {
    const std::vector<const DisplayItem*> links = browser.links();
    // Page 1 has three rows but two links, as João Lima has no target. Index 1 is therefore the
    // third row, and linkAt() and selectLink() count links in the same way.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->text, "a");
    EXPECT_EQ(links[1]->text, "c");

    EXPECT_FALSE(browser.openSelectedLink()) << "nothing selected yet";
    // A click in the middle of the third row lands on its link.
    const int at = browser.linkAt(links[1]->rect.center());
    EXPECT_EQ(at, 1);
    // A point off the page gives -1, the answer for no link.
    EXPECT_EQ(browser.linkAt(QPointF(-5, -5)), -1);
    browser.selectLink(at);
    EXPECT_TRUE(browser.openSelectedLink());
    EXPECT_EQ(opened, QStringList({"c"}));

    // Another page drops the selection, and a place out of range selects nothing.
    browser.selectLink(0);
    browser.nextPage();
    // Back on page 1 the earlier selection must not return, so leaving a page forgets it for good.
    browser.priorPage();
    EXPECT_EQ(browser.selectedLink(), nullptr);
    // The valid places are 0 and 1, so 2 is the first one out of range.
    browser.selectLink(2);
    EXPECT_EQ(browser.selectedLink(), nullptr);
    EXPECT_FALSE(browser.openSelectedLink());
    EXPECT_EQ(opened, QStringList({"c"}));
}

TEST_F(ReportBrowserTest, WithoutAHandlerThereAreNoLinks) {
    // The pages are already there and still carry their targets. Taking the handler away has to
    // switch the links off at once, without generating again.
    browser.setLinkHandler({});
    EXPECT_FALSE(browser.showsLinks());
    EXPECT_TRUE(browser.links().empty());
    EXPECT_FALSE(browser.selectNextLink(1));
    EXPECT_EQ(browser.linkAt(QPointF(20, 20)), -1);
    EXPECT_FALSE(browser.openSelectedLink());
}

// ---------------------------------------------------------------- zoom

TEST(ReportBrowserZoom, ScalesThePageAsTheReaderChose) {
    using Zoom = ReportBrowser::ZoomSetting;
    // In points of 1/72 inch, so a room 1190 pixels wide gives a page-width scale of 1190 / 595 =
    // 2.
    const QSizeF a4(595, 842);
    const struct {
        const char* name;
        Zoom setting;
        int percent; // for Percentage
        QSizeF room;
        qreal scale;
    } cases[] = {
        {"page width fits the width", Zoom::PageWidth, 0, {1190, 300}, 2.0},
        {"whole page fits the height of a wide room", Zoom::WholePage, 0, {1190, 421}, 0.5},
        {"whole page fits the width of a tall room", Zoom::WholePage, 0, {595, 5000}, 1.0},
        {"a percentage is of the real size", Zoom::Percentage, 150, {10, 10}, 2.0},
        {"no percentage below 1", Zoom::Percentage, -20, {10, 10}, 0.01333},
        {"nor above 1000", Zoom::Percentage, 5000, {10, 10}, 13.333},
        {"never smaller than 0.01", Zoom::PageWidth, 0, {1, 1}, 0.01},
    };
    // Pixels to a point on a 96 dpi screen, about 1.333. At 150 percent the scale is 1.5 x 1.333 =
    // 2; -20 is raised to 1 percent and 5000 lowered to 1000, which gives 0.01333 and 13.333. The
    // room plays no part in these.
    const qreal fullSize = 96 / 72.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportBrowser browser;
        EXPECT_EQ(browser.zoomSetting(), Zoom::PageWidth) << "a new browser fits the width";
        if (c.setting == Zoom::Percentage)
            browser.setZoomPercentage(c.percent);
        else
            browser.setZoomSetting(c.setting);
        // Setting a percentage also switches the mode, without a call to setZoomSetting().
        EXPECT_EQ(browser.zoomSetting(), c.setting);
        // For a whole page the smaller ratio wins: 1190 / 595 = 2 against 421 / 842 = 0.5. The
        // tolerance is fine enough for the lower limit too, where 1 / 595 = 0.0017 is raised to
        // 0.01.
        EXPECT_NEAR(browser.scale(a4, c.room, fullSize), c.scale, 0.001);
    }
}

} // namespace
