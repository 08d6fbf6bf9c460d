// Opening the documents behind the synthetic report, in the real preview
// windows driven with the mouse and the keys: a day's line opens the
// documents it adds up over the synthetic preview, the "Atrasados" box the
// overdue receipts it adds up, and each drilled report shows exactly the
// rows veska-host's batch documents run gives for the same request. Also the balance chart's page:
// its values shown when the mouse rests on a day.
#include "tests/cashflow/drillfixture.h"

using namespace veska::test;
using namespace veska::test::drill;

namespace {

TEST_F(HandMadeDay, DayAndOverdueBoxOpenTheirDocumentsOverTheSyntheticPreview) {
    CashFlowReport report;
    report.prepare(march2024());
    // What the fixture holds for 12/03, as the batch documents run lists it:
    // the two titles and the cheque received, the payable, both forecasts,
    // and the payable awaiting approval in a section of its own. The day
    // starts from the opening balance plus R-6 less P-7 and ends with its
    // receipts less its approved payments.
    const QByteArray day12Rows =
        batchRows(erp.path(), documentsRequest(march2024(), march(12)), dir.filePath("dia.csv"));
    EXPECT_EQ(
        listed(day12Rows).documents,
        QStringList({"1 | R-12A | 150", "1 | R-12B | 49.9", "2 | CHQ-654321 | 60", "3 | P-12 | 80",
                     "3 | OC(Supr) 42 | 10", "3 | OC(Gado) 1 | 1000", "4 | P-12N | 30"}))
        << day12Rows.toStdString();
    EXPECT_EQ(listed(day12Rows).balances, QStringList({"1020.5 -> 190.4"}));
    // The receipts due before the period.
    const QByteArray overdueRows =
        batchRows(erp.path(), documentsRequest(march2024(), {}), dir.filePath("atrasados.csv"));
    EXPECT_EQ(listed(overdueRows).documents, QStringList({"1 | R-FEV | 75.5", "1 | R-VENC | 25"}))
        << overdueRows.toStdString();

    QPointer<TF_Preview> synthetic;
    int syntheticPage = 0, syntheticPosition = 0;
    const auto isSynthetic = [&](TF_Preview& w) {
        return &w == synthetic.data() && PreviewDriver::generated(w);
    };
    const auto isDrilled = [&](TF_Preview& w) {
        return &w != synthetic.data() && PreviewDriver::generated(w);
    };
    PreviewDriver().run(
        report,
        {{PreviewDriver::generated,
          [&](TF_Preview& w) {
              synthetic = &w;
              ReportViewer& viewer = *w.ppViewer1;
              const DisplayItem* line = linkTo(viewer, "dia:2024-03-12:");
              ASSERT_NE(line, nullptr);
              const QPoint at = onScreen(viewer, line->rect);
              syntheticPage = viewer.absolutePageNo();
              syntheticPosition = viewer.verticalPosition();
              QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {}, at);
          }},
         {isDrilled,
          [&](TF_Preview& w) {
              EXPECT_EQ(shownRows(w), day12Rows);
              const QString text = w.ppViewer1->pages()[0].texts().join(' ');
              EXPECT_TRUE(text.contains("12/03/2024")) << text.toStdString();
              EXPECT_TRUE(text.contains("R-12B") && text.contains("CHQ-654321"))
                  << text.toStdString();
              // The payments follow, the one awaiting approval in a section
              // of its own that says it stays out of the balance.
              const QString payments = w.ppViewer1->pages().back().texts().join(' ');
              EXPECT_TRUE(payments.contains("P-12N") && payments.contains("OC(Gado)") &&
                          payments.contains("não entram no saldo"))
                  << payments.toStdString();
              // The synthetic preview waits below, where it was.
              ASSERT_TRUE(synthetic && synthetic->isVisible());
              EXPECT_EQ(synthetic->ppViewer1->absolutePageNo(), syntheticPage);
              EXPECT_EQ(synthetic->ppViewer1->verticalPosition(), syntheticPosition);
              EXPECT_TRUE(w.grab().save(shotPath("fluxo-dia-aberto.png")));
              QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
              EXPECT_FALSE(w.isVisible());
          }},
         {isSynthetic,
          [&](TF_Preview& w) {
              EXPECT_EQ(F_Preview, &w) << "the name goes back to the preview below";
              // The keys: Ctrl+Down selects the lines in turn, Enter opens one.
              ReportViewer& viewer = *w.ppViewer1;
              for (int i = 0; i < 40 && !(viewer.selectedLink() &&
                                          viewer.selectedLink()->text.startsWith("dia:2024-03-12"));
                   ++i)
                  QTest::keyClick(w.NumEdit1, Qt::Key_Down, Qt::ControlModifier);
              ASSERT_NE(viewer.selectedLink(), nullptr);
              QTest::keyClick(w.NumEdit1, Qt::Key_Return);
          }},
         {isDrilled,
          [&](TF_Preview& w) {
              EXPECT_EQ(shownRows(w), day12Rows);
              QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
          }},
         {isSynthetic,
          [&](TF_Preview& w) {
              ReportViewer& viewer = *w.ppViewer1;
              QTest::keyClick(w.NumEdit1, Qt::Key_End, Qt::ControlModifier);
              const DisplayItem* box = linkTo(viewer, veska::cashflow::kOverdueLink);
              ASSERT_NE(box, nullptr);
              QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {},
                                 onScreen(viewer, box->rect));
          }},
         {isDrilled,
          [&](TF_Preview& w) {
              EXPECT_EQ(shownRows(w), overdueRows);
              const QString text = w.ppViewer1->pages()[0].texts().join(' ');
              EXPECT_TRUE(text.contains("Recebimentos atrasados"));
              EXPECT_TRUE(text.contains("R-VENC") && text.contains("R-FEV"));
              // What the box adds up is what the drilled report lists.
              const double total = runSynthetic(ReportParams{.filtrarEmpresa = 1}).totalAtrasados;
              EXPECT_DOUBLE_EQ(total, 100.5);
              EXPECT_TRUE(text.contains("100,50")) << text.toStdString();
              QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
          }},
         {isSynthetic, [&](TF_Preview& w) { QTest::keyClick(w.NumEdit1, Qt::Key_Escape); }}});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A week's or a month's line, double-clicked in its preview, opens the
// documents of all its days inside the period: what the batch documents runs
// of those days list, section by section, from the balance before the first
// day to the balance the line ends on.
TEST_F(HandMadeDay, AWeeksOrAMonthsLineOpensTheDocumentsOfItsDays) {
    struct Case {
        const char* name;
        veska::cashflow::Periodicity periodicity;
        QDate last; // the line's last day inside the period (from 04/03)
        double closing;
    };
    // 04/03 to 09/03: R-6 in and P-7 out; March: every document of the
    // fixture inside the period.
    for (const Case& c : {Case{"week", veska::cashflow::Periodicity::Weekly, march(9), 1020.5},
                          Case{"month", veska::cashflow::Periodicity::Monthly, march(31), 190.4}}) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        for (QDate day = march(4); day <= c.last; day = day.addDays(1))
            expected << listed(batchRows(erp.path(), documentsRequest(march2024(), day),
                                         dir.filePath(day.toString("dd.csv"))))
                            .documents;
        // The documents report lists section by section, each day in turn.
        std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return a.section(u'|', 0, 0) < b.section(u'|', 0, 0);
        });
        ASSERT_GE(expected.size(), 2) << "the line has documents of more than one day";

        CashFlowRequest r = march2024();
        r.periodicity = c.periodicity;
        CashFlowReport report;
        report.prepare(r);
        PreviewDriver().run(
            report,
            {{PreviewDriver::generated,
              [&](TF_Preview& w) {
                  ReportViewer& viewer = *w.ppViewer1;
                  const DisplayItem* line = linkTo(viewer, "dias:");
                  ASSERT_NE(line, nullptr);
                  QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {},
                                     onScreen(viewer, line->rect));
              }},
             {[](TF_Preview& w) {
                  return PreviewDriver::generated(w) && F_Preview == &w &&
                         w.ppViewer1->links().empty();
              },
              [&](TF_Preview& w) {
                  const ListedDocuments shown = listed(shownRows(w));
                  EXPECT_EQ(shown.documents, expected);
                  EXPECT_EQ(shown.balances,
                            QStringList{"1000.5 -> " + veska::sql::decimalDigits(c.closing)});
                  QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
              }},
             {PreviewDriver::generated,
              [](TF_Preview& w) { QTest::keyClick(w.NumEdit1, Qt::Key_Escape); }}});
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(HandMadeDay, AReportWithoutALinkHandlerShowsNoLinks) {
    CashFlowReport report;
    CashFlowRequest analytic = march2024();
    analytic.layout = veska::cashflow::Layout::Analytic;
    report.prepare(analytic);
    EXPECT_FALSE(report.linkRequest("dia:2024-03-12:10").has_value())
        << "only the synthetic report opens days";
    PreviewDriver().run(report, {{PreviewDriver::generated, [](TF_Preview& w) {
                                      EXPECT_TRUE(w.ppViewer1->links().empty());
                                      QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
                                  }}});
}

// Three days without a document: the preview shows the report's header, the
// opening balance and the words that there is no movement; the overdue
// receipts, still there, keep their box and its link.
TEST_F(HandMadeDay, APeriodWithoutMovementShowsItsHeaderInThePreview) {
    CashFlowReport report;
    CashFlowRequest r = march2024();
    r.from = march(20);
    r.to = march(22);
    r.baseDate = march(20);
    r.supplyForecast = r.cattleForecast = false;
    report.prepare(r);
    PreviewDriver().run(
        report, {{PreviewDriver::generated, [&](TF_Preview& w) {
                      ASSERT_EQ(w.ppViewer1->pageCount(), 1);
                      const veska::report::Page& page = w.ppViewer1->pages()[0];
                      for (const char* text :
                           {"Fluxo de Caixa", "Nenhum movimento no período", "20/03/2024",
                            "22/03/2024", "1.000,50", "Atrasados", "Página 1 de 1"})
                          EXPECT_TRUE(page.findText(QString::fromUtf8(text))) << text;
                      EXPECT_EQ(w.L_Status->text(), "Página 1 de 1");
                      ASSERT_NE(linkTo(*w.ppViewer1, veska::cashflow::kOverdueLink), nullptr);
                      EXPECT_EQ(linkTo(*w.ppViewer1, "dia:"), nullptr) << "no day to open";
                      EXPECT_TRUE(w.grab().save(shotPath("fluxo-sem-movimento.png")));
                      QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
                  }}});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// On paper too: both layouts of the same three days, sent to the printer
// (a PDF standing in for it) and read back.
TEST_F(HandMadeDay, APeriodWithoutMovementPrintsItsHeaderOnPaper) {
    struct Case {
        const char* name;
        veska::cashflow::Layout layout;
        const char* title;
    };
    const Case cases[] = {
        {"synthetic", veska::cashflow::Layout::Synthetic, "Fluxo de Caixa"},
        {"analytic", veska::cashflow::Layout::Analytic, "Fluxo de Caixa Analítico"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashFlowRequest r = march2024();
        r.layout = c.layout;
        r.from = march(20);
        r.to = march(22);
        r.baseDate = march(20);
        r.supplyForecast = r.cattleForecast = false;
        CashFlowReport report;
        report.prepare(r);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + "-impresso.pdf");
        PrinterToPdf printer(path);
        report.print({.pdfFile = path});
        const QStringList pages = pdfPages(path);
        ASSERT_EQ(pages.size(), 1);
        for (const char* text : {c.title, "Nenhum movimento no período", "20/03/2024", "22/03/2024",
                                 "1.000,50", "VESKA"})
            EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n"
                                                                    << pages[0].toStdString();
    }
}

TEST_F(HandMadeDay, RestingOnADayOfTheChartShowsItsValues) {
    CashFlowReport report;
    CashFlowRequest r = march2024();
    r.chart = true;
    report.prepare(r);
    // 12/03 of the fixture: R-12A, R-12B and the cheque in; P-12 and both
    // forecasts out (P-12N awaits approval); 1.020,50 carried into the day.
    const QString expected =
        QStringLiteral("12/03/2024\nRecebimentos: 259,90\nPagamentos: 1.090,00\nSaldo: 190,40");
    PreviewDriver().run(
        report, {{PreviewDriver::generated, [&](TF_Preview& w) {
                      ReportViewer& viewer = *w.ppViewer1;
                      QTest::keyClick(w.NumEdit1, Qt::Key_End, Qt::ControlModifier);
                      const veska::report::Page& page = viewer.pages().back();
                      const DisplayItem* chart = nullptr;
                      for (const DisplayItem& item : page.items)
                          if (item.kind == DisplayItem::Kind::Picture)
                              chart = &item;
                      ASSERT_NE(chart, nullptr);
                      // Along the middle of the chart until the day answers.
                      QPoint at;
                      const QRectF area = chart->rect;
                      onScreen(viewer, area);
                      for (qreal x = area.left(); x < area.right(); x += 0.5) {
                          const QPoint p = viewer.viewportPoint({x, area.center().y()}).toPoint();
                          if (viewer.toolTipAt(p).startsWith("12/03/2024")) {
                              at = p;
                              break;
                          }
                      }
                      ASSERT_FALSE(at.isNull()) << "no point of the chart is the 12th";
                      EXPECT_EQ(viewer.toolTipAt(at), expected);
                      QTest::mouseMove(viewer.viewport(), at);
                      QMouseEvent move(QEvent::MouseMove, at, viewer.viewport()->mapToGlobal(at),
                                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                      QApplication::sendEvent(viewer.viewport(), &move);
                      EXPECT_EQ(QToolTip::text(), expected);
                      EXPECT_TRUE(w.grab().save(shotPath("fluxo-grafico.png")));
                      QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
                  }}});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The demo database: a busy day of the synthetic report opened from its
// preview lists what the batch documents run of that day lists.
TEST_F(DrillDown, OnTheDemoDatabaseADayShowsWhatTheBatchRunGives) {
    installErpRoutinesOnEveryConnection();
    const QDate today(2026, 12, 15);
    erp::demo::Options options;
    options.referenceDate = today;
    const QString demo = dir.filePath("demo.db");
    erp::demo::generate(demo, options);
    veska::data::Database db;
    db.setDatabaseName("Data_Base");
    db.setParams({"SERVER NAME=" + demo, "USER NAME=VESKA"});

    CashFlowRequest r;
    r.from = today;
    r.to = today.addDays(30);
    r.baseDate = today;
    r.localCompany = 0;
    r.openingBalance = 250000;
    r.supplyForecast = true;
    r.cattleForecast = true;
    CashFlowReport report;
    report.prepare(r);

    QString opened;
    QByteArray expected;
    PreviewDriver().run(
        report,
        {{PreviewDriver::generated,
          [&](TF_Preview& w) {
              ReportViewer& viewer = *w.ppViewer1;
              const std::vector<const DisplayItem*> days = viewer.links();
              ASSERT_GT(days.size(), 5u);
              // The fifth day of the page: the demo has documents every day.
              opened = days[4]->text;
              // "dia:<yyyy-mm-dd>:<balance before>": the batch run of that day.
              const QDate day = QDate::fromString(opened.section(u':', 1, 1), Qt::ISODate);
              ASSERT_TRUE(opened.startsWith("dia:") && day.isValid()) << opened.toStdString();
              expected = batchRows(demo, documentsRequest(r, day), dir.filePath("demo-dia.csv"));
              QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {},
                                 onScreen(viewer, days[4]->rect));
          }},
         {[](TF_Preview& w) {
              return PreviewDriver::generated(w) && F_Preview == &w &&
                     w.ppViewer1->report()->pipeline() && w.ppViewer1->links().empty();
          },
          [&](TF_Preview& w) {
              const QByteArray shown = shownRows(w);
              EXPECT_GT(shown.count('\n'), 2) << opened.toStdString();
              EXPECT_EQ(shown, expected);
              EXPECT_TRUE(w.grab().save(shotPath("demo-dia-aberto.png")));
              // A word of the day's documents found typed without its
              // accents and in capitals.
              QString accented;
              for (const veska::report::Page& page : w.ppViewer1->pages())
                  for (const DisplayItem* name : page.itemsOf(u"ppRazaoSocial"))
                      for (const QString& word : name->text.split(' '))
                          if (accented.isEmpty() && word.size() > 3 &&
                              word.toLower() != veska::report::foldForSearch(word))
                              accented = word;
              ASSERT_FALSE(accented.isEmpty()) << "the day has an accented word";
              QTest::keyClick(w.NumEdit1, Qt::Key_F, Qt::ControlModifier);
              QTest::keyClicks(w.pnlLocalizar->edtLocalizar,
                               veska::report::foldForSearch(accented).toUpper());
              ASSERT_GT(w.ppViewer1->hitCount(), 0) << accented.toStdString();
              const veska::report::TextHit& hit =
                  w.ppViewer1->hits()[w.ppViewer1->currentHit() - 1];
              EXPECT_TRUE(w.ppViewer1->pages()[hit.page].items[hit.item].text.contains(accented));
              EXPECT_TRUE(w.grab().save(shotPath("demo-localizar.png")));
              QTest::keyClick(w.pnlLocalizar->edtLocalizar, Qt::Key_Escape);
              QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
          }},
         {PreviewDriver::generated,
          [](TF_Preview& w) { QTest::keyClick(w.NumEdit1, Qt::Key_Escape); }}});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
