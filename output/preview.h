#pragma once
// TF_Preview: the window in which a report is read on screen before it is
// printed. It wraps the report viewer (ppViewer1, filling the window) with a
// toolbar: close (B_Sair), print (B_Imprime), export (B_Exportar: the report
// export dialog for the report on screen, its PDF, the rows and the workbook
// its caller offers, report/exportoffer.h), the page navigation group
// (first, prior, the page box NumEdit1, next, last) and the zoom list
// (AdrockComboBox1); the status line (L_Status) shows the viewer's status.
//
//   veska::output::executePreview(Sender, report);   // returns when the user closed it
//
// The report is generated when the page box first receives the focus, which
// it does as soon as the window opens; the window stays responsive while it
// generates and can be closed meanwhile (the generation then stops and
// nothing of it is kept). Errors of the generation go to the application's
// error handling and the window stays open: leaving the page box and coming
// back into it generates again.
//
// Keyboard, in the page box (which holds the focus while the user reads):
// Enter or Tab goes to the page typed; Page Up and Page Down scroll ten steps
// and cross to the neighbouring page at the top or bottom edge; Ctrl+Home and
// Ctrl+End go to the first and last page, Home and End to the top and bottom
// of the page; the arrows scroll one step. Anywhere in the window: Ctrl+P
// prints, Ctrl+E exports, Ctrl+G goes to the page box, Ctrl+Z to the zoom list, Esc closes.
// The same commands are in the window's context menu (PopupMenu1).
//
// Finding text: Ctrl+F opens the find bar (pnlLocalizar) above the status
// line; what is typed is searched in every page generated so far, ignoring
// case and accents, and the hits are highlighted. Enter or F3 goes to the
// next hit and Shift+Enter or Shift+F3 to the previous one, across pages;
// the status line says "Ocorrência k de n" (while the report still
// generates, that it is still searching and in how many pages so far). Esc
// closes the bar first, then the window.
//
// Links: a report with a link handler (a day of the synthetic cash flow)
// opens what a line links to on a double click, or on Enter once the line
// is selected (a click, or Ctrl+Down / Ctrl+Up); the handler typically
// opens a second preview over this one.
#include "output/findbar.h"
#include "ui_preview.h"

#include <QDialog>

class QMenu;
class QToolButton;

namespace veska::report {
class Report;
}

class TF_Preview : public QDialog, public Ui::TF_Preview {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Shows the report modally and returns when the window closes. The window does not keep the
    // report.
    void Execute(veska::report::Report& Report);

    // The report has been generated into the viewer during this showing.
    bool Executed = false;

    // The window's context menu: Imprime1, Irparapgina1, Zoom1, Localizar1,
    // LocalizarProxima1, LocalizarAnterior1, Sair1.
    QMenu* PopupMenu1;
    QToolButton* B_Exportar;
    QAction* Exportar1;
    QAction* Localizar1;
    QAction* LocalizarProxima1;
    QAction* LocalizarAnterior1;
    veska::output::FindBar* pnlLocalizar;

    // Handlers, each run through the application's guard.
    void FormShow(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    // Refused while the report still generates, as printing is; the
    // report's device is restored afterwards.
    void B_ExportarClick(QObject* Sender);
    // Print and close as well; no button of this window is bound to them.
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    // Goes to the page in the box; a value that is not a whole number is an error.
    void NumEdit1Exit(QObject* Sender);
    // Sees every key pressed in the page box before the box itself does.
    void NumEdit1KeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift);
    void AdrockComboBox1Change(QObject* Sender);
    void ppViewer1PageChange(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Irparapgina1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);
    // Esc: closes the find bar when it is open, else the window.
    void Sair1Click(QObject* Sender);
    void Localizar1Click(QObject* Sender);
    void LocalizarProxima1Click(QObject* Sender);
    void LocalizarAnterior1Click(QObject* Sender);
    void pnlLocalizarClose(QObject* Sender);
    // Runs the report's link handler for the line opened in the viewer.
    void ppViewer1LinkActivated(const QString& target);

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpLook();
    void bindHandlers();
    void placeOnScreen();
    bool isPopupShortcut(const QKeyEvent* event) const;
    void setUpFind();
    void setUpExport();
    void showFindStatus();

    bool placed_ = false;
};

// The preview window while it is open, else null.
extern TF_Preview* F_Preview;

namespace veska::output {

// What the printable-report forms call to preview a report: creates the
// preview window through the application object, runs Execute(report) and
// releases the window when it returns, also when it fails (the error then
// goes on to the caller).
void executePreview(QObject* sender, veska::report::Report& report);

} // namespace veska::output
