// The accounting-inconsistency list on a real ERP database: the grid, its
// footer, the printed report read back from PDF, and how the window looks.
#include "platform/app/application.h"
#include "platform/report/widgets/printerdevice.h"
#include "platform/sql/sqlitesession.h"
#include "reports/processarcontabilizacaoinconsistencia.h"
#include "tests/errors/errortestsupport.h"
#include "tests/support/pdftext.h"
#include "tests/support/printertarget.h"

#include <QFile>
#include <QHeaderView>
#include <QPrinter>
#include <QTemporaryDir>

using veska::test::ErpSession;

namespace {

// Words of nine characters with a space after each, numbered, so that a
// reader can tell whether all of them came out and in which order.
QString numberedText(int length) {
    // Each word takes nine characters with its space, so the loop overshoots and the cut usually
    // lands inside a word. For 300, 34 words make 306 characters, and the cut leaves 33 whole
    // words and "ter". For 600, 66 whole words remain, followed by "termo0".
    QString text;
    for (int i = 1; text.size() < length; ++i)
        text += QStringLiteral("termo%1 ").arg(i, 3, 10, QLatin1Char('0'));
    return text.left(length);
}

// The pattern wants exactly three digits and then a word boundary, so the fragment that
// numberedText may leave at its end is not counted, nor is a word broken across two lines.
QStringList numberedWords(const QString& text) {
    static const QRegularExpression word(QStringLiteral("termo\\d{3}\\b"));
    QStringList found;
    for (auto it = word.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

// Each test gets its own fixture and so its own fresh database. What SetUp changes outside the
// fixture is process-wide and has to be put back in TearDown.
class InconsistenciaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The report's period is expected to read 14/12/2026, the day set here, so the clock must
        // be fixed before a form is built.
        veska::sql::setFixedServerClock(QDateTime(QDate(2026, 12, 14), QTime(17, 45, 10)));
        erp.setCompany(1);
        auto& app = veska::app::Application::instance();
        // Errors are collected instead of shown, so a test can assert that none occurred and print
        // their text.
        app.onException = [this](QObject*, const std::exception& e) {
            errors << QString::fromUtf8(e.what());
        };
    }
    // The exception handler holds this fixture and the print handler holds locals of a test body.
    // Both must be dropped before those objects are used again after their lifetime.
    void TearDown() override {
        veska::sql::setFixedServerClock(QDateTime());
        veska::app::Application::instance().onException = nullptr;
        veska::report::setPrintDialogHandler({});
    }

    // Takes the text the grid displays, not the dataset's values, so date formatting and the cut
    // of long descriptions are part of what is compared.
    QStringList row(TF_ProcessarContabilizacaoInconsistencia& form, int r) {
        QStringList cells;
        for (int c = 0; c < form.cxGrid1DBTableView1->columnCount(); ++c)
            cells << form.cxGrid1DBTableView1->cellText(r, c);
        return cells;
    }

    ErpSession erp;
    QStringList errors;
};

TEST_F(InconsistenciaTest, GridListsEveryRowByDateThenKind) {
    const QString longDescription = numberedText(300);
    // Inserted out of the expected order: 2 March comes first here and last in the grid, and on 1
    // March "Conhecimento" must come before "NF Entrada".
    erp.addListed(1, "2024-03-02", 30, "NF Saída", "3001", "Histórico padrão inexistente");
    erp.addListed(2, "2024-03-01", 20, "NF Entrada", "2001", longDescription);
    erp.addListed(1, "2024-03-01", 10, "Conhecimento", "1001", "Conta contábil não informada");

    TF_ProcessarContabilizacaoInconsistencia form;
    veska::forms::DataGrid* grid = form.cxGrid1DBTableView1;
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(row(form, 0), (QStringList{"1", "01/03/2024", "10", "Conhecimento", "1001",
                                         "Conta contábil não informada"}));
    // Company 2 is listed although the session's company is 1. Its 300-character description is
    // displayed as the first 250, which end in the middle of the 28th word, at "termo02".
    EXPECT_EQ(row(form, 1), (QStringList{"2", "01/03/2024", "20", "NF Entrada", "2001",
                                         longDescription.left(250)}));
    EXPECT_EQ(row(form, 2), (QStringList{"1", "02/03/2024", "30", "NF Saída", "3001",
                                         "Histórico padrão inexistente"}));

    const QStringList titles = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
    const int widths[] = {76, 74, 69, 126, 146};
    for (int c = 0; c < titles.size(); ++c) {
        SCOPED_TRACE(titles[c].toStdString());
        EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        // The widths cover the first five columns; the sixth, the description, has no entry, and
        // reading one would run past the array.
        if (c < 5) {
            EXPECT_EQ(grid->columnWidth(c), widths[c]);
        }
    }
    EXPECT_EQ(grid->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
    EXPECT_EQ(form.cxGrid1->footerText(0), QStringLiteral("Total:3"));
    for (int c = 1; c < titles.size(); ++c)
        EXPECT_EQ(form.cxGrid1->footerText(c), QString());

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(form.B_Imprime->text(), QStringLiteral("&Imprime"));
    EXPECT_EQ(form.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    // The toolbar reads: close, a divider, print.
    EXPECT_LT(form.B_Sair->x(), form.ToolButton1->x());
    EXPECT_LT(form.ToolButton1->x(), form.B_Imprime->x());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InconsistenciaTest, FooterCountsTheRowsWithThousandsSeparators) {
    struct Case {
        const char* name;
        int rows;
        const char* footer;
    };
    const Case cases[] = {
        {"no rows", 0, "Total:0"},
        {"one row", 1, "Total:1"},
        {"more than a thousand", 1234, "Total:1.234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the rows of the case before must go first.
        erp.exec(R"(DELETE FROM "veska_fis.inconsistencia_contabilizacao")");
        // The recursive part yields its first row even for a limit of 0, so the last WHERE is what
        // makes the empty case empty. One arg() call fills both %1 markers, while "i % 7" is left
        // alone because a space follows the percent sign.
        erp.exec(QStringLiteral(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1
                                          FROM n WHERE i < %1)
            INSERT INTO "veska_fis.inconsistencia_contabilizacao"
                   (codigo_empresa, data, chave, especie, documento, descricao_erro)
            SELECT 1, 45352 + i % 7, i, 'NF Entrada', i, 'Empenho sem conta' FROM n
             WHERE %1 > 0)")
                     .arg(c.rows));
        TF_ProcessarContabilizacaoInconsistencia form;
        EXPECT_EQ(form.cxGrid1DBTableView1->model()->rowCount(), c.rows);
        EXPECT_EQ(form.cxGrid1->footerText(0), QString::fromLatin1(c.footer));
    }

    // Read again, the footer follows the rows the grid now holds.
    TF_ProcessarContabilizacaoInconsistencia form;
    // The form already holds the 1234 rows of the last case. Keys run from 1, so this leaves keys
    // 1 and 2, and the footer can show 2 only after the dataset is reopened.
    erp.exec(R"(DELETE FROM "veska_fis.inconsistencia_contabilizacao" WHERE chave > 2)");
    form.Q_Inconsistencia->close();
    form.Q_Inconsistencia->open();
    EXPECT_EQ(form.cxGrid1->footerText(0), QStringLiteral("Total:2"));
}

TEST_F(InconsistenciaTest, PrintedReportCarriesTheWholeDescription) {
    const QString description = numberedText(600);
    erp.addListed(1, "2024-03-01", 10, "Conhecimento", "1001", "Conta contábil não informada");
    erp.addListed(1, "2024-03-02", 20, "NF Entrada", "2001", description);
    erp.addListed(1, "2024-03-03", 30, "NF Saída", "3001", "Histórico padrão inexistente");

    QTemporaryDir dir;
    struct Case {
        const char* name;
        bool confirmed;
    };
    const Case cases[] = {{"print dialog confirmed", true}, {"print dialog cancelled", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One file name per case, so that a missing file after the cancelled dialog cannot be
        // confused with the output of the confirmed one.
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + ".pdf");
        veska::test::PrinterToPdf printed(pdf);
        int dialogs = 0;
        // Stands in for the print dialog: the return value is the user's answer, and the counter
        // shows that printing asked exactly once.
        veska::report::setPrintDialogHandler([&](QPrinter&) {
            ++dialogs;
            return c.confirmed;
        });

        TF_ProcessarContabilizacaoInconsistencia form;
        ASSERT_TRUE(veska::test::showActive(&form));
        // Positions count from zero, so this is the second row, the long one. Starting away from
        // the first row makes a lost position visible after printing.
        form.Q_Inconsistencia->moveTo(1);
        QTest::mouseClick(form.B_Imprime, Qt::LeftButton, Qt::NoModifier,
                          form.B_Imprime->rect().center());
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // The row the user was on is current again.
        EXPECT_EQ(form.Q_Inconsistencia->recNo(), 1);
        EXPECT_EQ(form.cxGrid1DBTableView1->currentIndex().row(), 1);
        if (!c.confirmed) {
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }

        // The grid shows 250 characters, the report every word of the 600.
        EXPECT_EQ(form.cxGrid1DBTableView1->cellText(1, 5), description.left(250));
        const QStringList pages = veska::test::pdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        const QString page = pages[0];
        // Comparing the whole lists catches a missing, repeated or misplaced word among the 66
        // complete ones.
        EXPECT_EQ(numberedWords(page), numberedWords(description));
        const QStringList lines = page.split(u'\n');
        const auto linesWith = [&](const QString& word) {
            return std::count_if(lines.begin(), lines.end(),
                                 [&](const QString& l) { return l.contains(word); });
        };
        // The long text has to wrap over several lines instead of being clipped to one.
        EXPECT_GE(linesWith(QStringLiteral("termo")), 5);

        // Runs of spaces and line breaks become single spaces, so the cells of one printed row can
        // be matched as one string.
        const QString flat = page.simplified();
        for (const char* expected :
             {"Relação Inconsistências Contabilização", "Empresa: FRIGORíFICO SãO JOãO LTDA",
              "Período: 14/12/2026 a 14/12/2026", "Empresa Data Chave Espécie Documento Descrição",
              "1 01/03/2024 10 Conhecimento 1001 Conta contábil não informada",
              "1 03/03/2024 30 NF Saída 3001 Histórico padrão inexistente",
              "Veska - Sistemas Corporativos - RB", "Pag.: 1"})
            EXPECT_TRUE(flat.contains(QString::fromUtf8(expected))) << expected;
        // Only the shape of the issue date is checked, not its day.
        EXPECT_TRUE(
            flat.contains(QRegularExpression(QStringLiteral("Emissão: \\d\\d/\\d\\d/\\d{4}"))));
        // The third row starts below the last line of the long description.
        EXPECT_GT(page.indexOf(QStringLiteral("Histórico padrão")),
                  page.indexOf(numberedWords(description).last()));
        veska::test::pdfToPng(
            pdf, veska::test::shotPath(QStringLiteral("relatorio-inconsistencias")), 100);
    }
}

TEST_F(InconsistenciaTest, WindowLooksFinished) {
    const char* kinds[] = {"NF Entrada", "NF Saída", "Conhecimento", "Nota de Débito"};
    const char* problems[] = {
        "Conta contábil não informada para o empenho %1 do centro de custo 12",
        "Histórico padrão %1 inexistente no plano de contas da empresa",
        "Centro de custo inativo na data do lançamento; documento %1 não contabilizado",
    };
    // Gives ten days, 1 to 10 March, with four rows each. Kinds repeat every four rows, so each
    // day has every kind once, while companies and problems repeat every three.
    for (int i = 0; i < 40; ++i)
        erp.addListed(1 + i % 3, QDate(2024, 3, 1 + i / 4).toString(Qt::ISODate), 1000 + i,
                      kinds[i % 4], QString::number(50000 + i * 7),
                      QString::fromUtf8(problems[i % 3]).arg(i + 1));

    TF_ProcessarContabilizacaoInconsistencia form;
    ASSERT_TRUE(veska::test::showActive(&form));
    QTest::qWait(50);
    EXPECT_TRUE(form.grab().save(veska::test::shotPath(QStringLiteral("inconsistencias.png"))));

    // The grid fills the window under the toolbar, its footer at the bottom.
    const QRect grid = form.cxGrid1->geometry();
    // The grid's geometry is relative to its parent, so its bottom edge is mapped to the form's
    // coordinates before it is compared with the form's height.
    const QPoint gridBottom = form.cxGrid1->mapTo(&form, QPoint(0, grid.height()));
    EXPECT_EQ(gridBottom.y(), form.height());
    EXPECT_EQ(grid.width(), form.width());
    EXPECT_EQ(form.size(), QSize(885, 560));
    // The count sits in the footer under the first column.
    const QRect cell = form.cxGrid1->footerCellRect(0);
    // The same width as the first column has in the grid, so the total lines up with it.
    EXPECT_EQ(cell.width(), 76);
    EXPECT_GT(cell.top(), form.cxGrid1DBTableView1->geometry().bottom());
    EXPECT_EQ(form.cxGrid1->footerText(0), QStringLiteral("Total:40"));

    // Esc closes it through the close button.
    QTest::keyClick(form.cxGrid1DBTableView1, Qt::Key_Escape);
    // The key was sent to the grid view, not to the form, so this also shows that the grid does
    // not keep Esc for itself.
    EXPECT_FALSE(form.isVisible());
}

} // namespace
