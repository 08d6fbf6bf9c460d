/*
 * Runs the window that asks for the cash-flow report: its controls are read into a
 * CashFlowRequest, the request is checked, and cashFlow prepares and outputs it. The preview and
 * print buttons meet in Impressao, which may also keep a snapshot of the run or print a comparison
 * with an earlier one instead of the report. Company codes typed in the memo are stored as a
 * selection when the memo is left, because the search dialog's statement reads it. Refusals and
 * conversion errors are thrown, so event code goes through the guard and exit-logic helpers.
 * setRequest is the way back, from a request to the controls.
 */
#include "rfluxocaixadorvel.h"

#include "cashflow/comparisonlayout.h"
#include "cashflow/requestcheck.h"
#include "cashflow/runsnapshot.h"
#include "cashflow/statements.h"
#include "controls/dateedit.h"
#include "controls/numedit.h"
#include "forms/formstyle.h"
#include "forms/glyphs.h"
#include "forms/keyboard.h"
#include "lookup/pesquisamultiplaselecao.h"
#include "platform/app/application.h"
#include "platform/error.h"
#include "platform/report/language.h"
#include "session/installationsettings.h"
#include "session/shareddb.h"
#include "ui_rfluxocaixadorvel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using veska::app::Application;

TF_RFluxoCaixaDorvel* F_RFluxoCaixaDorvel = nullptr;

namespace {

// The memo's lines as company codes, by the runtime's integer conversion
// (leading blanks and a sign allowed, nothing after the digits), up to the
// first line that is not one; blank lines are skipped.
struct MemoCodes {
    // In the order typed, with repeated codes kept.
    QList<int> codes;
    std::optional<veska::Error> error; // the conversion error of that line
};

// The error is returned, not thrown, so that a caller can still use the codes before it. The lines
// "1", "", " 2", "x", "3" give the codes 1 and 2 and an error for "x"; "3" is not read.
MemoCodes memoCodes(const QString& text) {
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?\\d+$"));
    MemoCodes memo;
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        bool ok = integer.match(line).hasMatch();
        // The pattern does not limit the number of digits, so toInt reports again: 99999999999
        // matches but does not fit an int and is refused like a word.
        const int value = ok ? line.trimmed().toInt(&ok) : 0;
        if (!ok) {
            memo.error =
                veska::Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(line));
            break;
        }
        memo.codes << value;
    }
    return memo;
}

// Leaving a control is a change of focus inside the window; switching to
// another window or opening a popup is not.
bool isExit(QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    // The cast is valid only after the type test above, since other events are not QFocusEvents.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TF_RFluxoCaixaDorvel::TF_RFluxoCaixaDorvel(QWidget* parent)
    : TF_Print_Form5(parent), ui_(std::make_unique<Ui::TF_RFluxoCaixaDorvel>()) {
    setObjectName(QStringLiteral("F_RFluxoCaixaDorvel"));
    auto* content = new QWidget(this);
    ui_->setupUi(content);
    setClientWidget(content);
    setClientSize(508, 500);
    setWindowTitle(QStringLiteral("Relatório Fluxo de Caixa"));

    // These members point to widgets that setupUi has just created, so nothing above this may use
    // them.
    DBLookupComboBox2 = ui_->DBLookupComboBox2;
    edtEmpresa = ui_->edtEmpresa;
    btnEmpresa = ui_->btnEmpresa;
    lblCaptionEmpresa = ui_->lblCaptionEmpresa;
    AdrockDateTimeEdit3 = ui_->AdrockDateTimeEdit3;
    AdrockDateTimeEdit2 = ui_->AdrockDateTimeEdit2;
    AdrockDateTimeEdit1 = ui_->AdrockDateTimeEdit1;
    NumEdit1 = ui_->NumEdit1;
    NumEdit2 = ui_->NumEdit2;
    gbOpcaoDeImpressao = ui_->gbOpcaoDeImpressao;
    RadioButton1 = ui_->RadioButton1;
    rbtAnalitico = ui_->rbtAnalitico;
    pnlOpcaoAnalitica = ui_->pnlOpcaoAnalitica;
    ckbReceber = ui_->ckbReceber;
    ckbPagar = ui_->ckbPagar;
    pnlOpcaoSintetica = ui_->pnlOpcaoSintetica;
    cbGrafico = ui_->cbGrafico;
    cbPeriodicidade = ui_->cbPeriodicidade;
    // The position is the value: periodRequest casts the index to Periodicity and setRequest casts
    // it back, so the order here must stay that of the enum.
    cbPeriodicidade->addItems(
        {QStringLiteral("Diária"), QStringLiteral("Semanal"), QStringLiteral("Mensal")});
    cbComprasSuprimentos = ui_->cbComprasSuprimentos;
    cbComprasGado = ui_->cbComprasGado;
    gbComparacao = ui_->gbComparacao;
    cbGuardarComparacao = ui_->cbGuardarComparacao;
    cbxCompararCom = ui_->cbxCompararCom;
    // The item data drives Impressao and comparaCom: an invalid value means no comparison, and 0
    // means the latest snapshot of the same scope. Other values are snapshot ids, added from row 2
    // on, so these two rows must stay first.
    cbxCompararCom->addItem(QStringLiteral("Nenhuma"), QVariant());
    cbxCompararCom->addItem(QStringLiteral("Última"), QVariant(qint64(0)));

    btnEmpresa->setIcon(veska::forms::glyphIcon(veska::forms::Glyph::Localiza));
    btnEmpresa->setIconSize(QSize(18, 18));
    NumEdit1->setAlignment(Qt::AlignRight);
    NumEdit1->setDecimals(2);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(0);
    // Within what the report takes (±1e13): no more integer digits than 13.
    NumEdit1->setMaxIntegerDigits(13);
    NumEdit2->setAlignment(Qt::AlignRight);
    NumEdit2->setDecimals(2);
    NumEdit2->setShowSeparator(true);
    NumEdit2->setValue(0);
    NumEdit2->setMaxIntegerDigits(13);

    // One font for every label and edit; the options group's caption and the
    // "all companies" caption in bold.
    gbOpcaoDeImpressao->setFont(veska::forms::formFontBold());
    QFont regular = veska::forms::formFont();
    regular.setBold(false); // said, so that the group's bold is not inherited
    for (QWidget* panel : gbOpcaoDeImpressao->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        panel->setFont(regular);
    gbComparacao->setFont(veska::forms::formFontBold());
    for (QWidget* control : gbComparacao->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setFont(regular);
    lblCaptionEmpresa->setFont(veska::forms::formFontBold());
    veska::forms::setFontColour(lblCaptionEmpresa, veska::forms::kCaptionNavy);

    // The toolbar takes its place between the opening balance and the options.
    QWidget::setTabOrder(NumEdit1, NumEdit2);
    QWidget::setTabOrder(NumEdit2, B_Visualiza);
    QWidget::setTabOrder(B_Sair, RadioButton1);

    Q_EmpresaLocal.setSql(veska::cashflow::empresaLocalSql());

    connect(btnEmpresa, &QToolButton::clicked, this,
            Application::guarded(this, &TF_RFluxoCaixaDorvel::btnEmpresaClick));
    // Both radio buttons share one slot, which reads rbtAnalitico's state and not who was clicked.
    connect(RadioButton1, &QRadioButton::clicked, this,
            Application::guarded(this, &TF_RFluxoCaixaDorvel::rbtAnaliticoClick));
    connect(rbtAnalitico, &QRadioButton::clicked, this,
            Application::guarded(this, &TF_RFluxoCaixaDorvel::rbtAnaliticoClick));
    // The clicked signal comes from the user and not from setChecked, so the two check boxes can
    // tick each other without a loop.
    connect(ckbReceber, &QCheckBox::clicked, this,
            Application::guarded(this, &TF_RFluxoCaixaDorvel::ckbReceberClick));
    connect(ckbPagar, &QCheckBox::clicked, this,
            Application::guarded(this, &TF_RFluxoCaixaDorvel::ckbPagarClick));
    // Each local company has the minimum it was last run with.
    connect(DBLookupComboBox2, &QComboBox::currentIndexChanged, this, [this] {
        // While the window is hidden, a change of company leaves the minimum alone. In a visible
        // window it replaces whatever was typed there.
        if (isVisible())
            NumEdit2->setValue(storedMinimumBalance(empresaLocal()));
    });
    // The list is read when it opens, for the companies asked for then.
    cbxCompararCom->installEventFilter(this);
    edtEmpresa->installEventFilter(this);
    // Leaving the base date computes the opening balance, and only when it
    // holds a possible date: an impossible one is refused and the focus stays.
    connect(AdrockDateTimeEdit1, &TDateEdit::exited, this,
            [this] { veska::forms::runExitLogic(this, [this] { AdrockDateTimeEdit1Exit(); }); });
    for (TDateEdit* edit : {AdrockDateTimeEdit3, AdrockDateTimeEdit2, AdrockDateTimeEdit1})
        edit->setOnRefused([this](TDateEdit* refused) {
            // Copied here and captured by value, so the message quotes what was typed even if the
            // field changes before it shows.
            const QString typed = refused->displayText();
            veska::forms::runExitLogic(this, [typed] {
                // Built by hand because a typed date that does not exist never becomes a QDate
                // that checkRequest could test. refusalText reads nothing but typed for this
                // problem.
                veska::cashflow::RequestRefusal refusal{};
                refusal.problem = veska::cashflow::RequestProblem::ImpossibleDate;
                refusal.typed = typed;
                throw veska::Error(
                    veska::cashflow::refusalText(refusal, veska::report::activeLanguage()));
            });
        });

    FormCreate(this);
}

TF_RFluxoCaixaDorvel::~TF_RFluxoCaixaDorvel() {
    // Another window may have taken the global pointer since, and that one must not be cleared.
    if (F_RFluxoCaixaDorvel == this)
        F_RFluxoCaixaDorvel = nullptr;
}

void TF_RFluxoCaixaDorvel::FormCreate(QObject* Sender) {
    TF_Print_Form5::FormCreate(Sender);
    cashFlow.close();
}

// Puts the defaults in place: on 01/03/2024 the period runs to 31/03/2024, with that first day as
// base date. It overwrites the dates, local company and minimum, so a setRequest meant to last has
// to come after it. The opening balance is not computed here but on leaving the base date.
void TF_RFluxoCaixaDorvel::FormShow(QObject* Sender) {
    TF_Print_Form5::FormShow(Sender);
    const QDate today = Application::instance().now().date();
    AdrockDateTimeEdit3->setDate(today);
    AdrockDateTimeEdit2->setDate(today.addDays(30));
    AdrockDateTimeEdit1->setDate(today);
    rbtAnaliticoClick();
    Q_EmpresaLocal.close();
    Q_EmpresaLocal.open();
    // Without this a second showing would list each company twice.
    DBLookupComboBox2->clear();
    for (Q_EmpresaLocal.first(); !Q_EmpresaLocal.eof(); Q_EmpresaLocal.next())
        DBLookupComboBox2->addItem(
            Q_EmpresaLocal.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
            Q_EmpresaLocal.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
    // Needs the filled list, since it looks the code up there. It also overrides the row that the
    // combo box may have selected by itself while filling.
    setEmpresaLocal(veska::session::EmpresaAtual().toInt());
    // Read explicitly, because the change signal does not fire when the index ends up where it
    // was.
    NumEdit2->setValue(storedMinimumBalance(empresaLocal()));
}

namespace {

// The cash-flow report's part of the user's own settings file.
constexpr const char* kMinimumGroup = "saldo_minimo";

// The slash makes a group in the settings file: local company 3 is kept under
// "saldo_minimo/empresa_local_3". Code 0, all local companies, has its own entry too.
QString minimumKey(int localCompany) {
    return QStringLiteral("%1/empresa_local_%2")
        .arg(QLatin1String(kMinimumGroup))
        .arg(localCompany);
}

} // namespace

double TF_RFluxoCaixaDorvel::storedMinimumBalance(int localCompany) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("veska"),
                       QStringLiteral("fluxocaixa"));
    bool ok = false;
    const double value = settings.value(minimumKey(localCompany)).toString().toDouble(&ok);
    return ok && std::isfinite(value) && std::abs(value) <= veska::cashflow::kLargestOpeningBalance
               ? value
               : 0;
}

void TF_RFluxoCaixaDorvel::storeMinimumBalance(int localCompany, double minimum) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("veska"),
                       QStringLiteral("fluxocaixa"));
    settings.setValue(minimumKey(localCompany), QString::number(minimum, 'f', 2));
    settings.sync();
}

// With no row selected, the code last set is returned and not 0, which would silently widen the
// request to all local companies.
int TF_RFluxoCaixaDorvel::empresaLocal() const {
    return DBLookupComboBox2->currentIndex() < 0 ? heldLocalCompany_
                                                 : DBLookupComboBox2->currentData().toInt();
}

void TF_RFluxoCaixaDorvel::setEmpresaLocal(int codigo) {
    // Must be set before the index changes, because the change signal's handler calls
    // empresaLocal(), which returns this value when the code has no row.
    heldLocalCompany_ = codigo;
    // Gives -1 for a code the list lacks, which deselects every row and lets the placeholder show:
    // code 7 appears as "( 07)".
    const int index = DBLookupComboBox2->findData(codigo);
    // The code alone, as the list writes it, for a company the list does not
    // show: the field does not look empty, and no hidden name shows.
    DBLookupComboBox2->setPlaceholderText(
        index < 0 ? QStringLiteral("( %1)").arg(codigo, 2, 10, QChar(u'0')) : QString());
    DBLookupComboBox2->setCurrentIndex(index);
}

bool TF_RFluxoCaixaDorvel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtEmpresa && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        Application::guard(this, [this] { btnEmpresaClick(); });
        // F3 is consumed, so the memo does not handle it as well. The cases below only add work
        // and let the event go on.
        return true;
    }
    if (isExit(event) && watched == edtEmpresa)
        veska::forms::runExitLogic(this, [this] { edtEmpresaExit(); });
    // Focus covers the keyboard; the mouse press covers a click on a box that already has the
    // focus. The filter runs before the box sees the event, so the rows are there when the list
    // opens.
    if (watched == cbxCompararCom &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
        Application::guard(this, [this] { carregaComparacoes(); });
    return TF_Print_Form5::eventFilter(watched, event);
}

void TF_RFluxoCaixaDorvel::showEvent(QShowEvent* event) {
    TF_Print_Form5::showEvent(event);
    // The first control starts with the focus, drawn as the keyboard's.
    if (!event->spontaneous()) {
        // Spontaneous shows, such as restoring a minimised window, are left out so that the focus
        // stays where the user had it.
        setAttribute(Qt::WA_KeyboardFocusChange);
        DBLookupComboBox2->setFocus(Qt::TabFocusReason);
    }
}

void TF_RFluxoCaixaDorvel::storeCompanies() {
    // The codes before a line that is not one are stored all the same.
    const MemoCodes memo = memoCodes(edtEmpresa->toPlainText());
    // Storing comes before the throw: the lines "1" and "x" store company 1 and then report "x".
    veska::cashflow::CashFlowReport::storeCompanySelection(memo.codes);
    if (memo.error)
        throw *memo.error;
}

void TF_RFluxoCaixaDorvel::edtEmpresaExit() {
    // Throws on a bad line, in which case the caption below stays as it was.
    storeCompanies();
    lblCaptionEmpresa->setText(
        edtEmpresa->toPlainText().trimmed().isEmpty() ? QStringLiteral("<Todas>") : QString());
}

void TF_RFluxoCaixaDorvel::btnEmpresaClick() {
    // The dialog's statement excludes companies by the stored selection, not by the memo, so codes
    // just typed have to be stored first. A bad line throws here and the dialog does not open.
    storeCompanies();
    edtEmpresa->setFocus();
    // Codes already chosen are left out, so a company cannot come twice.
    const QString sql = QStringLiteral(
        "select codigo_empresa \"código\", '('||to_char(codigo_empresa,'09')||') '||razao_social "
        "\"Razão Social\" from veska_fis.empresa where "
        "veska.permissao_empresa(empresa.codigo_empresa) "
        "= 1 and not exists (select 1 from veska.clausula_in c where c.chave = 2 and c.numero = "
        "empresa.codigo_empresa) order by \"Razão Social\"");
    auto dialog = std::make_unique<TF_PesquisaMultiplaSelecao>();
    F_PesquisaMultiplaSelecao = dialog.get();
    // Declared after the dialog, so it runs before the dialog is deleted, on an early return or an
    // exception too. The global pointer is never left on a deleted window.
    const auto release = qScopeGuard([] { F_PesquisaMultiplaSelecao = nullptr; });
    const std::optional<QStringList> codes = dialog->Open(sql, 1, 2, 3, QString());
    // No value is not the same as an empty list: the memo is left alone and the selection stored
    // above still matches it.
    if (!codes)
        return;
    for (const QString& code : *codes)
        edtEmpresa->appendPlainText(code);
    // appendPlainText is no exit from the memo, so the longer list is stored and the caption
    // updated by hand.
    edtEmpresaExit();
}

void TF_RFluxoCaixaDorvel::AdrockDateTimeEdit1Exit() {
    BuscaSaldo();
}

void TF_RFluxoCaixaDorvel::BuscaSaldo() {
    // periodRequest leaves the memo unread, so a bad company line cannot fail here. The result
    // replaces whatever the field held, a typed balance included.
    NumEdit1->setValue(cashFlow.computeOpeningBalance(periodRequest()));
}

void TF_RFluxoCaixaDorvel::rbtAnaliticoClick() {
    // Read from the button, so setRequest can call this after changing the state itself.
    const bool analytic = rbtAnalitico->isChecked();
    pnlOpcaoAnalitica->setEnabled(analytic);
    pnlOpcaoAnalitica->setVisible(analytic);
    pnlOpcaoSintetica->setEnabled(!analytic);
    pnlOpcaoSintetica->setVisible(!analytic);
    // Snapshots are of the synthetic report's days.
    gbComparacao->setEnabled(!analytic);
}

void TF_RFluxoCaixaDorvel::ckbReceberClick() {
    // At least one section stays ticked: clearing receipts while payments are also clear ticks
    // payments. ckbPagarClick does the same the other way round.
    if (!ckbReceber->isChecked())
        ckbPagar->setChecked(true);
}

void TF_RFluxoCaixaDorvel::ckbPagarClick() {
    if (!ckbPagar->isChecked())
        ckbReceber->setChecked(true);
}

// Sender is passed on because Impressao compares it with B_Visualiza to choose between preview and
// printer.
void TF_RFluxoCaixaDorvel::B_VisualizaClick(QObject* Sender) {
    Impressao(Sender);
}

void TF_RFluxoCaixaDorvel::B_ImprimeClick(QObject* Sender) {
    Impressao(Sender);
}

void TF_RFluxoCaixaDorvel::refuseImpossibleRequest(const veska::cashflow::CashFlowRequest& r) {
    using veska::cashflow::RequestField;
    // The company statement runs only when the request names a company; otherwise an empty map is
    // enough for the check.
    const veska::cashflow::CompanyAccess companies = veska::cashflow::namesCompanies(r)
                                                         ? veska::cashflow::companiesOfTheUser()
                                                         : veska::cashflow::CompanyAccess();
    const std::optional<veska::cashflow::RequestRefusal> refusal =
        veska::cashflow::checkRequest(r, companies);
    if (!refusal)
        return;
    // The control of the refused field takes the focus.
    const std::pair<RequestField, QWidget*> controls[] = {
        {RequestField::From, AdrockDateTimeEdit3},
        {RequestField::To, AdrockDateTimeEdit2},
        {RequestField::BaseDate, AdrockDateTimeEdit1},
        {RequestField::OpeningBalance, NumEdit1},
        {RequestField::Companies, edtEmpresa},
        {RequestField::LocalCompany, DBLookupComboBox2},
    };
    // The focus moves before the throw, so the control is ready once the message closes. The table
    // has a row for each RequestField; a new field needs one, or no control is focused.
    for (const auto& [field, control] : controls)
        if (field == refusal->field)
            control->setFocus(Qt::OtherFocusReason);
    throw veska::Error(veska::cashflow::refusalText(*refusal, veska::report::activeLanguage()));
}

namespace {

// Where the user's snapshots are kept, and for how long, as the settings say.
struct StorePlace {
    QString path;
    int keepDays = 90;
};

// The settings are loaded on each call, so a changed path or number of days counts from the next
// run. An empty path means the store's default place.
StorePlace storePlace() {
    const veska::session::InstallationSettings settings =
        veska::session::InstallationSettings::load();
    return {settings.snapshotStore.isEmpty() ? veska::cashflow::SnapshotStore::defaultPath()
                                             : settings.snapshotStore,
            settings.snapshotDays};
}

} // namespace

void TF_RFluxoCaixaDorvel::Impressao(QObject* Sender) {
    // Throws if the memo has a line that is no code, before anything is prepared or remembered.
    const veska::cashflow::CashFlowRequest asked = request();
    refuseImpossibleRequest(asked);
    // Every run reads the database again with the controls as they are then.
    const auto closeQueries = qScopeGuard([this] { cashFlow.close(); });
    cashFlow.prepare(asked);
    // Comes after prepare, so a run that fails there does not change the remembered minimum. It is
    // kept per local company, the analytic layout included.
    storeMinimumBalance(asked.localCompany, NumEdit2->value());
    const bool synthetic = asked.layout == veska::cashflow::Layout::Synthetic;
    // The test is for a valid value and not for a non-zero one, since "Última" carries 0.
    const bool comparing = synthetic && cbxCompararCom->currentData().isValid();
    if (synthetic && (comparing || cbGuardarComparacao->isChecked())) {
        // A snapshot kept without a comparison has its documents written
        // into the store while the report's statement runs.
        std::optional<veska::cashflow::SnapshotKeeping> keeping;
        if (cbGuardarComparacao->isChecked()) {
            const StorePlace place = storePlace();
            keeping.emplace(place.path, place.keepDays, veska::report::activeLanguage(),
                            !comparing);
        }
        const veska::cashflow::SnapshotScope scope =
            veska::cashflow::sessionScope(cashFlow.request());
        // Either way the run's figures are read once into now, which serves both the comparison
        // and the store.
        const veska::cashflow::Snapshot now = keeping
                                                  ? keeping->read(cashFlow, scope)
                                                  : veska::cashflow::snapshotOfRun(cashFlow, scope);
        // Were the run stored first, "Última" would find this very run and compare it with itself.
        if (comparing)
            comparaCom(Sender, now); // compared with the store as it was before this run
        if (keeping)
            guardaComparacao(now, *keeping);
        // The comparison takes the place of the report, so nothing more is previewed or printed.
        if (comparing)
            return;
    }
    if (Sender == B_Visualiza)
        cashFlow.preview([&](veska::report::Report& r) { Preview(Sender, r); });
    else
        cashFlow.print(veska::report::defaultPrinterTarget());
}

namespace {

// Its callers open the store inside their try blocks, so failing to open is handled there like
// failing to read.
veska::cashflow::SnapshotStore openStore() {
    const StorePlace place = storePlace();
    return veska::cashflow::SnapshotStore(place.path, place.keepDays,
                                          veska::report::activeLanguage());
}

} // namespace

void TF_RFluxoCaixaDorvel::guardaComparacao(const veska::cashflow::Snapshot& now,
                                            veska::cashflow::SnapshotKeeping& keeping) {
    // Only a SnapshotError is absorbed here; any other exception still ends the run. The warning
    // flag belongs to the window, so a new window warns again.
    try {
        keeping.finish(now);
    } catch (const veska::cashflow::SnapshotError& e) {
        // The report goes on; the user hears why once, not at every run.
        if (snapshotWarned_)
            return;
        snapshotWarned_ = true;
        Application::instance().messageBox(e.message(), QStringLiteral("Guardar comparação"),
                                           {veska::app::Ok}, veska::app::MessageIcon::Warning);
    }
}

void TF_RFluxoCaixaDorvel::comparaCom(QObject* Sender, const veska::cashflow::Snapshot& now) {
    std::optional<veska::cashflow::Snapshot> then;
    try {
        veska::cashflow::SnapshotStore store = openStore();
        const qint64 id = cbxCompararCom->currentData().toLongLong();
        // Id 0 asks for the latest snapshot of this run's scope, any other id for that one
        // snapshot whatever its scope.
        then = id == 0 ? store.last(now.scope) : store.load(id);
    } catch (const veska::cashflow::SnapshotError& e) {
        throw veska::Error(e.message());
    }
    // A snapshot loaded by id can belong to other companies, if the memo or the local company
    // changed after the list was filled. Comparing the two would set unlike figures side by side,
    // so it is refused.
    if (!then || !(then->scope == now.scope))
        throw veska::Error(QStringLiteral("Não há comparação guardada destas empresas e empresa "
                                          "local. Marque \"Guardar comparação\" e gere o "
                                          "relatório para ter com que comparar depois."));
    veska::cashflow::ComparisonReport printed(
        veska::cashflow::compareSnapshots(*then, now, veska::cashflow::erpFacts(now)),
        veska::report::activeLanguage());
    // printed is local to this method, so Preview must have finished with the report by the time
    // it returns.
    if (Sender == B_Visualiza) {
        Preview(Sender, printed.report());
        return;
    }
    printed.report().print(*veska::report::makePrinterDevice(veska::report::defaultPrinterTarget(),
                                                             veska::report::PrintDialog::Hidden));
}

void TF_RFluxoCaixaDorvel::carregaComparacoes() {
    // Taken before the rows go, because removing the selected row makes the box select another.
    const QVariant chosen = cbxCompararCom->currentData();
    // Rows 0 and 1 are the fixed choices; what follows is rebuilt, so repeated openings do not
    // pile up entries.
    while (cbxCompararCom->count() > 2)
        cbxCompararCom->removeItem(2);
    std::vector<veska::cashflow::SnapshotSummary> kept;
    try {
        veska::cashflow::CashFlowRequest r = request();
        kept = openStore().list(veska::cashflow::sessionScope(r));
    } catch (const std::exception&) {
        return; // a store that cannot be read lists nothing; comparing says why
    }
    for (const veska::cashflow::SnapshotSummary& s : kept)
        cbxCompararCom->addItem(
            QStringLiteral("%1 (data base %2)")
                .arg(s.takenAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                     s.baseDate.toString(QStringLiteral("dd/MM/yyyy"))),
            QVariant(s.id));
    // A choice of "Nenhuma" has no valid data and goes straight to row 0. If the chosen snapshot
    // is no longer listed, findData gives -1 and the box falls back to row 1, "Última", so a
    // comparison is still asked for.
    const int at = chosen.isValid() ? cbxCompararCom->findData(chosen) : 0;
    cbxCompararCom->setCurrentIndex(at < 0 ? 1 : at);
}

// Reads all the controls but the company memo, whose text can fail to convert; request() adds that
// part. BuscaSaldo depends on this split.
veska::cashflow::CashFlowRequest TF_RFluxoCaixaDorvel::periodRequest() const {
    veska::cashflow::CashFlowRequest r;
    r.layout = rbtAnalitico->isChecked() ? veska::cashflow::Layout::Analytic
                                         : veska::cashflow::Layout::Synthetic;
    r.localCompany = empresaLocal();
    r.from = AdrockDateTimeEdit3->date();
    r.to = AdrockDateTimeEdit2->date();
    r.baseDate = AdrockDateTimeEdit1->date();
    // Always set, even at 0, so the report takes the balance shown in the window.
    r.openingBalance = NumEdit1->value();
    r.receivables = ckbReceber->isChecked();
    r.payables = ckbPagar->isChecked();
    r.supplyForecast = cbComprasSuprimentos->isChecked();
    r.cattleForecast = cbComprasGado->isChecked();
    r.chart = !rbtAnalitico->isChecked() && cbGrafico->isChecked();
    // An analytic request keeps the minimum empty, meaning no guard. A 0 in the field of a
    // synthetic one is a real minimum of 0.
    if (!rbtAnalitico->isChecked()) {
        r.minimumBalance = NumEdit2->value();
        // The clamp turns index -1, no row selected, into 0, so the cast stays within the three
        // listed choices.
        r.periodicity = static_cast<veska::cashflow::Periodicity>(
            std::clamp(cbPeriodicidade->currentIndex(), 0, 2));
    }
    r.language = std::nullopt; // the session's
    return r;
}

QList<int> TF_RFluxoCaixaDorvel::companies() const {
    // Unlike storeCompanies, this gives no partial list: one bad line fails the whole request.
    MemoCodes memo = memoCodes(edtEmpresa->toPlainText());
    if (memo.error)
        throw *memo.error;
    return memo.codes;
}

veska::cashflow::CashFlowRequest TF_RFluxoCaixaDorvel::request() const {
    veska::cashflow::CashFlowRequest r = periodRequest();
    r.companies = companies();
    return r;
}

// Order matters here. Setting the local company in a visible window loads that company's stored
// minimum, so the request's own minimum is written after it.
void TF_RFluxoCaixaDorvel::setRequest(const veska::cashflow::CashFlowRequest& r) {
    QStringList lines;
    for (int code : r.companies)
        lines << QString::number(code);
    edtEmpresa->setPlainText(lines.join(u'\n'));
    // Set directly and not through edtEmpresaExit, which would also store the codes as the
    // selection.
    lblCaptionEmpresa->setText(r.companies.isEmpty() ? QStringLiteral("<Todas>") : QString());
    setEmpresaLocal(r.localCompany);
    AdrockDateTimeEdit3->setDate(r.from);
    AdrockDateTimeEdit2->setDate(r.to);
    AdrockDateTimeEdit1->setDate(r.baseDate);
    // Without a balance the field keeps its old value; none is computed here.
    if (r.openingBalance)
        NumEdit1->setValue(*r.openingBalance);
    // Only Analytic is told apart, so a Documents request shows as synthetic.
    const bool analytic = r.layout == veska::cashflow::Layout::Analytic;
    rbtAnalitico->setChecked(analytic);
    RadioButton1->setChecked(!analytic);
    // setChecked does not emit clicked, so the panels have to be switched by this call.
    rbtAnaliticoClick();
    // Keeps one section ticked: a request with both receivables and payables false ticks receipts,
    // and one with payables alone leaves them clear.
    ckbReceber->setChecked(r.receivables || !r.payables);
    ckbPagar->setChecked(r.payables);
    cbComprasSuprimentos->setChecked(r.supplyForecast);
    cbComprasGado->setChecked(r.cattleForecast);
    cbGrafico->setChecked(r.chart);
    // An empty minimum shows as 0, and reading the window back then gives a minimum of 0, not an
    // empty one.
    NumEdit2->setValue(r.minimumBalance.value_or(0));
    cbPeriodicidade->setCurrentIndex(static_cast<int>(r.periodicity));
}
