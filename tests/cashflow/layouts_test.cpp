// Both layouts printed to PDF over the report statements and read back with
// pdftotext.
#include "cashflow/layouts.h"
#include "platform/report/querypipeline.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/pdftext.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veska::test;
using veska::data::Query;

namespace {

struct FormOptions {
    bool suprimentos = false, gado = false, rec = true, pag = true;
    double saldo = 0;
};

// What the report form shows, as the layouts read it.
struct Form : veska::cashflow::LayoutHost {
    explicit Form(const FormOptions& o) : options(o) {}
    FormOptions options;
    bool comprasSuprimentos() const override { return options.suprimentos; }
    bool comprasGado() const override { return options.gado; }
    bool receber() const override { return options.rec; }
    bool pagar() const override { return options.pag; }
    double saldoInicial() const override { return options.saldo; }
};

class LayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two weeks of movement and an overdue receivable.
        erp.exec(
            {insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-1"}),
             insert(Receivable{.id = 2,
                               .vencimento = march(13),
                               .valor = 1234.5,
                               .numero = "R-2",
                               .cliente = 11}),
             insert(Receivable{.id = 3, .vencimento = march(1), .valor = 25}),
             insert(Payable{.id = 1,
                            .vencimento = march(7),
                            .numero = "P-1",
                            .observacao = "Frete das cargas de bovinos entregues na unidade de "
                                          "abate, conforme conhecimentos anexos ao processo."}),
             insert(Payable{.id = 2,
                            .vencimento = march(12),
                            .valor = 30,
                            .aprovacao = "N",
                            .numero = "P-2"})});
    }
    QStringList print(bool analytic, const ReportParams& params, const FormOptions& form) {
        Query q;
        q.setSql(analytic ? veska::cashflow::relatorioAnaliticoSql()
                          : veska::cashflow::relatorioSql());
        for (const auto& [name, type] : analytic ? veska::cashflow::relatorioAnaliticoFieldTypes()
                                                 : veska::cashflow::relatorioFieldTypes())
            q.setFieldType(name, type);
        bind(q, params);
        veska::report::QueryPipeline pipeline(q);
        Form host(form);
        auto report = analytic ? veska::cashflow::buildAnalyticLayout(pipeline, host)
                               : veska::cashflow::buildSyntheticLayout(pipeline, host);
        const QString path = dir.filePath(analytic ? "analitico.pdf" : "sintetico.pdf");
        report->setDeviceType("PDFFile");
        report->setTextFileName(path);
        report->setShowPrintDialog(false);
        EXPECT_TRUE(report->print());
        const QString keep = qEnvironmentVariable("VESKA_KEEP_PDF");
        if (!keep.isEmpty())
            QFile::copy(path, QDir(keep).filePath(QFileInfo(path).fileName()));
        return pdfPages(path);
    }
    CashFlowFixture erp;
    QTemporaryDir dir;
};

TEST_F(LayoutsTest, SyntheticReport) {
    const QStringList pages =
        print(false, ReportParams{.saldoInicial = 5000}, FormOptions{.suprimentos = true});
    ASSERT_EQ(pages.size(), 1);
    const QString& text = pages[0];
    for (const char* expected : {"Fluxo de Caixa",  "Empresa Local:",
                                 "< Todas >",       "Período:",
                                 "04/03/2024",      "31/03/2024",
                                 "Data Base:",      "Saldo Disponível:",
                                 "5.000,00",        "Recebimento",
                                 "Total a Receber", "Pagamento",
                                 "Saldo Atual",     "QUA",
                                 "06/03/2024",      "-80,00",
                                 "1.234,50",        "Atrasados",
                                 "25,00",           "VESKA - Sistemas Coporativos",
                                 "Usuário:",        "VESKA",
                                 "Emissão:",        "Página 1 de 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    EXPECT_EQ(text.count("TOTAL"), 1);
    // 5000 + 100 - 80 (pending 30 left out) + 1234.50
    EXPECT_TRUE(text.contains("6.254,50")) << text.toStdString();
}

TEST_F(LayoutsTest, AnalyticReportSectionsOnTheirOwnPages) {
    const QStringList pages =
        print(true, ReportParams{.saldoInicial = 5000}, FormOptions{.saldo = 5000});
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Fluxo de Caixa Analítico"));
    EXPECT_TRUE(pages[0].contains("Recebimentos"));
    EXPECT_FALSE(pages[0].contains("Ag.Aprovação"));
    EXPECT_FALSE(pages[0].contains("Observação"));
    EXPECT_TRUE(pages[1].contains("Pagamentos"));
    EXPECT_TRUE(pages[1].contains("Ag.Aprovação"));
    EXPECT_TRUE(pages[1].contains("Observação"));
    EXPECT_TRUE(pages[1].contains("Frete das cargas"));
    EXPECT_TRUE(pages[1].contains("Saldo Inicial"));
    EXPECT_TRUE(pages[1].contains("Saldo Atual"));
    // 5000 + 1334.50 - 110
    EXPECT_TRUE(pages[1].contains("6.224,50")) << pages[1].toStdString();
}

TEST_F(LayoutsTest, AnalyticTitlesByReceberAndPagar) {
    struct Case {
        bool receber, pagar;
        const char* title;
        bool summary;
    };
    const Case cases[] = {{true, false, "Fluxo de Caixa Analítico - Receber", false},
                          {false, true, "Fluxo de Caixa Analítico - Pagar", false},
                          {true, true, "Fluxo de Caixa Analítico", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QStringList pages =
            print(true, ReportParams{.pagar = c.pagar ? 1 : 0, .receber = c.receber ? 1 : 0},
                  FormOptions{.rec = c.receber, .pag = c.pagar});
        const QString all = pages.join("\n");
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(c.title)));
        EXPECT_EQ(all.contains("Saldo Inicial"), c.summary);
        EXPECT_EQ(all.contains("Recebimentos"), c.receber && c.pagar);
    }
}

} // namespace
