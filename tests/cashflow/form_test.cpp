// The cash-flow report window driven as a user drives it, against the
// hand-made ERP.
#include "cashflow/rfluxocaixadorvel.h"
#include "controls/numedit.h"
#include "lookup/pesquisamultiplaselecao.h"
#include "platform/app/application.h"
#include "platform/data/faults.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/cashflow/formdriving.h"
#include "tests/support/pdftext.h"
#include "tests/support/printertarget.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace veska::test;
using veska::app::Application;
using veska::app::MessageRequest;
using veska::data::Query;

namespace {

// Prints what reaches the preview window to a PDF and keeps its text.
struct RecordingPreview : veska::forms::PreviewWindow {
    QString* device;
    QStringList* pages;
    QString path;
    RecordingPreview(QString* d, QStringList* p, QString file) : device(d), pages(p), path(file) {}
    void Execute(veska::report::Report& report) override {
        *device = veska::report::deviceTypeName(report.deviceType());
        report.setDeviceType("PDFFile");
        report.setTextFileName(path);
        report.setShowPrintDialog(false);
        report.print();
        *pages = pdfPages(path);
    }
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        erp.exec({scenario::pendingPayablesAtCompanyTwo(),
                  insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-1"}),
                  insert(Payable{.id = 1, .vencimento = march(7), .numero = "P-1"}),
                  insert(Payable{.id = 2,
                                 .vencimento = march(8),
                                 .valor = 30,
                                 .aprovacao = "N",
                                 .numero = "P-2"})});
        Query company;
        company.setSql("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(1); END;");
        company.execSQL();
        Application::instance().clockHandler = [] { return QDateTime(march(4), QTime(9, 0)); };
        Application::instance().messageBoxHandler = [this](const MessageRequest& r) {
            messages << r.text;
            return veska::app::Ok;
        };
        veska::forms::setPreviewWindowFactory([this] {
            return std::make_unique<RecordingPreview>(&previewDevice, &previewPages,
                                                      dir.filePath("preview.pdf"));
        });
        form = std::make_unique<TF_RFluxoCaixaDorvel>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override {
        form.reset();
        Application::instance().clockHandler = nullptr;
        Application::instance().messageBoxHandler = nullptr;
        veska::forms::setPreviewWindowFactory(nullptr);
    }

    CashFlowFixture erp;
    QTemporaryDir dir;
    QStringList messages;
    QString previewDevice;
    QStringList previewPages;
    std::unique_ptr<TF_RFluxoCaixaDorvel> form;
};

TEST_F(FormTest, DefaultsAtShow) {
    EXPECT_EQ(form->windowTitle(), "Relatório Fluxo de Caixa");
    EXPECT_EQ(form->AdrockDateTimeEdit3->date(), march(4));
    EXPECT_EQ(form->AdrockDateTimeEdit2->date(), march(4).addDays(30));
    EXPECT_EQ(form->AdrockDateTimeEdit1->date(), march(4));
    EXPECT_EQ(form->empresaLocal(), 1);
    EXPECT_EQ(form->DBLookupComboBox2->currentText(), "( 01) Alfa");
    EXPECT_EQ(form->DBLookupComboBox2->itemText(form->DBLookupComboBox2->count() - 1), "<Todas>");
    EXPECT_EQ(form->NumEdit1->value(), 0); // no balance until the base date is left
    EXPECT_EQ(form->lblCaptionEmpresa->text(), "< Todas >");
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_FALSE(form->pnlOpcaoAnalitica->isVisible());
    EXPECT_FALSE(form->pnlOpcaoAnalitica->isEnabled());
    EXPECT_TRUE(form->ckbReceber->isChecked() && form->ckbPagar->isChecked());
    EXPECT_FALSE(form->cbComprasSuprimentos->isChecked() || form->cbComprasGado->isChecked());

    QTest::mouseClick(form->rbtAnalitico, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(form->pnlOpcaoAnalitica->isVisible());
    EXPECT_TRUE(form->pnlOpcaoAnalitica->isEnabled());
}

TEST_F(FormTest, CompanyMemoIsStoredUnderKeyTwo) {
    struct Case {
        const char* name;
        const char* text;
        QStringList stored;
        const char* caption;
        bool error;
    };
    const Case cases[] = {
        {"empty memo: all companies", "", {}, "<Todas>", false},
        {"blank lines are skipped", "1\n\n  \n7\n", {"1", "7"}, "", false},
        {"a line that is not a number keeps the rows before it", "1\nabc\n7", {"1"}, "", true},
        {"a blank before the code is allowed", " 12", {"12"}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        form->edtEmpresa->setPlainText(QString::fromUtf8(c.text));
        leaveControl(*form, form->edtEmpresa);
        EXPECT_EQ(selectionKeyTwo(), c.stored);
        EXPECT_EQ(messages.size(), c.error ? 1 : 0);
        if (c.error)
            EXPECT_TRUE(messages.value(0).contains("'abc'")) << messages.value(0).toStdString();
        else
            EXPECT_EQ(form->lblCaptionEmpresa->text(), c.caption);
    }
}

TEST_F(FormTest, EnterInTheMemoStartsANewLine) {
    form->edtEmpresa->setFocus();
    QTest::keyClicks(form->edtEmpresa, "1");
    QTest::keyClick(form->edtEmpresa, Qt::Key_Return);
    QTest::keyClicks(form->edtEmpresa, "2");
    EXPECT_EQ(form->edtEmpresa->toPlainText(), "1\n2");
    EXPECT_TRUE(form->edtEmpresa->hasFocus());
}

TEST_F(FormTest, F3OpensTheSelectionAndAppendsThePickedCodes) {
    form->edtEmpresa->setPlainText("1\n2\n7");
    form->edtEmpresa->setFocus();
    QStringList offered;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(F_PesquisaMultiplaSelecao, nullptr);
        Query& q = F_PesquisaMultiplaSelecao->QueryConsulta;
        for (q.first(); !q.eof(); q.next())
            offered << q.field(2).asString();
        F_PesquisaMultiplaSelecao->B_OKClick(); // the only row left is taken
    });
    QTest::keyClick(form->edtEmpresa, Qt::Key_F3);
    // Codes already chosen are not offered again.
    EXPECT_EQ(offered, QStringList{"( 12) Doze"});
    EXPECT_EQ(form->edtEmpresa->toPlainText(), "1\n2\n7\n12");
    EXPECT_EQ(selectionKeyTwo(), (QStringList{"1", "2", "7", "12"}));
    EXPECT_EQ(F_PesquisaMultiplaSelecao, nullptr);

    // Cancelling changes nothing.
    QTimer::singleShot(0, [] { F_PesquisaMultiplaSelecao->B_CancelaClick(); });
    QTest::mouseClick(form->btnEmpresa, Qt::LeftButton);
    EXPECT_EQ(form->edtEmpresa->toPlainText(), "1\n2\n7\n12");
}

TEST_F(FormTest, LeavingTheBaseDateComputesTheBalanceAndATypedOneSurvives) {
    leaveControl(*form, form->AdrockDateTimeEdit1);
    EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 1000); // account 1 opened with 1000
    form->NumEdit1->setValue(5000);
    form->AdrockDateTimeEdit3->setDate(march(5));
    form->DBLookupComboBox2->setCurrentIndex(form->DBLookupComboBox2->findData(2));
    EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 5000);
}

TEST_F(FormTest, ReceberAndPagarAreNeverBothUnchecked) {
    form->rbtAnalitico->click();
    form->ckbReceber->click();
    EXPECT_FALSE(form->ckbReceber->isChecked());
    EXPECT_TRUE(form->ckbPagar->isChecked());
    form->ckbPagar->click();
    EXPECT_FALSE(form->ckbPagar->isChecked());
    EXPECT_TRUE(form->ckbReceber->isChecked());
}

TEST_F(FormTest, GraficoAddsTheChartPageToTheSyntheticReportOnly) {
    EXPECT_FALSE(form->cbGrafico->isChecked()) << "off: the report prints as it always did";
    EXPECT_TRUE(form->pnlOpcaoSintetica->isVisible());
    EXPECT_EQ(form->cbGrafico->text(), "Gráfico");
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(previewPages.size(), 1);
    EXPECT_FALSE(previewPages.join(' ').contains("Saldo por dia"));

    QTest::mouseClick(form->cbGrafico, Qt::LeftButton, {}, QPoint(5, 10));
    ASSERT_TRUE(form->cbGrafico->isChecked());
    EXPECT_TRUE(form->request().chart);
    EXPECT_TRUE(form->grab().save(QStringLiteral(VESKA_BINARY_DIR "/janela-grafico.png")));
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(previewPages.size(), 2);
    EXPECT_TRUE(previewPages[1].contains("Saldo por dia")) << previewPages[1].toStdString();
    EXPECT_TRUE(previewPages[1].contains("Página 2 de 2"));

    // The analytic layout has no chart: the option goes away with it.
    QTest::mouseClick(form->rbtAnalitico, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(form->pnlOpcaoSintetica->isVisible());
    EXPECT_FALSE(form->request().chart);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(FormTest, PreviewRecomputesTheBalanceLeftInTheBaseDate) {
    form->NumEdit1->setValue(77);
    form->AdrockDateTimeEdit1->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(previewDevice, "Screen");
    ASSERT_EQ(previewPages.size(), 1);
    EXPECT_TRUE(previewPages[0].contains("1.000,00")) << previewPages[0].toStdString();
    EXPECT_TRUE(previewPages[0].contains("06/03/2024"));
    EXPECT_FALSE(form->Q_Relatorio.active()); // every run reads the database again
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(FormTest, PrintGoesToThePrinterWithoutADialog) {
    const QString pdf = dir.filePath("impresso.pdf");
    {
        PrinterToPdf printed(pdf);
        form->rbtAnalitico->click();
        QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    }
    EXPECT_EQ(veska::report::deviceTypeName(form->ppReport3->deviceType()), "Printer");
    const QString text = pdfPages(pdf).join('\n');
    EXPECT_TRUE(text.contains("Fluxo de Caixa Analítico")) << text.toStdString();
    EXPECT_TRUE(text.contains("P-2"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Committing the control being edited is the first step of a click: when
// its exit logic fails, the click stops there and the user reads one message.
TEST_F(FormTest, AClickStopsAtAFailingExitWithOneMessage) {
    struct Case {
        const char* name;
        std::function<QWidget*(TF_RFluxoCaixaDorvel&)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"the opening balance cannot be read",
         [](TF_RFluxoCaixaDorvel& f) {
             veska::data::setFaultHook([](const veska::data::FaultSite& site) {
                 return site.text.contains("saldo_anterior")
                            ? std::optional<QString>("ORA-00942: tabela não existe")
                            : std::nullopt;
             });
             f.NumEdit1->setValue(77);
             return static_cast<QWidget*>(f.AdrockDateTimeEdit1);
         },
         "ORA-00942"},
        {"a memo line is not a code",
         [](TF_RFluxoCaixaDorvel& f) {
             f.edtEmpresa->setPlainText("1\nabc");
             f.NumEdit1->setValue(77);
             return static_cast<QWidget*>(f.edtEmpresa);
         },
         "'abc'"},
    };
    for (QToolButton* button : {form->B_Visualiza, form->B_Imprime}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / " + button->objectName().toStdString());
            messages.clear();
            previewPages.clear();
            const QString pdf = dir.filePath("impresso.pdf");
            QFile::remove(pdf);
            PrinterToPdf printed(pdf);
            // From a control without exit logic, so that only the case's one runs.
            form->DBLookupComboBox2->setFocus();
            QApplication::processEvents();
            QWidget* edited = c.edit(*form);
            edited->setFocus();
            QApplication::processEvents();
            QTest::mouseClick(button, Qt::LeftButton);
            veska::data::setFaultHook(nullptr);
            ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
            EXPECT_TRUE(messages[0].contains(c.message)) << messages[0].toStdString();
            EXPECT_TRUE(previewPages.isEmpty()) << "the report ran after the failure";
            EXPECT_FALSE(QFile::exists(pdf)) << "the report was printed after the failure";
            EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 77) << "the balance typed stays";
            EXPECT_TRUE(edited->hasFocus()) << "the control that failed keeps the focus";
        }
        form->edtEmpresa->clear();
        form->DBLookupComboBox2->setFocus();
        QApplication::processEvents();
    }
}

TEST_F(FormTest, RequestMapsTheControlsBothWays) {
    const veska::cashflow::CashFlowRequest asked{.layout = veska::cashflow::Layout::Analytic,
                                                 .companies = {7, 1},
                                                 .localCompany = 2,
                                                 .from = march(5),
                                                 .to = march(20),
                                                 .baseDate = march(6),
                                                 .openingBalance = 1234.56,
                                                 .receivables = false,
                                                 .payables = true,
                                                 .supplyForecast = true,
                                                 .cattleForecast = false};
    form->setRequest(asked);
    EXPECT_EQ(form->edtEmpresa->toPlainText(), "7\n1");
    EXPECT_TRUE(form->rbtAnalitico->isChecked());
    EXPECT_TRUE(form->pnlOpcaoAnalitica->isVisible());
    EXPECT_EQ(form->empresaLocal(), 2);
    const veska::cashflow::CashFlowRequest back = form->request();
    EXPECT_EQ(back.layout, asked.layout);
    EXPECT_EQ(back.companies, asked.companies);
    EXPECT_EQ(back.localCompany, 2);
    EXPECT_EQ(back.from, march(5));
    EXPECT_EQ(back.to, march(20));
    EXPECT_EQ(back.baseDate, march(6));
    EXPECT_DOUBLE_EQ(back.openingBalance.value_or(0), 1234.56);
    EXPECT_FALSE(back.receivables);
    EXPECT_TRUE(back.payables);
    EXPECT_TRUE(back.supplyForecast);
    EXPECT_FALSE(back.cattleForecast);
}

// A current company that the user may not see is not in the list: the local
// company stays that company (the field blank) instead of becoming "all",
// which would widen the report and the balance to every permitted company.
TEST_F(FormTest, ACurrentCompanyOutsideTheListStaysTheLocalCompany) {
    Query company;
    company.setSql("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(3); END;");
    company.execSQL();
    form->hide();
    form->show(); // the defaults again, for current company 3
    EXPECT_EQ(form->DBLookupComboBox2->currentIndex(), -1);
    EXPECT_EQ(form->DBLookupComboBox2->currentText(), "");
    EXPECT_EQ(form->DBLookupComboBox2->placeholderText(), "( 03)"); // the code, not the name
    EXPECT_EQ(form->empresaLocal(), 3);
    EXPECT_EQ(form->request().localCompany, 3);
    form->AdrockDateTimeEdit1Exit();
    EXPECT_EQ(form->NumEdit1->value(), 0) << "company 3's accounts, not account 1 of company 1";

    // Choosing from the list works as before.
    form->DBLookupComboBox2->setCurrentIndex(form->DBLookupComboBox2->findData(0));
    EXPECT_EQ(form->empresaLocal(), 0);
    EXPECT_EQ(form->DBLookupComboBox2->currentText(), "<Todas>");
    form->AdrockDateTimeEdit1Exit();
    EXPECT_EQ(form->NumEdit1->value(), 1000);
}

TEST_F(FormTest, LocalCompanyAllReadsTheFlagOfTheCurrentCompany) {
    struct Case {
        int local;
        int session;
        int expected;
    };
    // Company 2 counts pending titles; company 1 does not.
    const Case cases[] = {{2, 1, 1}, {0, 1, 0}, {0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        Query company;
        company.setSql("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:e); END;");
        company.paramByName("e").setAsInteger(c.session);
        company.execSQL();
        form->setEmpresaLocal(c.local);
        form->Impressao(form->B_Visualiza);
        EXPECT_EQ(form->vIncluirTituloPendenteFluxo, c.expected);
    }
}

} // namespace

namespace {

bool isControl(QWidget* w) {
    return qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QComboBox*>(w);
}

// What a finished window means here: every control shows whole inside the
// window, no two controls of one panel lie over each other, and every
// caption fits its control. Problems come back one line each.
QStringList unfinishedParts(QWidget* window) {
    QStringList problems;
    const QRect inside = window->rect();
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        const QRect where(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(where))
            problems << name + " reaches outside the window";
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            caption = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            caption = button->text();
        caption.remove(u'&');
        if (!caption.isEmpty() && w->sizeHint().width() > w->width() + 1)
            problems << name + " cuts its caption \"" + caption + "\"";
        // Siblings: only controls a user reads or clicks, not layout panels;
        // each pair once.
        if (!isControl(w))
            continue;
        const QList<QWidget*> siblings =
            w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            QWidget* other = siblings[i];
            if (other->isVisibleTo(window) && isControl(other) &&
                w->geometry().intersects(other->geometry()))
                problems << name + " lies over " + other->objectName();
        }
    }
    return problems;
}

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
} // namespace
