// The preview's find bar, driven with keys inside the window's modal loop:
// from hit to hit across pages and round the ends, Esc, finding while the
// report generates, and the bar's words in the report's language.
#include "tests/preview/previewfixture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace veska::report;
using namespace reporttest;
using namespace previewtest;

namespace {

// ---------------------------------------------------------------- find

// A list of customers and amounts, about fifty lines a page; every 37th
// customer is João (from the 6th), and line 61 owes 1.234,56.
class NameList {
public:
    // Builds the rows and the layout in one go, so a test only picks the number of lines. With 300
    // lines the João rows are i = 5, 42, 79, 116, 153, 190, 227 and 264, eight in all; with 120
    // lines there are four.
    explicit NameList(int lines) {
        for (int i = 0; i < lines; ++i) {
            const QString name = i % 37 == 5 ? QString("João da Silva %1").arg(i)
                                             : QString("Cliente %1 Comércio").arg(i);
            // The other amounts are 100 plus the row number, so with 300 lines they end at 399 and
            // stay clear of 1234.56. That leaves "1.234,5" with a single place to match.
            rows_.appendRow({name, i == 60 ? 1234.56 : 100.0 + i});
            // Counted under the same condition that chose the name, so joaos() stays the expected
            // number of hits if the rule or the number of lines changes.
            if (i % 37 == 5)
                ++joaos_;
        }
        report_.setUnits(Units::Millimetres);
        report_.setTwoPasses(true);
        report_.setPipeline(&rows_);
        layOutPlainList(report_, "Clientes", "NOME", 100);
    }
    Report& report() { return report_; }
    int joaos() const { return joaos_; }

private:
    MemoryPipeline rows_{{"NOME", "VALOR"}};
    // Declared after rows_, and so destroyed before it: the report is given the address of rows_
    // and must not outlive it.
    Report report_;
    int joaos_ = 0;
};

TEST_F(PreviewWindow, FindGoesFromHitToHitAcrossPagesAndRoundTheEnds) {
    NameList list(300);
    // The lambda runs while the window is open. A failing ASSERT in it leaves the lambda, not the
    // test, so the check of errors after preview() still runs.
    preview(list.report(), [&](TF_Preview& w) {
        ReportViewer& viewer = *w.ppViewer1;
        ASSERT_GT(viewer.pageCount(), 5);
        press(w.NumEdit1, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(w.pnlLocalizar->isVisible());
        ASSERT_TRUE(w.pnlLocalizar->edtLocalizar->hasFocus());
        EXPECT_EQ(w.pnlLocalizar->lblLocalizar->text(), "&Localizar:");
        // No Return follows: the search runs as the text is typed. Lower case without the tilde
        // must still match "João", so case and accents are both ignored.
        QTest::keyClicks(w.pnlLocalizar->edtLocalizar, "joao");
        const int n = list.joaos();
        ASSERT_EQ(viewer.hitCount(), n);
        EXPECT_EQ(viewer.currentHit(), 1);
        EXPECT_EQ(w.L_Status->text(), QString("Ocorrência 1 de %1").arg(n));
        EXPECT_EQ(w.pnlLocalizar->lblOcorrencias->text(), QString("Ocorrência 1 de %1").arg(n));

        // Every hit in turn, the page following it, then round to the first.
        const auto shownHit = [&] {
            // currentHit() counts from 1 and hits() from 0, hence the minus one here. hit.page
            // also counts from 0, while the page number and the page box count from 1. The lambda
            // returns a value, so it can use EXPECT but not ASSERT, which needs a void function.
            const TextHit& hit = viewer.hits()[viewer.currentHit() - 1];
            EXPECT_EQ(viewer.absolutePageNo(), hit.page + 1) << "the page of the hit is shown";
            EXPECT_EQ(w.NumEdit1->value(), hit.page + 1);
            return viewer.pages()[hit.page].items[hit.item].text;
        };
        QStringList seen{shownHit()};
        QSet<int> pages{viewer.absolutePageNo()};
        // Return and F3 take turns, so both keys are tested on the way: with eight hits Return
        // leads to the even ones (2, 4, 6, 8) and F3 to the odd ones (3, 5, 7).
        for (int k = 2; k <= n; ++k) {
            press(w.pnlLocalizar->edtLocalizar, k % 2 ? Qt::Key_F3 : Qt::Key_Return);
            EXPECT_EQ(viewer.currentHit(), k);
            EXPECT_EQ(w.L_Status->text(), QString("Ocorrência %1 de %2").arg(k).arg(n));
            seen << shownHit();
            pages << viewer.absolutePageNo();
        }
        EXPECT_GT(pages.size(), 3) << "the hits cross page edges";
        for (const QString& text : seen)
            EXPECT_TRUE(text.startsWith("João da Silva")) << text.toStdString();
        // The loop ended on hit n, so one more step forward must wrap to 1, and one step back from
        // there must wrap to n again.
        press(w.pnlLocalizar->edtLocalizar, Qt::Key_F3);
        EXPECT_EQ(viewer.currentHit(), 1);
        press(w.pnlLocalizar->edtLocalizar, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(viewer.currentHit(), n);
        EXPECT_EQ(shownHit(), seen.back());
        press(w.pnlLocalizar->edtLocalizar, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(viewer.currentHit(), n - 1);

        // The current hit is marked on the page: orange over the white paper.
        const TextHit& hit = viewer.hits()[viewer.currentHit() - 1];
        // The point tested lies 0.3 to the right of the hit's box at half its height, clear of the
        // letters, so the pixel shows the mark and not the ink. viewportPoint() turns the place on
        // the page into a pixel of the viewport.
        const QRectF box = hitRect(viewer.pages()[hit.page], hit);
        const QPoint mark =
            viewer.viewportPoint(QPointF(box.right() + 0.3, box.center().y())).toPoint();
        const QColor colour = viewer.viewport()->grab().toImage().pixelColor(mark);
        // On white paper red and blue are equal and the difference is 0; orange has much more red
        // than blue. The margin of 60 leaves the exact shade free.
        EXPECT_GT(colour.red(), colour.blue() + 60) << colour.name().toStdString();
        EXPECT_TRUE(w.grab().save(shotPath("visualizacao-localizar.png")));

        // The amount as printed.
        w.pnlLocalizar->edtLocalizar->selectAll();
        QTest::keyClicks(w.pnlLocalizar->edtLocalizar, "1.234,5");
        ASSERT_EQ(viewer.hitCount(), 1);
        EXPECT_EQ(shownHit(), "1.234,56");
        EXPECT_TRUE(w.L_Status->text().startsWith("Ocorrência 1 de 1"));

        w.pnlLocalizar->edtLocalizar->selectAll();
        QTest::keyClicks(w.pnlLocalizar->edtLocalizar, "maria");
        EXPECT_EQ(viewer.hitCount(), 0);
        EXPECT_EQ(w.L_Status->text(), "Nenhuma ocorrência de \"maria\"");
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(PreviewWindow, EscClosesTheFindBarFirstThenTheWindow) {
    // With 120 lines most names begin with "Cliente", so the lower-case search below is sure of
    // hits.
    NameList list(120);
    preview(list.report(), [&](TF_Preview& w) {
        press(w.NumEdit1, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(w.pnlLocalizar->edtLocalizar, "cliente");
        ASSERT_GT(w.ppViewer1->hitCount(), 0);
        press(w.pnlLocalizar->edtLocalizar, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.pnlLocalizar->isVisible());
        EXPECT_EQ(w.ppViewer1->hitCount(), 0) << "no hit stays marked";
        EXPECT_TRUE(w.NumEdit1->hasFocus());
        EXPECT_TRUE(w.L_Status->text().startsWith("Página"));
        // Opened again, the bar searches what it holds.
        press(w.NumEdit1, Qt::Key_F, Qt::ControlModifier);
        // Checked before anything is typed, so these hits come from the text the bar kept. That
        // text is selected, so typing would replace it.
        EXPECT_GT(w.ppViewer1->hitCount(), 0);
        EXPECT_EQ(w.pnlLocalizar->edtLocalizar->selectedText(), "cliente");
        // Two presses are needed here: the first closes the bar that was just opened again, the
        // second closes the window.
        press(w.pnlLocalizar->edtLocalizar, Qt::Key_Escape);
        press(w.NumEdit1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
}

TEST_F(PreviewWindow, FindWhileTheReportGeneratesSaysHowFarItSearched) {
    DailyCashFlowSample sample(manyPages);
    // Kept outside the two steps because the first fills it and the second compares with it. Each
    // step is a condition to wait for and what to do once it holds.
    int soFar = 0;
    preview(sample.report(),
            {{[](TF_Preview& w) {
                  return w.ppViewer1->isBusy() && w.L_Status->text().startsWith("Gerando");
              },
              [&](TF_Preview& w) {
                  press(w.NumEdit1, Qt::Key_F, Qt::ControlModifier);
                  QTest::keyClicks(w.pnlLocalizar->edtLocalizar, "/2024");
                  soFar = w.ppViewer1->hitCount();
                  // A partial count proves something only if it is not zero: the pages made so far
                  // must already hold a match.
                  EXPECT_GT(soFar, 0);
                  EXPECT_TRUE(w.L_Status->text().contains("páginas geradas até agora"))
                      << w.L_Status->text().toStdString();
              }},
             {generated, [&](TF_Preview& w) {
                  EXPECT_GT(w.ppViewer1->hitCount(), soFar) << "new pages were searched too";
                  // Compared in full, so the words about pages generated so far must be gone by
                  // now. The current hit is read from the viewer instead of being taken as 1.
                  EXPECT_EQ(w.L_Status->text(), QString("Ocorrência %1 de %2")
                                                    .arg(w.ppViewer1->currentHit())
                                                    .arg(w.ppViewer1->hitCount()));
              }}});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Typed while the first pages are on screen and the rest is still being
// laid out, the search says it is searching, never that there is no hit; as
// the pages arrive it counts in them, and once the report is whole it gives
// the final count.
TEST_F(PreviewWindow, FindTypedOnTheFirstPagesSearchesOnAsPagesArrive) {
    DailyCashFlowSample sample(manyPages);
    const QString searching = QString::fromUtf8("Procurando \"/2024\"...");
    int firstCount = 0;
    int firstPages = 0;
    const auto status = [](TF_Preview& w) { return w.pnlLocalizar->lblOcorrencias->text(); };
    preview(sample.report(),
            {{[](TF_Preview& w) { return w.ppViewer1->isBusy() && !w.ppViewer1->pages().empty(); },
              [&](TF_Preview& w) {
                  press(w.NumEdit1, Qt::Key_F, Qt::ControlModifier);
                  QTest::keyClicks(w.pnlLocalizar->edtLocalizar, "/2024");
                  // Both numbers are read together right after the typing, because they grow as
                  // pages arrive and the text below must agree with them.
                  firstCount = w.ppViewer1->hitCount();
                  firstPages = int(w.ppViewer1->pages().size());
                  EXPECT_GT(firstCount, 0);
                  // With 12 hits on 3 pages and the first one current, this is: Procurando
                  // "/2024"... Ocorrência 1 de 12 nas 3 páginas geradas até agora. The arg() calls
                  // fill only the second string; the searching part is put in front afterwards.
                  EXPECT_EQ(status(w), searching + QString(" Ocorrência %1 de %2 nas %3 páginas "
                                                           "geradas até agora")
                                                       .arg(w.ppViewer1->currentHit())
                                                       .arg(firstCount)
                                                       .arg(firstPages));
                  EXPECT_TRUE(w.L_Status->text().startsWith(searching + QString::fromUtf8(" ")))
                      << w.L_Status->text().toStdString();
                  EXPECT_FALSE(w.L_Status->text().contains("Nenhuma"));
              }},
             {generated, [&](TF_Preview& w) {
                  EXPECT_GT(w.ppViewer1->hitCount(), firstCount) << "the later pages were searched";
                  const QString final = QString("Ocorrência %1 de %2")
                                            .arg(w.ppViewer1->currentHit())
                                            .arg(w.ppViewer1->hitCount());
                  EXPECT_EQ(status(w), final);
                  EXPECT_EQ(w.L_Status->text(), final);
                  // A long report keeps the first step honest: it has to catch the generation with
                  // many pages still to come.
                  EXPECT_GT(w.ppViewer1->pageCount(), 50);
              }}});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(PreviewWindow, TheFindBarSpeaksTheReportsLanguage) {
    // The 8 is the number of João rows among 300 lines. Changing the number of lines below, or the
    // rule in NameList, means changing these texts too.
    const struct {
        Language language;
        const char* caption;
        const char* status;
        const char* none;
    } cases[] = {
        {Language::Portuguese, "&Localizar:", "Ocorrência 1 de 8", "Nenhuma ocorrência de \"x\""},
        {Language::Spanish, "&Buscar:", "Coincidencia 1 de 8", "Ninguna coincidencia de \"x\""},
        {Language::English, "&Find:", "Hit 1 of 8", "No hit of \"x\""},
    };
    for (const auto& c : cases) {
        NameList list(300);
        // Set before the window opens, and on a new list each round, so no language carries over.
        // The rows stay Portuguese; just the bar and the status line change.
        list.report().setLanguage(c.language);
        preview(list.report(), [&](TF_Preview& w) {
            press(w.NumEdit1, Qt::Key_F, Qt::ControlModifier);
            EXPECT_EQ(w.pnlLocalizar->lblLocalizar->text(), c.caption);
            QTest::keyClicks(w.pnlLocalizar->edtLocalizar, "JOÃO");
            EXPECT_EQ(w.L_Status->text(), c.status);
            // Set directly instead of typed, so the search must follow the text of the box and not
            // the keys. No row, title or heading of the list holds an "x".
            w.pnlLocalizar->edtLocalizar->setText("x");
            EXPECT_EQ(w.L_Status->text(), c.none);
        });
    }
}

} // namespace
