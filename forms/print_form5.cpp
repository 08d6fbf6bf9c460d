/*
 * Runs the common part of a report window: it wires the toolbar, guards the preview and print
 * clicks, fills the translations and forwards exports to the registered services. A preview or
 * print click enters a GuardClick slot, passes through guardedClick, which commits the edited
 * control and refuses overlapping runs, and then reaches the virtual handler a descendant
 * overrides. Construction binds the signals, while the texts wait for the first showing. Preview
 * and the export methods depend on a factory and services registered elsewhere and throw a
 * veska::Error when these are absent.
 */
#include "forms/print_form5.h"

#include "forms/keyboard.h"
#include "forms/toolbar.h"
#include "platform/app/application.h"
#include "platform/error.h"
#include "platform/i18n/translator.h"
#include "session/datamodule.h"

#include <QKeyEvent>
#include <QPrintDialog>
#include <QShowEvent>

using namespace veska::forms;
using veska::app::Application;
using veska::i18n::TextEntry;
using veska::i18n::Translator;

TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

// The designed texts first, then Spanish and English.
QList<TextEntry> printFormTexts() {
    // The three texts in a row follow the order of the setLanguages call in the constructor;
    // changing one order without the other would show texts in the wrong language.
    return {
        {"", "Caption", {"Relatorio", "Reporte", "Report"}},
        {"B_Visualiza", "Caption", {"&Visualiza", "&Ver", "&View"}},
        {"B_Imprime", "Caption", {"&Imprime", "&Imprime", "&Print"}},
        {"B_Envia", "Caption", {"&Envia", "&Envia", "&Send"}},
        {"B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"}},
        {"B_Visualiza",
         "Hint",
         {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"}},
        {"B_Imprime", "Hint", {"Imprimir o relatório", "Imprimir el informe", "Print the report"}},
        {"B_Envia", "Hint", {"Enviar E-mail", "Enviar correo", "Send E-mail"}},
        {"B_Sair", "Hint", {"Fechar a janela", "Cierre la ventana", "Close the window"}},
    };
}

ReportExportServices& exportServices() {
    std::shared_ptr<ReportExportServices> services = reportExportServices();
    if (!services)
        throw veska::Error(QStringLiteral("A exportação de relatórios não está disponível."));
    // The services are set once at start-up and live to the end of the process.
    return *services;
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent) {
    Ui::TF_Print_Form5::setupUi(this);
    setObjectName(QStringLiteral("F_Print_Form5"));
    setFont(formFont());
    setFontColour(this, Qt::black);
    paintWhite({Panel_ToolBar, Panel_TopToolBar, ToolBar1});
    B_Visualiza->setGlyph(Glyph::Visualiza);
    B_Imprime->setGlyph(Glyph::Imprime);
    B_Exportar->setGlyph(Glyph::Exportar);
    B_Envia->setGlyph(Glyph::Envia);
    B_Sair->setGlyph(Glyph::Sair);
    B_Exportar->hide();
    B_Envia->hide();
    stackEdgeToEdge(ClientArea);
    applyBorder(this, BorderStyle::Single, {.systemMenu = true});
    setClientSize(481, 199);

    siLang_F_Print_Form5 = new Translator(this);
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    siLang_F_Print_Form5->setLanguages({"Portuguese", "Spanish", "English"});
    siLang_F_Print_Form5->setDoNotTranslate(Translator::standardDoNotTranslate());
    if (veska::session::DataModule_Library)
        siLang_F_Print_Form5->setDispatcher(
            veska::session::DataModule_Library->siLangDispatcher_Main);

    connect(B_Sair, &QAbstractButton::clicked, this,
            Application::guarded(this, &TF_Print_Form5::B_SairClick, B_Sair));
    // The form owns the preview object as its parent, so no pointer is kept. The lambda calls the
    // virtual FormKeyPress, so a descendant's override sees the keys.
    new KeyPreview(this, [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); });
    // Comes last because it processes pending events, which may already reach the widgets and
    // translator set up above. The descendant's constructor has not run yet, so virtual calls made
    // meanwhile end in this class's versions.
    FormCreate(this);
}

TF_Print_Form5::~TF_Print_Form5() {
    // Another instance may have taken over the global pointer, so it is cleared only when it still
    // points here.
    if (F_Print_Form5 == this)
        F_Print_Form5 = nullptr;
}

QPrintDialog* TF_Print_Form5::PrintDialog1() {
    return printDialog_.get(this);
}

void TF_Print_Form5::FormCreate(QObject*) {
    Application::instance().processMessages();
    // Without this check a second FormCreate would connect the buttons twice, and one click would
    // run the report twice: the first slot clears BotaoClicado before the second one tests it.
    if (!guardsBound_) {
        guardsBound_ = true;
        connect(B_Visualiza, &QAbstractButton::clicked, this,
                Application::guarded(this, &TF_Print_Form5::B_VisualizaGuardClick, B_Visualiza));
        connect(B_Imprime, &QAbstractButton::clicked, this,
                Application::guarded(this, &TF_Print_Form5::B_ImprimeGuardClick, B_Imprime));
    }
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow(QObject*) {}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& Key) {
    // A swallowed Enter leaves Key null, which is how KeyPreview learns to withhold it from the
    // control. An override that skips this base version loses the Enter rule.
    if (takeEnterToNextControl(this, Key))
        focusNextChild();
}

void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Print_Form5::ToolButton6Click(QObject*) {
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject*) {
    PrintDialog1()->exec();
}

void TF_Print_Form5::B_VisualizaGuardClick(QObject* Sender) {
    // A pointer to a virtual member still dispatches virtually, so this runs the descendant's
    // override.
    guardedClick(Sender, &TF_Print_Form5::B_VisualizaClick);
}

void TF_Print_Form5::B_ImprimeGuardClick(QObject* Sender) {
    guardedClick(Sender, &TF_Print_Form5::B_ImprimeClick);
}

// When the exit logic fails, clearActiveControl throws before the flag is touched, so the report
// does not start and the next click works normally. A click that is later dropped has still
// committed the edited control.
void TF_Print_Form5::guardedClick(QObject* Sender, void (TF_Print_Form5::*handler)(QObject*)) {
    // The control being edited is left first, so its exit logic has run
    // before the report reads it.
    clearActiveControl(this);
    // A run is in progress (its handler let the application process
    // messages): the click is dropped without a word.
    if (BotaoClicado)
        return;
    // Set, and its cleanup created, only after the test above: a dropped click returns without a
    // ClearFlag and so leaves the running handler's flag true. The destructor also runs when the
    // handler throws.
    BotaoClicado = true;
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clear{BotaoClicado};
    (this->*handler)(Sender);
}

void TF_Print_Form5::Preview(QObject*, veska::report::Report& report) {
    const PreviewWindowFactory& factory = previewWindowFactory();
    // An unset factory and a factory that returns null both end in the error below.
    std::unique_ptr<PreviewWindow> window = factory ? factory() : nullptr;
    if (!window)
        throw veska::Error(QStringLiteral("A janela de visualização não está disponível."));
    // The window goes with `window`, whichever way Execute ends.
    window->Execute(report);
}

void TF_Print_Form5::exportar_excel(veska::data::Query& Q_Registro, const QString& caminho,
                                    int NumeroTotalColunas) {
    exportServices().exportar_excel(*this, Q_Registro, caminho, NumeroTotalColunas);
}

void TF_Print_Form5::exportar_excel2(veska::data::Query& Q_Registro, const QString& caminho) {
    exportServices().exportar_excel2(*this, Q_Registro, caminho);
}

void TF_Print_Form5::exportar_pdf(veska::report::Report& ppRelatorio, const QString& caminho) {
    // The parameters ppRelatorio and caminho hide the members of the same names; the services
    // receive the arguments, and the members stay as they were.
    exportServices().exportar_pdf(*this, ppRelatorio, caminho);
}

void TF_Print_Form5::exportar_relatorio(veska::data::Query& Q_Registro,
                                        veska::report::Report& ppRelatorio,
                                        int NumeroTotalColunas) {
    exportServices().exportar_relatorio(*this, Q_Registro, ppRelatorio, NumeroTotalColunas);
}

void TF_Print_Form5::loadTranslations() {
    if (translationsLoaded_)
        return;
    translationsLoaded_ = true;
    // A row a descendant added already stands for its component.
    QList<TextEntry> rows;
    // The match is on component and property together: a descendant's row for B_Sair's Hint drops
    // only that base row, and the base Caption of B_Sair is still added.
    for (const TextEntry& row : printFormTexts())
        if (siLang_F_Print_Form5->text(row.component, row.property).isNull())
            rows << row;
    siLang_F_Print_Form5->addTexts(rows);
}

void TF_Print_Form5::setClientSize(int width, int height) {
    // The style must agree with the one given to applyBorder in the constructor.
    veska::forms::setClientSize(this, QSize(width, height), BorderStyle::Single);
}

void TF_Print_Form5::setClientWidget(QWidget* content) {
    ClientArea->layout()->addWidget(content);
}

void TF_Print_Form5::setVisible(bool visible) {
    // Before the first showing every constructor has run, so the descendant's
    // own texts are in place when the table captures the designed ones.
    if (visible)
        loadTranslations();
    // This call delivers showEvent and with it FormShow, so the texts have to be loaded before it.
    QDialog::setVisible(visible);
}

void TF_Print_Form5::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window, and neither move the form nor run FormShow. Hiding and showing it again from code
    // runs FormShow again but keeps the position. The cascade precedes QDialog::showEvent, which
    // positions a dialog that has not been moved yet.
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        // Report windows opened side by side (modeless) cascade.
        cascadeOnScreen(this);
    }
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Application::guard(this, [&] { FormShow(this); });
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event) {
    // A report window has no Esc shortcut; the dialog's own would close it.
    if (!swallowPlainEscape(event))
        QDialog::keyPressEvent(event);
}
