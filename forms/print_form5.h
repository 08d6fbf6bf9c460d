#pragma once
// TF_Print_Form5: the base of every report window, a small parameter form
// whose toolbar offers preview (B_Visualiza), print (B_Imprime) and close
// (B_Sair); B_Exportar and B_Envia are there, hidden, for descendants.
//
// A descendant adds its parameter controls, queries and reports, and
// overrides the preview and print handlers (one handler may serve both; the
// sender is the button that was clicked):
//
//   class TF_RFluxoCaixaDorvel : public TF_Print_Form5 {
//       void B_VisualizaClick(QObject* Sender) override { Impressao(Sender); }
//       void B_ImprimeClick(QObject* Sender) override { Impressao(Sender); }
//       void Impressao(QObject* Sender) {
//           veska::report::Report& r = analitico ? ppReport3 : ppReport1;
//           if (Sender == B_Visualiza)
//               Preview(Sender, r);          // returns when the preview closes
//           else
//               r.print(*makePrinterDevice(defaultPrinterTarget(), PrintDialog::Hidden));
//       }
//   };
//
// The buttons reach those handlers through a guard: it first takes the focus
// away from the control being edited (so a value typed and not yet left is
// committed by the control's exit logic), then drops the click silently when
// a guarded handler is already running (a second click during a long run),
// and clears its flag when the handler ends, also when it fails; the failure
// then goes to the application's error handling and the form stays usable.
// Do not connect B_Visualiza's or B_Imprime's clicked() elsewhere: that
// would bypass the guard.
//
// Keyboard: Enter moves to the next control (grids: next column; memos: new
// line). Esc does nothing; B_Sair or the title bar close the window.
//
// Languages: siLang_F_Print_Form5 holds the captions and hints of the toolbar
// and the form caption in Portuguese, Spanish and English and follows the
// session's language dispatcher. Its table is filled when the form is first
// shown (or by loadTranslations()), after the descendant has set its own
// texts: a component whose text a descendant changed keeps it in every
// language, and a row the descendant added for a component replaces the base's.
#include "forms/formstyle.h"
#include "forms/printdialog.h"
#include "forms/printservices.h"
#include "ui_print_form5.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>

#include <memory>

class QPrintDialog;

namespace veska::i18n {
class Translator;
}

class TF_Print_Form5 : public QDialog, public Ui::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    // The translation component of the form and its descendants.
    veska::i18n::Translator* siLang_F_Print_Form5;
    // The printer dialog (options: page numbers), made when first asked for.
    QPrintDialog* PrintDialog1();

    // For the export services; the base form neither sets nor reads them.
    veska::data::Query* MainTable = nullptr;
    veska::report::Report* ppRelatorio = nullptr;
    qint32 QuantidadeColunas = 0;
    qint32 forma_exportar = 0;
    QString caminho;

    // What the export services keep on the form between calls: the
    // spreadsheet component (a child of the form, made by the services at
    // first use) and the automation objects that opened an exported file.
    struct ExportObjects {
        QPointer<QObject> XLS;
        QVariant ExcelApp;
        QVariant OpenOffice;
        QVariant OpenDesktop;
        QVariant DocOpenOffice;
    };
    ExportObjects& exportObjects() { return exportObjects_; }

    // Creation steps, run at the end of the constructor: pending messages
    // processed, the guarded clicks bound, the flag cleared. Running it again
    // changes nothing.
    void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    // The descendant's preview and print handlers; empty here.
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    // Close the form; bound to no component here.
    void ToolButton6Click(QObject* Sender);
    // Runs the printer dialog; its outcome is not used. Bound to no component.
    void B_ConfiguraClick(QObject* Sender);

    // Shows the report in a new preview window and releases the window when
    // the user closes it, also when the preview fails (the error then goes
    // on to the caller).
    void Preview(QObject* Sender, veska::report::Report& report);

    // The export services, as the output layer provides them.
    void exportar_excel(veska::data::Query& Q_Registro, const QString& caminho,
                        int NumeroTotalColunas);
    void exportar_excel2(veska::data::Query& Q_Registro, const QString& caminho);
    void exportar_pdf(veska::report::Report& ppRelatorio, const QString& caminho);
    void exportar_relatorio(veska::data::Query& Q_Registro, veska::report::Report& ppRelatorio,
                            int NumeroTotalColunas);

    // Fills siLang_F_Print_Form5's table; runs by itself at the first show.
    void loadTranslations();

    // The window's inner size, the toolbar strip included; the border is fixed.
    void setClientSize(int width, int height);
    // Puts `content` into the area under the toolbar, filling it.
    void setClientWidget(QWidget* content);

    // Showing the form the first time loads its translations.
    void setVisible(bool visible) override;

protected:
    void B_VisualizaGuardClick(QObject* Sender);
    void B_ImprimeGuardClick(QObject* Sender);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void guardedClick(QObject* Sender, void (TF_Print_Form5::*handler)(QObject*));

    bool BotaoClicado = false;
    bool guardsBound_ = false;
    bool translationsLoaded_ = false;
    bool placed_ = false;
    ExportObjects exportObjects_;
    veska::forms::OnDemandPrintDialog printDialog_{QAbstractPrintDialog::PrintPageRange};
};

extern TF_Print_Form5* F_Print_Form5;
