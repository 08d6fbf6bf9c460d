// Opening the documents behind the synthetic report, in the real preview
// windows driven with the mouse and the keys: a day's line opens the
// documents it adds up over the synthetic preview, the "Atrasados" box the
// overdue receipts it adds up, and each drilled report shows exactly the
// rows veska-host's batch documents run gives for the same request. Also the balance chart's page:
// its values shown when the mouse rests on a day.
#include "cashflow/cashflowreport.h"
#include "cashflow/layouts.h"
#include "erp/demo/demo.h"
#include "output/export/exportservices.h"
#include "output/export/relatorioexportar.h"
#include "output/preview.h"
#include "output/rows/rowfiles.h"
#include "platform/app/application.h"
#include "platform/report/querypipeline.h"
#include "platform/report/textsearch.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/pdftext.h"
#include "tests/support/printertarget.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>

using namespace veska::test;
using veska::app::Application;
using veska::cashflow::CashFlowReport;
using veska::cashflow::CashFlowRequest;
using veska::report::DisplayItem;
using veska::report::ReportViewer;

namespace {

const QString kHost = QStringLiteral(VESKA_BINARY_DIR "/bin/veska-host");

QString shotPath(const QString& name) {
    const QDir dir(QStringLiteral(VESKA_BINARY_DIR "/preview-shots"));
    QDir().mkpath(dir.path());
    return dir.filePath(name);
}

// The rows a preview shows, written as the batch mode writes its --csv.
QByteArray shownRows(TF_Preview& w) {
    auto* pipeline = dynamic_cast<veska::report::QueryPipeline*>(w.ppViewer1->report()->pipeline());
    if (!pipeline)
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    veska::rows::writeCsv(pipeline->query(), buffer);
    return buffer.data();
}

// veska-host's run of a request, its rows as CSV: a documents request as
// the documents report of its day (or its overdue box) over the period of
// the synthetic report it came from.
QByteArray batchRows(const QString& database, const CashFlowRequest& r, const QString& csv) {
    const auto day = [](const QDate& d) { return d.toString("dd/MM/yyyy"); };
    const bool documents = r.layout == veska::cashflow::Layout::Documents;
    QStringList args{"--db",
                     database,
                     "--user",
                     "VESKA",
                     "--report",
                     documents ? "documents" : "analytic",
                     "--from",
                     day(r.from),
                     "--to",
                     day(r.to),
                     "--base-date",
                     day(r.baseDate),
                     "--local-company",
                     QString::number(r.localCompany),
                     "--csv",
                     csv};
    if (documents && r.overdue)
        args << "--overdue";
    else if (documents)
        args << "--day" << day(r.firstDay);
    if (!r.companies.isEmpty()) {
        QStringList codes;
        for (int c : r.companies)
            codes << QString::number(c);
        args << "--companies" << codes.join(',');
    }
    if (r.openingBalance)
        args << "--opening-balance" << veska::sql::decimalDigits(*r.openingBalance);
    if (r.receivables && !documents)
        args << "--receivables";
    if (r.payables && !documents)
        args << "--payables";
    if (r.supplyForecast)
        args << "--supply-forecast";
    if (r.cattleForecast)
        args << "--cattle-forecast";
    QProcess host;
    host.start(kHost, args);
    host.waitForFinished(120000);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    QFile file(csv);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A documents request as a user of the batch mode writes it: the period and
// choices of the synthetic report `of`, and the day asked for (none: the
// overdue receipts).
CashFlowRequest documentsRequest(CashFlowRequest of, const QDate& day) {
    of.layout = veska::cashflow::Layout::Documents;
    of.overdue = !day.isValid();
    of.firstDay = day;
    of.lastDay = day;
    return of;
}

// The documents a batch CSV lists, one "section | number | amount" each, and
// the balances before and after the day its rows carry ("before -> after").
struct ListedDocuments {
    QStringList documents;
    QStringList balances;
};

ListedDocuments listed(const QByteArray& csv) {
    QStringList lines = QString::fromUtf8(csv).split(u'\n', Qt::SkipEmptyParts);
    ListedDocuments out;
    if (lines.isEmpty())
        return out;
    const QStringList head = lines.takeFirst().split(u',');
    const auto column = [&](const QStringList& row, const char* name) {
        return row.value(head.indexOf(QLatin1String(name))).simplified();
    };
    for (const QString& line : lines) {
        const QStringList row = line.split(u',');
        out.documents << column(row, "SECAO") + " | " + column(row, "NUMERO_DOCUMENTO") + " | " +
                             column(row, "VALOR");
        const QString balance = column(row, "SALDO_ANTERIOR") + " -> " + column(row, "SALDO_ATUAL");
        if (!out.balances.contains(balance))
            out.balances << balance;
    }
    return out;
}

// Drives the preview windows of one report: each stage runs inside the modal
// loop of the preview on top once `ready` holds for it, so a stage may open a
// second preview over the first and the next stage find it there.
class PreviewDriver {
public:
    using Ready = std::function<bool(TF_Preview&)>;
    using Script = std::function<void(TF_Preview&)>;
    struct Stage {
        Ready ready;
        Script script;
    };

    static bool generated(TF_Preview& w) { return w.Executed && !w.ppViewer1->isBusy(); }

    // Shows the report through `report.preview` and runs the stages; what is
    // still open after the last stage is closed.
    void run(CashFlowReport& report, const std::vector<Stage>& stages) {
        std::size_t next = 0;
        bool running = false;
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TF_Preview* window = F_Preview;
            if (running)
                return;
            if (next >= stages.size() || clock.elapsed() > 90000) {
                if (next < stages.size())
                    ADD_FAILURE() << "stage " << next << " never became ready";
                if (window && window->isVisible())
                    window->close();
                return;
            }
            if (!window || !window->isVisible())
                return;
            // The preview below becomes the active window again when the one
            // over it closes, as a window manager would make it.
            if (QApplication::activeWindow() != window) {
                QApplication::setActiveWindow(window);
                return;
            }
            if (!stages[next].ready(*window))
                return;
            running = true;
            stages[next].script(*window);
            running = false;
            ++next;
        });
        poll.start();
        report.preview([](veska::report::Report& r) { veska::output::executePreview(nullptr, r); });
        poll.stop();
        EXPECT_EQ(next, stages.size()) << "stages left unrun";
        EXPECT_EQ(F_Preview, nullptr);
    }
};

// A point of the viewport over a page item, scrolled into view first.
QPoint onScreen(ReportViewer& viewer, const QRectF& area) {
    QPointF at = viewer.viewportPoint(area.center());
    if (at.y() < 10 || at.y() > viewer.clientHeight() - 10) {
        viewer.setVerticalPosition(viewer.verticalPosition() + int(at.y()) -
                                   viewer.clientHeight() / 2);
        at = viewer.viewportPoint(area.center());
    }
    return at.toPoint();
}

const DisplayItem* linkTo(ReportViewer& viewer, const QString& prefix) {
    for (const DisplayItem* link : viewer.links())
        if (link->text.startsWith(prefix))
            return link;
    return nullptr;
}

class DrillDown : public ::testing::Test {
protected:
    void SetUp() override {
        Application::instance().onException = [this](QObject*, const std::exception& error) {
            errors << QString::fromUtf8(error.what());
        };
    }
    void TearDown() override { Application::instance().onException = nullptr; }

    QTemporaryDir dir;
    QStringList errors;
};

// A day with every kind of document: receivable titles, a received cheque,
// an approved and a pending payable, and both purchase forecasts; a day
// before it and overdue receipts before the period.
class HandMadeDay : public DrillDown {
protected:
    void SetUp() override {
        DrillDown::SetUp();
        erp.exec(
            {insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-6"}),
             insert(Receivable{.id = 2, .vencimento = march(12), .valor = 150, .numero = "R-12A"}),
             insert(Receivable{.id = 3,
                               .vencimento = march(12),
                               .valor = 49.9,
                               .numero = "R-12B",
                               .cliente = 11,
                               .observacao = "Parcela única"}),
             insert(Receivable{.id = 4, .vencimento = march(1), .valor = 25, .numero = "R-VENC"}),
             insert(Receivable{.id = 5,
                               .vencimento = QDate(2024, 2, 20),
                               .valor = 75.5,
                               .numero = "R-FEV",
                               .cliente = 11}),
             "insert into \"veska_fin.cheque_pre\"(sequencial_cheque_pre, codigo_empresa, "
             "codigo_empresa_local, codigo_cliente, sequencial_especie_titulo, codigo_empenho, "
             "numero_cheque, data, vencimento, valor, observacao) values (1, 1, 1, 10, 1, 1, "
             "'654321', " +
                 serial(march(1)) + ", " + serial(march(12)) + ", 60, 'Cheque do balcão')",
             insert(Payable{.id = 1, .vencimento = march(7), .numero = "P-7"}),
             insert(Payable{.id = 2, .vencimento = march(12), .valor = 80, .numero = "P-12"}),
             insert(Payable{.id = 3,
                            .vencimento = march(12),
                            .valor = 30,
                            .aprovacao = "N",
                            .numero = "P-12N",
                            .fornecedor = 21}),
             "insert into \"veska_mat.ordem_compra\"(ano_ordem_compra, numero_ordem_compra, "
             "codigo_fornecedor, codigo_empresa, data_emissao, previsao_entrega, enviada, "
             "aprovado, observacao) values (2024, 42, 20, 1, " +
                 serial(march(1)) + ", " + serial(march(7)) + ", 1, 'S', 'Insumos')",
             "insert into \"veska_mat.item_compra\" values (2024, 42, 1, 'Sal', 'kg', 1, 0, 10, "
             "10, 1)",
             "insert into \"veska_mat.pagamento_ordem\" values (2024, 42, 1, 2, NULL, 100)",
             "insert into \"veska_pec.ordem_compra_gado\" values (1, 1, " + serial(march(1)) +
                 ", " + serial(march(12)) + ", 30, 'AB', 'P', 'Lote 1')",
             "insert into \"veska_pec.item_ordem_compra_gado\" values (1, 1, 'Boi', 1, 1, 1000)",
             "insert into \"veska_pec.forma_pagamento_ordem_compra\" values (1, 1, 1, NULL, "
             "100)"});
        veska::data::Query company;
        company.setSql("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(1); END;");
        company.execSQL();
    }

    static CashFlowRequest march2024() {
        CashFlowRequest r;
        r.companies = {1};
        r.localCompany = 0;
        r.from = march(4);
        r.to = march(31);
        r.baseDate = march(4);
        r.openingBalance = 1000.5;
        r.supplyForecast = true;
        r.cattleForecast = true;
        return r;
    }

    CashFlowFixture erp;
};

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

// The preview's Exportar, by Ctrl+E and by a click: the export dialog for
// the report on screen, whose three choices write the statement's rows, the
// report as PDF and the workbook; the preview goes on showing its pages.
TEST_F(HandMadeDay, ThePreviewExportsTheReportOnScreen) {
    veska::exporting::installReportExportServices(); // as the library does at start-up
    QStringList messages;
    Application::instance().messageBoxHandler = [&](const veska::app::MessageRequest& r) {
        messages << r.text;
        return veska::app::No; // no spreadsheet program opened afterwards
    };
    const auto restore = qScopeGuard([] { Application::instance().messageBoxHandler = nullptr; });
    CashFlowRequest asked = march2024();
    asked.minimumBalance = 1000;
    CashFlowReport report;
    report.prepare(asked);
    struct Choice {
        int format;
        QString path, written;
    };
    std::vector<Choice> choices{{2, dir.filePath("fluxo-trabalho.xlsx"), {}},
                                {1, dir.filePath("fluxo"), dir.filePath("fluxo.pdf")},
                                {0, dir.filePath("linhas.xlsx"), {}}};
    QStringList offered;
    // Acts on the export dialog once it is the modal window on top.
    const auto answer = [&](const Choice& choice) {
        auto timer = std::make_shared<QTimer>();
        timer->setInterval(5);
        // The slot holds the timer by its plain pointer: a shared one would
        // keep the timer alive through its own connection.
        QObject::connect(timer.get(), &QTimer::timeout, [&, choice, t = timer.get()] {
            auto* dialog = qobject_cast<TF_RelatorioExportar*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            t->stop();
            offered.clear();
            for (int i = 0; i < dialog->cxComboFormaExportar->count(); ++i)
                offered << dialog->cxComboFormaExportar->itemText(i);
            dialog->cxComboFormaExportar->setCurrentIndex(choice.format);
            dialog->caminho->setText(choice.path);
            QTest::mouseClick(dialog->B_Localiza, Qt::LeftButton);
            QTest::mouseClick(dialog->B_Sair, Qt::LeftButton);
        });
        timer->start();
        return timer;
    };
    std::shared_ptr<QTimer> pending;
    PreviewDriver().run(
        report, {{PreviewDriver::generated, [&](TF_Preview& w) {
                      EXPECT_TRUE(w.B_Exportar->isVisible());
                      EXPECT_EQ(w.B_Exportar->text(), "&Exportar");
                      EXPECT_TRUE(w.grab().save(shotPath("preview-exportar.png")));
                      pending = answer(choices[0]);
                      QTest::keyClick(w.NumEdit1, Qt::Key_E, Qt::ControlModifier);
                      EXPECT_EQ(offered, QStringList({"Excel", "PDF", "Planilha de trabalho"}));
                      for (std::size_t i = 1; i < choices.size(); ++i) {
                          pending = answer(choices[i]);
                          QTest::mouseClick(w.B_Exportar, Qt::LeftButton);
                      }
                      // The workbook again at the same path: the user is asked
                      // first, and "No" leaves it as it was.
                      QFile kept(choices[0].path);
                      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                      const QByteArray before = kept.readAll();
                      kept.close();
                      pending = answer(choices[0]);
                      QTest::mouseClick(w.B_Exportar, Qt::LeftButton);
                      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                      EXPECT_EQ(kept.readAll(), before);
                      EXPECT_GT(w.ppViewer1->pageCount(), 0);
                      QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
                  }}});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_EQ(messages.size(), 4) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[3].contains("existe")) << messages[3].toStdString();
    for (const Choice& c : choices) {
        const QString written = c.written.isEmpty() ? c.path : c.written;
        EXPECT_GT(QFileInfo(written).size(), 0) << written.toStdString();
    }
    EXPECT_TRUE(pdfPages(dir.filePath("fluxo.pdf"))
                    .join('\n')
                    .contains("(*) Saldo abaixo do mínimo de 1.000,00"));
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import openpyxl, sys\n"
                  "print(openpyxl.load_workbook(sys.argv[1]).sheetnames)\n"
                  "print(openpyxl.load_workbook(sys.argv[2]).sheetnames)\n",
                  dir.filePath("fluxo-trabalho.xlsx"), dir.filePath("linhas.xlsx")});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString sheets = QString::fromUtf8(python.readAllStandardOutput());
    EXPECT_TRUE(sheets.contains("Documentos") && sheets.contains("Atrasados") &&
                sheets.contains("Relatório"))
        << sheets.toStdString() << python.readAllStandardError().toStdString();
}

} // namespace
