// The cash-flow window's additions: its look at show, the minimum balance
// kept per local company with the periodicity, and the comparison with an
// earlier run.
#include "tests/cashflow/formfixture.h"

using namespace veska::test;
using namespace veska::test::form;

namespace {

// The window at show and with a selection, the analytic layout and a
// forecast ticked: finished both times. The pictures are kept in the build
// folder for the documentation.
TEST_F(FormTest, LooksFinishedAtShowAndWithASelection) {
    const QString folder = QStringLiteral(VESKA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_EQ(unfinishedParts(form.get()), QStringList());
    EXPECT_TRUE(form->grab().save(folder + "/cashflow-form.png"));
    form->edtEmpresa->setPlainText("1\n7\n12");
    leaveControl(*form, form->edtEmpresa);
    form->rbtAnalitico->click();
    form->cbComprasGado->setChecked(true);
    EXPECT_EQ(unfinishedParts(form.get()), QStringList());
    EXPECT_TRUE(form->grab().save(folder + "/cashflow-form-selection.png"));
}

// The minimum balance typed under the opening balance guards the synthetic
// report, comes back for the same local company at the next opening (from
// the user's settings), and the periodicity turns the days into weeks.
TEST_F(FormTest, TheMinimumBalanceIsKeptPerLocalCompanyAndTheViewFollowsThePeriodicity) {
    EXPECT_EQ(form->NumEdit2->value(), 0) << "empty: 0";
    EXPECT_EQ(form->cbPeriodicidade->currentText(), "Diária");
    form->NumEdit2->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->NumEdit2, "1500");
    form->cbPeriodicidade->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->cbPeriodicidade, Qt::Key_Down);
    EXPECT_EQ(form->cbPeriodicidade->currentText(), "Semanal");
    const veska::cashflow::CashFlowRequest asked = form->request();
    EXPECT_DOUBLE_EQ(asked.minimumBalance.value_or(-1), 1500);
    EXPECT_EQ(asked.periodicity, veska::cashflow::Periodicity::Weekly);
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(previewPages.size(), 1) << messages.join('\n').toStdString();
    const QString page = previewPages[0];
    EXPECT_TRUE(page.contains("(*) Saldo abaixo do mínimo de 1.500,00 a partir de 04/03/2024"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("03/03 a 09/03/2024") || page.contains("04/03 a 09/03/2024"))
        << page.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const QString folder = QStringLiteral(VESKA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_EQ(unfinishedParts(form.get()), QStringList());
    EXPECT_TRUE(form->grab().save(folder + "/cashflow-form-minimum.png"));

    // Kept for company 1, not for another.
    EXPECT_DOUBLE_EQ(TF_RFluxoCaixaDorvel::storedMinimumBalance(1), 1500);
    EXPECT_DOUBLE_EQ(TF_RFluxoCaixaDorvel::storedMinimumBalance(2), 0);
    form.reset();
    form = std::make_unique<TF_RFluxoCaixaDorvel>();
    form->show();
    EXPECT_DOUBLE_EQ(form->NumEdit2->value(), 1500);
    form->setEmpresaLocal(2);
    EXPECT_DOUBLE_EQ(form->NumEdit2->value(), 0);
    TF_RFluxoCaixaDorvel::storeMinimumBalance(1, 0);
}

// "Guardar comparação" keeps each synthetic run in the user's store;
// "Comparar com" lists those of the same companies with their date and time
// and shows what changed since one instead of the report.
class FormComparison : public FormTest {
protected:
    void SetUp() override {
        qputenv("VESKA_SNAPSHOT_STORE", dir.filePath("snapshots.db").toUtf8());
        FormTest::SetUp();
        form->edtEmpresa->setPlainText("1");
        form->AdrockDateTimeEdit3->setDate(march(4));
        form->AdrockDateTimeEdit2->setDate(march(31));
        form->AdrockDateTimeEdit1->setDate(march(4));
        form->NumEdit1->setValue(1000);
    }
    void TearDown() override {
        FormTest::TearDown();
        qunsetenv("VESKA_SNAPSHOT_STORE");
    }
};

TEST_F(FormComparison, EachRunIsKeptAndTheLaterOneShowsWhatChanged) {
    EXPECT_TRUE(form->cbGuardarComparacao->isChecked());
    EXPECT_EQ(form->cbxCompararCom->currentText(), QStringLiteral("Nenhuma"));
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(previewPages.join('\n').contains("Fluxo de Caixa"));
    EXPECT_FALSE(previewPages.join('\n').contains("Comparação"));

    erp.exec("insert into \"veska_fin.recebimento_titulo\"(sequencial_recebimento, "
             "sequencial_titulo_receber, data, valor) values (1, 1, " +
             serial(march(4)) + ", 100)");
    // Opening the list reads the store: "Nenhuma", "Última" and the run kept.
    QTest::mouseClick(form->cbxCompararCom, Qt::LeftButton);
    form->cbxCompararCom->hidePopup();
    ASSERT_EQ(form->cbxCompararCom->count(), 3);
    EXPECT_TRUE(form->cbxCompararCom->itemText(2).endsWith("(data base 04/03/2024)"))
        << form->cbxCompararCom->itemText(2).toStdString();
    form->cbxCompararCom->setCurrentIndex(1);
    const QString folder = QStringLiteral(VESKA_BINARY_DIR "/preview-shots");
    QDir().mkpath(folder);
    EXPECT_TRUE(form->grab().save(folder + "/cashflow-form-comparison.png"));
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const QString text = previewPages.join('\n');
    EXPECT_TRUE(text.contains("Fluxo de Caixa - Comparação")) << text.toStdString();
    EXPECT_TRUE(text.contains("R-1")) << text.toStdString();
    EXPECT_TRUE(text.contains("QUITADO"));
    EXPECT_TRUE(text.contains("Quitados"));

    // The first run chosen by its date and time: the same change, now that the
    // comparison run itself was kept too and heads the list.
    QTest::mouseClick(form->cbxCompararCom, Qt::LeftButton);
    form->cbxCompararCom->hidePopup();
    ASSERT_EQ(form->cbxCompararCom->count(), 4);
    EXPECT_EQ(form->cbxCompararCom->currentIndex(), 1); // the choice kept: "Última"
    form->cbxCompararCom->setCurrentIndex(3);
    previewPages.clear();
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(previewPages.join('\n').contains("QUITADO"));
}

TEST_F(FormComparison, AStoreThatCannotBeWrittenIsToldOnceAndTheReportStillShows) {
    QFile blocker(dir.filePath("arquivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("VESKA_SNAPSHOT_STORE", dir.filePath("arquivo/snapshots.db").toUtf8());
    for (int run = 0; run < 2; ++run) {
        previewPages.clear();
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
        EXPECT_TRUE(previewPages.join('\n').contains("Fluxo de Caixa")) << run;
    }
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith("A comparação não foi guardada: a pasta"))
        << messages[0].toStdString();
}

TEST_F(FormComparison, TheAnalyticReportKeepsAndComparesNothing) {
    QTest::mouseClick(form->rbtAnalitico, Qt::LeftButton);
    EXPECT_FALSE(form->gbComparacao->isEnabled());
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("snapshots.db")));
    QTest::mouseClick(form->RadioButton1, Qt::LeftButton);
    EXPECT_TRUE(form->gbComparacao->isEnabled());
}

TEST_F(FormComparison, ComparingWithoutASnapshotSaysSoAndShowsNothing) {
    form->cbGuardarComparacao->setChecked(false);
    form->cbxCompararCom->setCurrentIndex(1);
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_TRUE(previewPages.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Não há comparação guardada")) << messages[0].toStdString();
}

} // namespace
