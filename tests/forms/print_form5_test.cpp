// The printable-report base form: the guarded preview and print clicks, the
// preview window's creation and release on every path, and the switch of
// languages of an open report window.
#include "controls/numedit.h"
#include "forms/print_form5.h"
#include "forms/toolbar.h"
#include "platform/i18n/translator.h"
#include "platform/report/report.h"
#include "session/datamodule.h"
#include "tests/forms/formtestsupport.h"

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using veska::forms::PreviewWindow;
using veska::test::clickWithMouse;
using veska::test::ErrorLog;
using veska::test::showActive;

namespace {

// Counts what the form does with its preview windows. Execute can stand in
// for the modal window's own event loop, during which the user may click.
struct PreviewLog {
    // Counts over the whole test, never reset between clicks; created less released is the number
    // of windows still alive.
    int created = 0;
    int executed = 0;
    int released = 0;
    // Only the address of the report last run, not owned here; tests compare it with the form's
    // own report.
    veska::report::Report* lastReport = nullptr;
    // Empty unless a test sets it. Execute checks this first, because calling an empty
    // std::function throws.
    std::function<void()> duringExecute;
};

class FakePreview : public PreviewWindow {
public:
    // Constructor and destructor do the counting, so released also shows that a window was
    // destroyed while an exception passed through. The log is held by reference and must outlive
    // the window.
    explicit FakePreview(PreviewLog& log) : log_(log) { ++log_.created; }
    ~FakePreview() override { ++log_.released; }
    // The count and the report are noted before the hook runs, so they stand even when the hook
    // throws.
    void Execute(veska::report::Report& report) override {
        ++log_.executed;
        log_.lastReport = &report;
        if (log_.duringExecute)
            log_.duringExecute();
    }

private:
    PreviewLog& log_;
};

// A report window as the cash-flow form builds one: a numeric edit whose
// exit logic matters, one handler for both buttons, and a report.
class TF_RelatorioTeste : public TF_Print_Form5 {
public:
    TF_RelatorioTeste() {
        setObjectName("F_RelatorioTeste");
        setWindowTitle("Relatório de Teste");
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        edtNome = new QLineEdit;
        edtNome->setObjectName("edtNome");
        NumEdit1 = new TNumEdit;
        NumEdit1->setObjectName("NumEdit1");
        layout->addWidget(edtNome);
        layout->addWidget(NumEdit1);
        setClientWidget(content);
        // As the opening balance is: taken when the control is left.
        connect(NumEdit1, &TNumEdit::exited, this, [this] { vSaldoInicial = NumEdit1->value(); });
    }
    // Both overrides hand Sender on unchanged; Impressao tells the buttons apart by that pointer
    // alone.
    void B_VisualizaClick(QObject* Sender) override { Impressao(Sender); }
    void B_ImprimeClick(QObject* Sender) override { Impressao(Sender); }

    // Records the sender and the balance before it can throw, so a failing click still counts in
    // senders. Tests read the size of that list as the number of clicks that got past the guard.
    void Impressao(QObject* Sender) {
        senders << Sender;
        saldos << vSaldoInicial;
        if (failWith)
            throw veska::Error(failWith);
        // A print click ends here with nothing but its records, which is why it creates no window.
        if (Sender == B_Visualiza)
            Preview(Sender, ppReport1);
    }

    QLineEdit* edtNome;
    TNumEdit* NumEdit1;
    veska::report::Report ppReport1;
    // Written only when NumEdit1 reports that it was left, so it lags behind the text while the
    // user types.
    double vSaldoInicial = 0;
    // Null lets the handler succeed; a text makes each click throw a veska::Error with it until a
    // test resets it.
    const char* failWith = nullptr;
    QList<QObject*> senders;
    QList<double> saldos;
};

class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory is set for the whole program and its lambda keeps this fixture's address. It
        // builds a new fake window at each call and gives it away through unique_ptr, so the form
        // decides when it dies.
        veska::forms::setPreviewWindowFactory(
            [this] { return std::make_unique<FakePreview>(previews); });
        // Mouse clicks and focus need a shown, active window. A fatal failure in SetUp makes
        // GoogleTest skip the test body.
        ASSERT_TRUE(showActive(&form));
    }
    // Takes the lambda out before the fixture it points to is destroyed.
    void TearDown() override { veska::forms::setPreviewWindowFactory(nullptr); }

    // Members are destroyed in reverse order, so the form goes first, while the logs it may still
    // write to exist.
    ErrorLog log;
    PreviewLog previews;
    TF_RelatorioTeste form;
};

TEST_F(PrintFormTest, PreviewCreatesRunsAndReleasesOneWindow) {
    clickWithMouse(form.B_Visualiza);
    EXPECT_EQ(previews.created, 1);
    EXPECT_EQ(previews.executed, 1);
    EXPECT_EQ(previews.released, 1);
    // Same address, so the window ran the form's own report and not a copy.
    EXPECT_EQ(previews.lastReport, &form.ppReport1);
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
}

TEST_F(PrintFormTest, ASecondClickWhileTheFirstRunsIsDroppedSilently) {
    // The second click arrives while the preview's own loop runs, as a
    // person's double click does.
    previews.duringExecute = [this] {
        // A nested loop inside Execute: the first click has not returned yet when the two zero
        // timers deliver theirs. The 20 ms timer then ends the loop; without it exec would never
        // return.
        QEventLoop modal;
        QTimer::singleShot(0, &modal, [this] { clickWithMouse(form.B_Visualiza); });
        QTimer::singleShot(0, &modal, [this] { clickWithMouse(form.B_Imprime); });
        QTimer::singleShot(20, &modal, &QEventLoop::quit);
        modal.exec();
    };
    clickWithMouse(form.B_Visualiza);
    // One sender for three clicks: the guard is shared, so the print button is held back by a
    // running preview too.
    EXPECT_EQ(form.senders.size(), 1);
    EXPECT_EQ(previews.created, 1);
    EXPECT_EQ(previews.released, 1);
    EXPECT_TRUE(log.errors.isEmpty());
    EXPECT_TRUE(log.messages.isEmpty());

    // Once the run is over the buttons work again.
    previews.duringExecute = nullptr;
    // The hook is cleared first, or this click would start the nested loop and its two extra
    // clicks again.
    clickWithMouse(form.B_Visualiza);
    EXPECT_EQ(form.senders.size(), 2);
    EXPECT_EQ(previews.created, 2);
}

TEST_F(PrintFormTest, APreviewThatFailsIsReleasedAndTheFormStaysUsable) {
    // Thrown from within Execute, so the error leaves through Preview and Impressao while the
    // window still exists. The test wants the window released and the text logged once, with the
    // form still open.
    previews.duringExecute = [] { throw veska::Error("ORA-00942: tabela ou visão não existe"); };
    clickWithMouse(form.B_Visualiza);
    EXPECT_EQ(previews.created, 1);
    EXPECT_EQ(previews.released, 1);
    EXPECT_EQ(log.errors, QStringList{"ORA-00942: tabela ou visão não existe"});
    EXPECT_TRUE(form.isVisible());

    previews.duringExecute = nullptr;
    clickWithMouse(form.B_Visualiza);
    EXPECT_EQ(previews.created, 2);
    // Still the one error of the first run; the second preview added none.
    EXPECT_EQ(log.errors.size(), 1);
}

TEST_F(PrintFormTest, AHandlerThatFailsClearsTheGuard) {
    form.failWith = "Tipo de dado inválido!";
    clickWithMouse(form.B_Imprime);
    clickWithMouse(form.B_Imprime);
    // failWith stays set, so both clicks throw. Two senders prove that the second reached the
    // handler, which a guard left standing would have prevented.
    EXPECT_EQ(form.senders.size(), 2) << "the second click ran: the flag was cleared";
    EXPECT_EQ(log.errors, (QStringList{"Tipo de dado inválido!", "Tipo de dado inválido!"}));
    // Impressao throws before it comes to Preview.
    EXPECT_EQ(previews.created, 0);
}

TEST_F(PrintFormTest, OneHandlerForBothButtonsGetsTheClickedButton) {
    clickWithMouse(form.B_Imprime);
    clickWithMouse(form.B_Visualiza);
    // Compares pointers in click order, so swapped or substituted senders would fail.
    EXPECT_EQ(form.senders, (QList<QObject*>{form.B_Imprime, form.B_Visualiza}));
    EXPECT_EQ(previews.created, 1) << "only the preview button previews";
}

TEST_F(PrintFormTest, AValueTypedAndNotYetLeftIsTakenIntoAccount) {
    // Typing goes to the focused edit, and only an edit that has the focus can be left later.
    ASSERT_TRUE(veska::test::focusOn(form.NumEdit1));
    QTest::keyClicks(form.NumEdit1, "1234,56");
    // Guards the premise: if typing alone updated the balance, the check after the click would
    // prove nothing.
    ASSERT_EQ(form.vSaldoInicial, 0) << "not left yet";
    clickWithMouse(form.B_Visualiza);
    // The handler stored the balance at the moment it ran, so 1234.56 shows that the edit was left
    // before the handler and not after it. The comma was read as the decimal separator.
    EXPECT_EQ(form.saldos, QList<double>{1234.56});
    // The click takes the focus from the edit without giving it to another widget.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(PrintFormTest, WithoutAPreviewWindowTheUserIsToldSo) {
    // Undoes what SetUp installed, so Preview has no factory to ask.
    veska::forms::setPreviewWindowFactory(nullptr);
    clickWithMouse(form.B_Visualiza);
    // Fatal on purpose, since the next line reads the first entry.
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_TRUE(log.errors[0].contains("visualização")) << log.errors[0].toStdString();
    clickWithMouse(form.B_Visualiza);
    EXPECT_EQ(log.errors.size(), 2) << "the guard was cleared";
}

TEST_F(PrintFormTest, ToolbarButtonsAreInTheirPlaces) {
    // The hidden export and send buttons take no room.
    EXPECT_FALSE(form.B_Exportar->isVisible());
    EXPECT_FALSE(form.B_Envia->isVisible());
    // Left edges within the toolbar, each 65 pixels after the one before. A hidden button that
    // took room would push the buttons behind it off these numbers.
    const struct {
        QWidget* widget;
        int left;
    } places[] = {
        {form.B_Visualiza, 0}, {form.B_Imprime, 65}, {form.B_Sair, 130}, {form.ToolButton1, 195}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.widget->objectName().toStdString());
        EXPECT_EQ(p.widget->geometry().topLeft(), QPoint(p.left, 0));
    }
    EXPECT_EQ(form.Panel_ToolBar->height(), veska::forms::kToolBarPanelHeight);
    EXPECT_EQ(form.ToolBar1->y(), 5);
}

// ---- languages

class PrintFormLanguageTest : public ::testing::Test {
protected:
    // The dispatcher belongs to the data module, a member of the fixture, so the pointer holds for
    // the whole test and still in TearDown.
    void SetUp() override { dispatcher = dataModule.siLangDispatcher_Main; }
    // Back to language 1, Portuguese, while the data module is still there.
    void TearDown() override { dispatcher->setActiveLanguage(1); }

    ErrorLog log;
    veska::session::TDataModule_Library dataModule;
    veska::i18n::LanguageDispatcher* dispatcher = nullptr;
};

// Joins four captions and then four hints into one list, so a failure prints all eight. The
// language tables must keep this order; B_Exportar is left out.
void expectTexts(const TF_Print_Form5& form, const QStringList& expected) {
    const QStringList actual{form.B_Visualiza->text(),    form.B_Imprime->text(),
                             form.B_Envia->text(),        form.B_Sair->text(),
                             form.B_Visualiza->toolTip(), form.B_Imprime->toolTip(),
                             form.B_Envia->toolTip(),     form.B_Sair->toolTip()};
    EXPECT_EQ(actual, expected);
}

const QStringList kPortuguese{"&Visualiza",
                              "&Imprime",
                              "&Envia",
                              "&Sair",
                              "Exibir o relatório em vídeo",
                              "Imprimir o relatório",
                              "Enviar E-mail",
                              "Fechar a janela"};
// The captions of the print and send buttons equal the Portuguese ones, so for Spanish only the
// other six texts prove that a switch happened.
const QStringList kSpanish{"&Ver",
                           "&Imprime",
                           "&Envia",
                           "&Salir",
                           "Vea el informe en video",
                           "Imprimir el informe",
                           "Enviar correo",
                           "Cierre la ventana"};
const QStringList kEnglish{"&View",
                           "&Print",
                           "&Send",
                           "E&xit",
                           "View the report on video",
                           "Print the report",
                           "Send E-mail",
                           "Close the window"};

// The window is open before the first switch, so the new texts must reach existing widgets. The
// numbers are 1 for Portuguese, 2 for Spanish and 3 for English.
TEST_F(PrintFormLanguageTest, AnOpenReportWindowSwitchesWithTheSession) {
    TF_Print_Form5 form;
    ASSERT_TRUE(showActive(&form));
    EXPECT_EQ(form.windowTitle(), "Relatorio");
    expectTexts(form, kPortuguese);

    dispatcher->setActiveLanguage(2);
    EXPECT_EQ(form.windowTitle(), "Reporte");
    expectTexts(form, kSpanish);

    dispatcher->setActiveLanguage(3);
    EXPECT_EQ(form.windowTitle(), "Report");
    expectTexts(form, kEnglish);

    // Going back checks that the first texts can be restored after two other languages have
    // overwritten them.
    dispatcher->setActiveLanguage(1);
    EXPECT_EQ(form.windowTitle(), "Relatorio");
    expectTexts(form, kPortuguese);
    // The export button has no texts in other languages.
    dispatcher->setActiveLanguage(3);
    EXPECT_EQ(form.B_Exportar->text(), "E&xportar");
    EXPECT_TRUE(form.siLang_F_Print_Form5->problems().isEmpty())
        << form.siLang_F_Print_Form5->problems().join('\n').toStdString();
}

TEST_F(PrintFormLanguageTest, AWindowOpenedLaterStartsInTheActiveLanguage) {
    dispatcher->setActiveLanguage(2);
    // Created after the switch, so no change of language arrives while it is open; it has to pick
    // up the current one by itself.
    TF_RelatorioTeste form;
    ASSERT_TRUE(showActive(&form));
    expectTexts(form, kSpanish);
    // Message dialogs of the window follow it too; Portuguese keeps the
    // dialogs' English captions.
    using veska::i18n::DialogCaption;
    EXPECT_EQ(form.siLang_F_Print_Form5->dialogCaption(DialogCaption::Cancel), "Cancelar");
    dispatcher->setActiveLanguage(1);
    EXPECT_EQ(form.siLang_F_Print_Form5->dialogCaption(DialogCaption::Cancel), "Cancel");
    EXPECT_EQ(form.siLang_F_Print_Form5->dialogCaption(DialogCaption::YesToAll), "Yes to &All");
}

// A descendant's own texts: its caption and a re-captioned button stay in
// every language; a row it adds for a component replaces the base's.
class TF_FluxoTeste : public TF_Print_Form5 {
public:
    // Shows two ways to differ from the base: the title and the B_Sair caption are set directly
    // with no row, while B_Imprime gets a row whose only change is the Spanish text.
    TF_FluxoTeste() {
        setWindowTitle("Relatório Fluxo de Caixa");
        B_Sair->setText("&Fechar");
        siLang_F_Print_Form5->addTexts(
            {{"B_Imprime", "Caption", {"&Imprime", "Im&primir", "&Print"}}});
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        // A plain QObject with a dynamic SQL property stands in for a query. The form is its
        // parent, so findChild reaches it and it is destroyed with the form.
        auto* query = new QObject(this);
        query->setObjectName("Q_Relatorio");
        query->setProperty("SQL", QStringLiteral("select 1 from dual"));
        auto* label = new QLabel("Período");
        label->setObjectName("lblPeriodo");
        layout->addWidget(label);
        setClientWidget(content);
        // The SQL row carries x and y for the other languages so that applying it by mistake would
        // show; the label's row differs only in English.
        siLang_F_Print_Form5->addTexts(
            {{"Q_Relatorio", "SQL", {"select 1 from dual", "x", "y"}},
             {"lblPeriodo", "Caption", {"Período", "Período", "Period"}}});
    }
};

TEST_F(PrintFormLanguageTest, ADescendantsOwnTextsAreKept) {
    TF_FluxoTeste form;
    ASSERT_TRUE(showActive(&form));
    dispatcher->setActiveLanguage(2);
    EXPECT_EQ(form.windowTitle(), "Relatório Fluxo de Caixa");
    EXPECT_EQ(form.B_Sair->text(), "&Fechar");
    // Only the caption of B_Sair was changed, so its hint still follows the language: texts are
    // kept property by property.
    EXPECT_EQ(form.B_Sair->toolTip(), "Cierre la ventana");
    // From the descendant's row; the base alone would give &Imprime in Spanish.
    EXPECT_EQ(form.B_Imprime->text(), "Im&primir");
    EXPECT_EQ(form.B_Visualiza->text(), "&Ver");
    dispatcher->setActiveLanguage(3);
    // Checked in English because the label reads the same in Portuguese and Spanish.
    EXPECT_EQ(form.findChild<QLabel*>("lblPeriodo")->text(), "Period");
    // SQL texts never change with the language.
    EXPECT_EQ(form.findChild<QObject*>("Q_Relatorio")->property("SQL").toString(),
              "select 1 from dual");
}

} // namespace
