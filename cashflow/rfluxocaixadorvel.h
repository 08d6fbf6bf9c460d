#pragma once
// TF_RFluxoCaixaDorvel: the window in which a finance user asks for the
// cash-flow report — companies, local company, period, base date, opening
// balance, synthetic or analytic layout, receivables and/or payables, and the
// purchase forecasts — and sends it to the screen or the printer.
//
// The chosen companies go to key 2 of the selection-key table, where the
// report statements read them. Leaving the base date computes the opening
// balance; a value typed afterwards is used as it is.
//
// The report itself (statements, layouts, outputs) is a CashFlowReport; the
// window maps its controls to a request and back and hands the request to
// it, as the batch mode does with its command line.
#include "cashflow/cashflowreport.h"
#include "cashflow/runsnapshot.h"
#include "cashflow/snapshots.h"
#include "forms/print_form5.h"
#include "platform/data/query.h"

#include <memory>

namespace Ui {
class TF_RFluxoCaixaDorvel;
}
class QComboBox;
class QPlainTextEdit;
class QToolButton;
class QLabel;
class QGroupBox;
class QRadioButton;
class QCheckBox;
class TDateEdit;
class TNumEdit;

class TF_RFluxoCaixaDorvel : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RFluxoCaixaDorvel(QWidget* parent = nullptr);
    ~TF_RFluxoCaixaDorvel() override;

    // ---- controls, by their component names
    QComboBox* DBLookupComboBox2;
    QPlainTextEdit* edtEmpresa;
    QToolButton* btnEmpresa;
    QLabel* lblCaptionEmpresa;
    TDateEdit* AdrockDateTimeEdit3; // first day of the period
    TDateEdit* AdrockDateTimeEdit2; // last day of the period
    TDateEdit* AdrockDateTimeEdit1; // base date
    TNumEdit* NumEdit1;             // opening balance
    TNumEdit* NumEdit2;             // minimum balance (empty: 0), kept per local company
    QGroupBox* gbOpcaoDeImpressao;
    QRadioButton* RadioButton1; // Sintético
    QRadioButton* rbtAnalitico;
    QWidget* pnlOpcaoAnalitica;
    QCheckBox* ckbReceber;
    QCheckBox* ckbPagar;
    // The synthetic layout's own option, in the row the analytic one uses.
    QWidget* pnlOpcaoSintetica;
    QCheckBox* cbGrafico;       // "Gráfico": a closing page with the balance chart
    QComboBox* cbPeriodicidade; // Diária / Semanal / Mensal
    QCheckBox* cbComprasSuprimentos;
    QCheckBox* cbComprasGado;
    // Snapshots of the synthetic report's runs, kept in the user's own store
    // when "Guardar comparação" is ticked; "Comparar com" shows what changed
    // since one of the same companies and local company instead of the report.
    QGroupBox* gbComparacao;
    QCheckBox* cbGuardarComparacao;
    QComboBox* cbxCompararCom; // "Nenhuma", "Última", then the snapshots kept

    // ---- data
    veska::data::Query Q_EmpresaLocal;
    // The report of the last run: its request and resolved parameters stay
    // readable after it, its statements closed.
    veska::cashflow::CashFlowReport cashFlow;

    // The key of the local-company combo (0: all). Like a lookup combo, it
    // holds a key that its list does not show (a current company the user
    // may not see): the field stays blank and the key is still the one set,
    // so the reports never widen to every local company unasked.
    int empresaLocal() const;
    void setEmpresaLocal(int codigo);

    // What the controls ask for. The memo's lines become company codes and
    // raise the conversion error of a line that is not an integer.
    veska::cashflow::CashFlowRequest request() const;
    // Sets the controls to the request (the opening balance only when it
    // gives one); nothing is stored or computed.
    void setRequest(const veska::cashflow::CashFlowRequest& request);

    // The minimum balance last used for a local company (0: all), from the
    // user's own settings file (never the ERP's database); 0 when none.
    static double storedMinimumBalance(int localCompany);
    static void storeMinimumBalance(int localCompany, double minimum);

    // ---- handlers
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender) override;
    void btnEmpresaClick();
    void edtEmpresaExit();
    void AdrockDateTimeEdit1Exit();
    void rbtAnaliticoClick();
    void ckbReceberClick();
    void ckbPagarClick();
    void B_VisualizaClick(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender) override;
    // Every run: the request the controls make, refused as the batch mode
    // refuses it or handed to the report, which reads the database again.
    void Impressao(QObject* Sender);
    // Fills "Comparar com" with the snapshots of the companies and local
    // company the controls give now, newest first; the choice is kept where
    // it is still in the list.
    void carregaComparacoes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int heldLocalCompany_ = 0; // the key set when the list does not hold it
    // Whether the user was told why a snapshot could not be kept: once.
    bool snapshotWarned_ = false;
    // Keeps the run's snapshot, or tells the user (once) why it could not.
    void guardaComparacao(const veska::cashflow::Snapshot& now,
                          veska::cashflow::SnapshotKeeping& keeping);
    // The report of what changed since the chosen snapshot.
    void comparaCom(QObject* Sender, const veska::cashflow::Snapshot& now);
    // The memo's company codes stored as the report's selection.
    void storeCompanies();
    void BuscaSaldo();
    // Refuses, with one message in the session's language, what the batch
    // mode refuses too (a reversed period, a date out of range, an opening
    // balance out of range, a company that does not exist or that the user
    // may not see); the control concerned gets the focus.
    void refuseImpossibleRequest(const veska::cashflow::CashFlowRequest& request);
    // The request without its companies, which take a conversion.
    veska::cashflow::CashFlowRequest periodRequest() const;
    // The memo's lines as company codes; a line that is not an integer
    // raises the conversion error.
    QList<int> companies() const;

    std::unique_ptr<Ui::TF_RFluxoCaixaDorvel> ui_;
};

extern TF_RFluxoCaixaDorvel* F_RFluxoCaixaDorvel;
