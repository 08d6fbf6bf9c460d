#pragma once
// The drill-down suites' fixture: the hand-made ERP of March 2024, the real
// preview windows driven by a small driver, and the batch documents run to
// compare them with.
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
#include "tests/support/previewstages.h"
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

namespace veska::test::drill {

using veska::app::Application;
using veska::cashflow::CashFlowReport;
using veska::cashflow::CashFlowRequest;
using veska::report::DisplayItem;
using veska::report::ReportViewer;

inline const QString kHost = QStringLiteral(VESKA_BINARY_DIR "/bin/veska-host");

inline QString shotPath(const QString& name) {
    const QDir dir(QStringLiteral(VESKA_BINARY_DIR "/preview-shots"));
    QDir().mkpath(dir.path());
    return dir.filePath(name);
}

// The rows a preview shows, written as the batch mode writes its --csv.
inline QByteArray shownRows(TF_Preview& w) {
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
inline QByteArray batchRows(const QString& database, const CashFlowRequest& r, const QString& csv) {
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
inline CashFlowRequest documentsRequest(CashFlowRequest of, const QDate& day) {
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

inline ListedDocuments listed(const QByteArray& csv) {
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
    using Stage = PreviewStage;

    static bool generated(TF_Preview& w) { return previewGenerated(w); }

    // Shows the report through `report.preview` and runs the stages; what is
    // still open after the last stage is closed.
    void run(CashFlowReport& report, const std::vector<Stage>& stages) {
        runPreviewStages(
            [&] {
                report.preview(
                    [](veska::report::Report& r) { veska::output::executePreview(nullptr, r); });
            },
            stages, {.timeoutMs = 90000, .activateTheTopOne = true});
    }
};

// A point of the viewport over a page item, scrolled into view first.
inline QPoint onScreen(ReportViewer& viewer, const QRectF& area) {
    QPointF at = viewer.viewportPoint(area.center());
    if (at.y() < 10 || at.y() > viewer.clientHeight() - 10) {
        viewer.setVerticalPosition(viewer.verticalPosition() + int(at.y()) -
                                   viewer.clientHeight() / 2);
        at = viewer.viewportPoint(area.center());
    }
    return at.toPoint();
}

inline const DisplayItem* linkTo(ReportViewer& viewer, const QString& prefix) {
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

} // namespace veska::test::drill
