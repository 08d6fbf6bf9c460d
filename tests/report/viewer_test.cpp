// The screen viewer under the offscreen platform: generation into it,
// paging, zoom, the keyboard, printing from it, and closing it while it
// generates.
#include "reporttestsupport.h"
#include "samplereports.h"

#include "platform/report/devices.h"
#include "platform/report/reporterror.h"
#include "platform/report/widgets/reportviewer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "tests/support/printertarget.h"
#include <gtest/gtest.h>
#include <optional>

using namespace veska::report;
using namespace reporttest;

namespace {

// The literal page counts and footers further down, such as 6 and "Página 1 de 6", depend on this
// number of days. Changing it means changing those expectations too.
constexpr int sixPages = 300; // days of the daily cash flow that fill six pages

// The tests drive the viewer through its public calls and through key clicks, then compare page
// number, scroll position and status text. googletest builds a new fixture for each test, so the
// viewer starts without a report and a test calls open() or openSixPages() first when it needs
// pages.
class ReportViewerWidget : public ::testing::Test {
protected:
    // The fixed window size decides the page-width zoom and how far a page can scroll, so the
    // scrolling tests depend on it. Waiting for exposure lets the geometry settle before anything
    // is measured, and a failed assertion here makes googletest skip the test body.
    void SetUp() override {
        viewer.resize(900, 700);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }

    // A failed ASSERT returns from this helper only. The calling test goes on, so its own checks
    // may then fail as well.
    void open(Report& report) {
        viewer.setReport(&report);
        ASSERT_TRUE(viewer.generate());
    }

    // The daily cash flow of six pages, shown in the viewer.
    void openSixPages() {
        // The sample is built inside the fixture member and not as a local, because the viewer
        // keeps a pointer to its report after this helper has returned.
        sixPageSample_.emplace(sixPages);
        open(sixPageSample_->report());
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&viewer, Qt::Key(key), modifiers);
    }

    // Members are destroyed in reverse order of declaration, so the viewer goes first and the
    // sample after it. Swapping these two declarations would turn that round.
    std::optional<DailyCashFlowSample> sixPageSample_; // outlives the viewer's pages
    ReportViewer viewer;
};

TEST_F(ReportViewerWidget, OpensOnTheFirstPageAtPageWidth) {
    DailyCashFlowSample sample(sixPages);
    // The spy has to be attached before open(), since the signal for page 1 is emitted while the
    // report is being generated.
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    open(sample.report());
    EXPECT_EQ(viewer.pageCount(), 6);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.statusText(), "Página 1 de 6");
    ASSERT_GE(pages.count(), 1);
    EXPECT_EQ(pages.first().first().toInt(), 1);
    EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
    // At page width the page fills the client area apart from one dead space on the left and one
    // on the right. The tolerance of one pixel allows for rounding of the zoom.
    EXPECT_NEAR(viewer.pageRect().width(), viewer.clientWidth() - 2 * viewer.deadSpace(), 1.0);
    EXPECT_EQ(viewer.verticalPosition(), 0);
}

TEST_F(ReportViewerWidget, ShowsThePageItPaintsOnAGreyBackground) {
    openSixPages();
    const QImage shot = viewer.grab().toImage();
    // The picture is kept for looking at. The result of save() is not checked, so a directory that
    // cannot be written does not fail the test.
    const QDir dir(qEnvironmentVariable("VESKA_BINARY_DIR", QDir::tempPath()) + "/report-samples");
    QDir().mkpath(dir.path());
    shot.save(dir.filePath("visualizador.png"));

    // pageRect() is relative to the viewport, but the grabbed image starts at the corner of the
    // whole widget. Without the shift the samples below would be off by the width of the frame.
    const QRect page = viewer.pageRect().toRect().translated(viewer.viewport()->pos());
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };
    EXPECT_TRUE(
        near(shot.pixelColor(page.left() - 10, page.top() + 100), viewer.backgroundColor()));
    EXPECT_TRUE(near(shot.pixelColor(page.left() + 5, page.top() + 5), viewer.pageColor()));
    // The title ("Fluxo de Caixa", right-aligned at the top) is drawn in dark ink.
    int dark = 0;
    // The strip is 200 columns by 35 rows, 7000 pixels in all, and each dark one adds 1 to the
    // count. Asking for more than 50 shows that text was drawn without tying the test to the exact
    // shape of the glyphs.
    for (int x = page.right() - 200; x < page.right(); ++x)
        for (int y = page.top() + 5; y < page.top() + 40; ++y)
            dark += shot.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 50);
}

TEST_F(ReportViewerWidget, NavigatesAndReportsEveryPageChange) {
    openSixPages();
    // Both spies start after the report is open, so the signals for the first showing of page 1
    // stay out of the counts.
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    QSignalSpy status(&viewer, &ReportViewer::statusChanged);
    // The steps run in order on one viewer, each starting from the page the step before it left.
    // Targets out of range are clamped: from page 1, gotoPage(0) stays on 1 and gotoPage(99) ends
    // on 6.
    const std::pair<std::function<void()>, int> steps[] = {
        {[&] { viewer.nextPage(); }, 2},   {[&] { viewer.lastPage(); }, 6},
        {[&] { viewer.nextPage(); }, 6},   {[&] { viewer.priorPage(); }, 5},
        {[&] { viewer.gotoPage(3); }, 3},  {[&] { viewer.firstPage(); }, 1},
        {[&] { viewer.priorPage(); }, 1},  {[&] { viewer.gotoPage(0); }, 1},
        {[&] { viewer.gotoPage(99); }, 6},
    };
    for (const auto& [step, expected] : steps) {
        step();
        EXPECT_EQ(viewer.absolutePageNo(), expected);
        EXPECT_EQ(viewer.statusText(), QString("Página %1 de 6").arg(expected));
    }
    QList<int> changes;
    for (const QList<QVariant>& signal : pages)
        changes << signal.first().toInt();
    // Nine steps give six signals. The silent ones are nextPage() on page 6, priorPage() on page 1
    // and gotoPage(0) while page 1 is showing.
    EXPECT_EQ(changes, QList<int>({2, 6, 5, 3, 1, 6})); // no signal when the page stays
    EXPECT_EQ(status.count(), changes.size());
}

TEST_F(ReportViewerWidget, PageDownAtTheBottomShowsTheNextPageFromItsTop) {
    openSixPages();
    viewer.gotoPage(2);
    press(Qt::Key_PageDown);
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    // One Page Down moves ten scroll steps and stays on the page as long as there is more of it
    // below. This holds only while the page is at least ten steps taller than the view.
    EXPECT_EQ(viewer.verticalPosition(), 10 * viewer.scrollStep());
    press(Qt::Key_End);
    // If the whole page were in view, position and maximum would both be 0 and the next check
    // would pass without any scrolling.
    ASSERT_GT(viewer.verticalMaximum(), 0);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalMaximum());
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    press(Qt::Key_PageDown);
    EXPECT_EQ(viewer.absolutePageNo(), 3);
    EXPECT_EQ(viewer.verticalPosition(), 0);
}

TEST_F(ReportViewerWidget, PageUpAtTheTopShowsThePreviousPageFromItsBottom) {
    openSixPages();
    viewer.gotoPage(3);
    press(Qt::Key_PageUp);
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalMaximum());
    // The first Page Up landed at the bottom of page 2, so this one has room above it and scrolls
    // ten steps instead of turning the page again.
    press(Qt::Key_PageUp);
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalMaximum() - 10 * viewer.scrollStep());
}

TEST_F(ReportViewerWidget, PageKeysStopAtTheFirstAndLastPage) {
    openSixPages();
    press(Qt::Key_PageUp);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.verticalPosition(), 0);
    // Ctrl+End goes to the last page and the plain End after it scrolls to the bottom. Both are
    // needed, because Page Down has nowhere left to go only from that position.
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_End);
    press(Qt::Key_PageDown);
    EXPECT_EQ(viewer.absolutePageNo(), 6);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalMaximum());
}

TEST_F(ReportViewerWidget, ControlHomeAndEndChangePagesWhileHomeAndEndScroll) {
    openSixPages();
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer.absolutePageNo(), 6);
    // Calling last() on an empty list is undefined, so the test must stop here if no signal
    // arrived.
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.last().first().toInt(), 6);
    press(Qt::Key_End);
    EXPECT_EQ(viewer.absolutePageNo(), 6);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalMaximum());
    press(Qt::Key_Home);
    EXPECT_EQ(viewer.verticalPosition(), 0);
    // With Shift as well, Ctrl+Home is not "Ctrl alone": it only scrolls.
    press(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(viewer.absolutePageNo(), 6);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
}

TEST_F(ReportViewerWidget, ArrowsScrollOneStep) {
    openSixPages();
    viewer.setZoomPercentage(150); // wider than the view: a horizontal bar
    ASSERT_GT(viewer.horizontalScrollBar()->maximum(), 0);
    // Two steps forward and one back must leave exactly one step. This checks both directions
    // together and shows that they move by the same amount.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    EXPECT_EQ(viewer.verticalPosition(), viewer.scrollStep());
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    EXPECT_EQ(viewer.horizontalPosition(), viewer.scrollStep());
}

TEST_F(ReportViewerWidget, ZoomSettingsAndPercentages) {
    openSixPages();
    const QSizeF page = viewer.pages()[0].size;
    // Page sizes are in points, 72 to the inch, and this factor turns them into pixels at 100
    // percent. At 96 dpi it is 1.333, so a page 600 points wide would measure 800 pixels.
    const qreal fullSize = viewer.logicalDpiX() / 72.0;

    viewer.setZoomPercentage(100);
    EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::Percentage);
    EXPECT_EQ(viewer.zoomPercentage(), 100);
    EXPECT_NEAR(viewer.pageRect().width(), page.width() * fullSize, 0.5);

    viewer.setZoomPercentage(50);
    EXPECT_NEAR(viewer.pageRect().width(), page.width() * fullSize / 2, 0.5);

    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    EXPECT_EQ(viewer.verticalMaximum(), 0);
    EXPECT_LE(viewer.pageRect().height(), viewer.clientHeight() - 2 * viewer.deadSpace() + 0.5);
    EXPECT_GE(viewer.pageRect().top(), viewer.deadSpace() - 0.5);

    viewer.setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    // The percentage is a whole number while the fitted scale is not, hence the tolerance of one
    // percentage point in the comparison below.
    const int atPageWidth = viewer.zoomPercentage();
    EXPECT_NEAR(atPageWidth,
                100.0 * (viewer.clientWidth() - 2 * viewer.deadSpace()) / (page.width() * fullSize),
                1.0);
    // In whole-page view Page Down turns pages at once: the page is all in view.
    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    press(Qt::Key_PageDown);
    EXPECT_EQ(viewer.absolutePageNo(), 2);
}

TEST_F(ReportViewerWidget, ReportPrintedOnTheViewerShowsInIt) {
    DailyCashFlowSample sample(3);
    // There is no setReport() call before this. Printing onto the viewer must make it adopt the
    // report as its own, and three days fit on a single page.
    EXPECT_TRUE(sample.report().print(viewer));
    EXPECT_EQ(viewer.report(), &sample.report());
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_TRUE(viewer.pages()[0].findText(u"Fluxo de Caixa"));
}

// Handed to a report as its device, the viewer asks the caller's progress
// handler at every page: one that goes on sees every page, one that answers
// false stops the generation as the viewer's own cancel does.
TEST_F(ReportViewerWidget, AsADeviceItAsksTheCallersProgressHandler) {
    struct Case {
        const char* name;
        int stopAfter; // pages; 0: never stops
        bool generated;
    };
    const Case cases[] = {{"a handler that goes on", 0, true},
                          {"a handler that stops after page 2", 2, false}};
    // Both cases use the same viewer, so the stopped run begins with the six pages of the first
    // one still loaded. Finding 0 pages afterwards shows that those are gone too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyCashFlowSample sample(sixPages);
        int asked = 0;
        const bool done = sample.report().print(viewer, [&](const GenerationProgress& p) {
            ++asked;
            // With stopAfter 2, page 1 answers 1 < 2 and goes on, while page 2 answers 2 < 2,
            // which is false, and stops the run. A stopAfter of 0 short-circuits to true.
            return c.stopAfter == 0 || p.page < c.stopAfter;
        });
        EXPECT_EQ(done, c.generated);
        EXPECT_FALSE(viewer.isBusy());
        if (c.generated) {
            EXPECT_EQ(viewer.pageCount(), 6);
            EXPECT_GE(asked, 6);
        } else {
            EXPECT_EQ(viewer.pageCount(), 0) << "a stopped generation keeps no pages";
            EXPECT_LT(asked, 6);
        }
    }
    // The viewer stays usable after a stop.
    DailyCashFlowSample again(3);
    EXPECT_TRUE(again.report().print(viewer));
    EXPECT_EQ(viewer.pageCount(), 1);
}

TEST_F(ReportViewerWidget, StaysResponsiveAndShowsProgressWhileGenerating) {
    DailyCashFlowSample sample(2000); // about forty pages
    viewer.setReport(&sample.report());
    QStringList statuses;
    QObject::connect(&viewer, &ReportViewer::statusChanged,
                     [&](const QString& s) { statuses << s; });
    // The value -1 means that the timer did not fire during generation, which a count of 0 pages
    // could not tell apart.
    int pagesSeenByATimer = -1;
    QString firstPageWhileGenerating;
    // generate() blocks this function, so a zero timer can fire before it returns only if
    // generate() itself processes events. That makes the timer the probe for responsiveness, and
    // the isBusy() test discards a firing outside the run.
    QTimer::singleShot(0, [&] {
        if (!viewer.isBusy())
            return;
        pagesSeenByATimer = viewer.pageCount();
        if (pagesSeenByATimer > 0)
            firstPageWhileGenerating = viewer.pages()[0].itemsOf(u"ppPagina")[0]->text;
    });
    ASSERT_TRUE(viewer.generate());
    EXPECT_GE(pagesSeenByATimer, 1) << "page 1 was not shown while the rest was laid out";
    EXPECT_LT(pagesSeenByATimer, viewer.pageCount());
    // The page shown before the last page was known, and again once it was.
    EXPECT_EQ(firstPageWhileGenerating, QString::fromUtf8("Página 1 de …"));
    EXPECT_EQ(viewer.pages()[0].itemsOf(u"ppPagina")[0]->text,
              QString("Página 1 de %1").arg(viewer.pageCount()));
    EXPECT_TRUE(statuses.contains("Gerando página 2..."));
    EXPECT_EQ(statuses.last(), QString("Página 1 de %1").arg(viewer.pageCount()));
}

// A search typed on page 1, while its footer still waits for the page count,
// finds the count in every footer once the last page is known.
TEST_F(ReportViewerWidget, FindMadeBeforeTheCountIsKnownFindsItAfterwards) {
    DailyCashFlowSample sample; // two pages
    viewer.setReport(&sample.report());
    // It starts at -1 so that a timer that did not run in time cannot pass for a search without
    // hits. The expected 0 arises because the footer still reads "Página 1 de …" at that moment.
    int hitsWhileGenerating = -1;
    QTimer::singleShot(0, [&] {
        if (viewer.isBusy())
            hitsWhileGenerating = viewer.find("Página 1 de 2");
    });
    ASSERT_TRUE(viewer.generate());
    ASSERT_EQ(viewer.pageCount(), 2);
    EXPECT_EQ(hitsWhileGenerating, 0) << "page 1 did not wait for the count";
    // Nobody calls find() again before this line, so the viewer must have repeated the earlier
    // search by itself. The one hit is the footer of page 1. "de 2" then matches the footers of
    // both pages.
    EXPECT_EQ(viewer.hitCount(), 1);
    EXPECT_EQ(viewer.find("de 2"), 2);
}

TEST_F(ReportViewerWidget, ClosingTheViewerWhileItGeneratesStopsCleanly) {
    DailyCashFlowSample sample(2000);
    viewer.setReport(&sample.report());
    // Hiding happens from inside generate(), at a point where it processes events. The call must
    // then unwind, return false and drop the pages laid out so far.
    QTimer::singleShot(0, [&] { viewer.hide(); });
    EXPECT_FALSE(viewer.generate());
    EXPECT_FALSE(viewer.isBusy());
    EXPECT_FALSE(sample.report().isGenerating());
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.statusText(), "Geração do relatório cancelada");
    // Shown again, it generates the whole report.
    viewer.show();
    ASSERT_TRUE(viewer.generate());
    EXPECT_GT(viewer.pageCount(), 30);
}

TEST(ReportViewerLifetime, DestroyedWhileGeneratingLeavesTheReportUsable) {
    DailyCashFlowSample sample(2000);
    // This viewer lives on the heap and outside the fixture because the timer deletes it in the
    // middle of its own generate() call.
    auto* viewer = new ReportViewer;
    viewer->show();
    viewer->setReport(&sample.report());
    QPointer<ReportViewer> guard(viewer);
    QTimer::singleShot(0, [viewer] { delete viewer; });
    // Once this returns, the viewer pointer dangles. The checks that follow may use only the
    // guard, which QPointer clears on destruction, and the sample, which is still alive.
    EXPECT_FALSE(viewer->generate());
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(sample.report().isGenerating());
    // The report prints elsewhere afterwards.
    const QString path = scratchPath("depois-do-visualizador.pdf");
    PdfFileDevice pdf(path);
    EXPECT_TRUE(sample.report().print(pdf));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ReportViewerWidget, GenerationErrorReachesTheCallerAndTheViewerStaysUsable) {
    DailyCashFlowSample sample(30);
    sample.pipeline().setStatement("select * from tabela_inexistente");
    viewer.setReport(&sample.report());
    // The missing table makes the failure come from the data side, and the exception has to pass
    // through the viewer to the caller. The viewer must still reset its busy state and its pages
    // on the way.
    EXPECT_THROW(viewer.generate(), ReportError);
    EXPECT_FALSE(viewer.isBusy());
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.statusText(), "Falha ao gerar o relatório");
    sample.pipeline().setStatement("select * from fluxo order by data");
    EXPECT_TRUE(viewer.generate());
    EXPECT_EQ(viewer.statusText(), "Página 1 de 1");
}

// The viewer hands its report to a printer device that asks first; its own
// pages stay as they were, whatever the dialog's answer.
TEST_F(ReportViewerWidget, PrintsThroughThePrintDialogAndKeepsItsPages) {
    struct Case {
        const char* name;
        bool answer;
        int printedPages;
    };
    const Case cases[] = {{"print", true, 6}, {"cancel", false, 0}};
    openSixPages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = scratchPath(QString("visualizador-%1.pdf").arg(c.name));
        // A file left by an earlier run would make the cancelled case look as if it had printed.
        QFile::remove(path);
        {
            // The inner block ends the redirected printer and the scripted dialog before the file
            // is inspected, so the checks below look at a finished print job.
            veska::test::PrinterToPdf printed(path);
            veska::test::PrintDialogAnswer dialogs(c.answer);
            EXPECT_EQ(viewer.print(), c.answer);
            EXPECT_EQ(dialogs.shown(), 1);
        }
        EXPECT_EQ(QFile::exists(path), c.printedPages > 0);
        EXPECT_EQ(QFile::exists(path) ? pdfPages(path).size() : 0, c.printedPages);
        EXPECT_EQ(viewer.pageCount(), 6) << "the viewer keeps its pages";
        EXPECT_EQ(viewer.absolutePageNo(), 1);
    }
}

TEST_F(ReportViewerWidget, PrintIsRefusedWhileGenerating) {
    DailyCashFlowSample sample(2000);
    viewer.setReport(&sample.report());
    // An empty optional means the timer did not run, which differs from a print() that ran and
    // answered false. It must hold a value before it is dereferenced below.
    std::optional<bool> printed;
    QTimer::singleShot(0, [&] { printed = viewer.print(); });
    // The refused print() came from inside this call, and a true result shows that the refusal
    // left the running generation undisturbed.
    ASSERT_TRUE(viewer.generate());
    ASSERT_TRUE(printed.has_value());
    EXPECT_FALSE(*printed);
}

} // namespace
