#include "rfluxocaixadorvel.h"

#include "cashflow/statements.h"
#include "controls/numedit.h"
#include "forms/glyphs.h"
#include "lookup/pesquisamultiplaselecao.h"
#include "platform/app/application.h"
#include "platform/error.h"
#include "session/shareddb.h"
#include "ui_rfluxocaixadorvel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopeGuard>

using veska::app::Application;
using veska::data::Query;

TF_RFluxoCaixaDorvel* F_RFluxoCaixaDorvel = nullptr;

namespace {

// The runtime's integer conversion: leading blanks and a sign allowed, nothing
// after the digits.
int textToInteger(const QString& line) {
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?\\d+$"));
    bool ok = integer.match(line).hasMatch();
    const int value = ok ? line.trimmed().toInt(&ok) : 0;
    if (!ok)
        throw veska::Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(line));
    return value;
}

// Leaving a control is a change of focus inside the window; switching to
// another window or opening a popup is not.
bool isExit(QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TF_RFluxoCaixaDorvel::TF_RFluxoCaixaDorvel(QWidget* parent)
    : TF_Print_Form5(parent), ui_(std::make_unique<Ui::C_RFluxoCaixaDorvel>()) {
    setObjectName(QStringLiteral("F_RFluxoCaixaDorvel"));
    auto* content = new QWidget(this);
    ui_->setupUi(content);
    setClientWidget(content);
    setClientSize(508, 404);
    setWindowTitle(QStringLiteral("Relatório Fluxo de Caixa"));

    DBLookupComboBox2 = ui_->DBLookupComboBox2;
    edtEmpresa = ui_->edtEmpresa;
    btnEmpresa = ui_->btnEmpresa;
    lblCaptionEmpresa = ui_->lblCaptionEmpresa;
    AdrockDateTimeEdit3 = ui_->AdrockDateTimeEdit3;
    AdrockDateTimeEdit2 = ui_->AdrockDateTimeEdit2;
    AdrockDateTimeEdit1 = ui_->AdrockDateTimeEdit1;
    NumEdit1 = ui_->NumEdit1;
    gbOpcaoDeImpressao = ui_->gbOpcaoDeImpressao;
    RadioButton1 = ui_->RadioButton1;
    rbtAnalitico = ui_->rbtAnalitico;
    pnlOpcaoAnalitica = ui_->pnlOpcaoAnalitica;
    ckbReceber = ui_->ckbReceber;
    ckbPagar = ui_->ckbPagar;
    cbComprasSuprimentos = ui_->cbComprasSuprimentos;
    cbComprasGado = ui_->cbComprasGado;

    btnEmpresa->setIcon(veska::forms::glyphIcon(veska::forms::Glyph::Localiza));
    btnEmpresa->setIconSize(QSize(18, 18));
    NumEdit1->setAlignment(Qt::AlignRight);
    NumEdit1->setDecimals(2);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(0);

    // The toolbar takes its place between the opening balance and the options.
    QWidget::setTabOrder(NumEdit1, B_Visualiza);
    QWidget::setTabOrder(B_Sair, RadioButton1);

    Q_EmpresaLocal.setSql(veska::cashflow::empresaLocalSql());
    Q_Saldo_Inicial.setSql(veska::cashflow::saldoInicialSql());
    Q_Relatorio.setSql(veska::cashflow::relatorioSql());
    Q_RelatorioAnalitico.setSql(veska::cashflow::relatorioAnaliticoSql());
    for (const auto& [name, type] : veska::cashflow::relatorioFieldTypes())
        Q_Relatorio.setFieldType(name, type);
    for (const auto& [name, type] : veska::cashflow::relatorioAnaliticoFieldTypes())
        Q_RelatorioAnalitico.setFieldType(name, type);
    Q_Relatorio.beforeOpen = [this](Query& q) { Q_RelatorioBeforeOpen(q); };
    Q_Relatorio.afterOpen = [this](Query& q) { Q_RelatorioAfterOpen(q); };
    Q_RelatorioAnalitico.beforeOpen = [this](Query& q) { Q_RelatorioAnaliticoBeforeOpen(q); };
    ppReport1 = veska::cashflow::buildSyntheticLayout(ppRelatorio, *this);
    ppReport3 = veska::cashflow::buildAnalyticLayout(ppRelatorioAnalitico, *this);

    auto guarded = [this](void (TF_RFluxoCaixaDorvel::*handler)()) {
        return [this, handler] { Application::guard(this, [&] { (this->*handler)(); }); };
    };
    connect(btnEmpresa, &QToolButton::clicked, this,
            guarded(&TF_RFluxoCaixaDorvel::btnEmpresaClick));
    connect(RadioButton1, &QRadioButton::clicked, this,
            guarded(&TF_RFluxoCaixaDorvel::rbtAnaliticoClick));
    connect(rbtAnalitico, &QRadioButton::clicked, this,
            guarded(&TF_RFluxoCaixaDorvel::rbtAnaliticoClick));
    connect(ckbReceber, &QCheckBox::clicked, this, guarded(&TF_RFluxoCaixaDorvel::ckbReceberClick));
    connect(ckbPagar, &QCheckBox::clicked, this, guarded(&TF_RFluxoCaixaDorvel::ckbPagarClick));
    edtEmpresa->installEventFilter(this);
    AdrockDateTimeEdit1->installEventFilter(this);

    FormCreate(this);
}

TF_RFluxoCaixaDorvel::~TF_RFluxoCaixaDorvel() {
    if (F_RFluxoCaixaDorvel == this)
        F_RFluxoCaixaDorvel = nullptr;
}

void TF_RFluxoCaixaDorvel::FormCreate(QObject* Sender) {
    TF_Print_Form5::FormCreate(Sender);
    Q_Relatorio.close();
}

void TF_RFluxoCaixaDorvel::FormShow(QObject* Sender) {
    TF_Print_Form5::FormShow(Sender);
    const QDate today = Application::instance().now().date();
    AdrockDateTimeEdit3->setDate(today);
    AdrockDateTimeEdit2->setDate(today.addDays(30));
    AdrockDateTimeEdit1->setDate(today);
    rbtAnaliticoClick();
    Q_EmpresaLocal.close();
    Q_EmpresaLocal.open();
    DBLookupComboBox2->clear();
    for (Q_EmpresaLocal.first(); !Q_EmpresaLocal.eof(); Q_EmpresaLocal.next())
        DBLookupComboBox2->addItem(
            Q_EmpresaLocal.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
            Q_EmpresaLocal.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
    setEmpresaLocal(veska::session::EmpresaAtual().toInt());
}

int TF_RFluxoCaixaDorvel::empresaLocal() const {
    return DBLookupComboBox2->currentIndex() < 0 ? 0 : DBLookupComboBox2->currentData().toInt();
}

void TF_RFluxoCaixaDorvel::setEmpresaLocal(int codigo) {
    DBLookupComboBox2->setCurrentIndex(DBLookupComboBox2->findData(codigo));
}

bool TF_RFluxoCaixaDorvel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtEmpresa && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        Application::guard(this, [this] { btnEmpresaClick(); });
        return true;
    }
    if (isExit(event)) {
        if (watched == edtEmpresa)
            Application::guard(this, [this] { edtEmpresaExit(); });
        else if (watched == AdrockDateTimeEdit1)
            Application::guard(this, [this] { AdrockDateTimeEdit1Exit(); });
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

void TF_RFluxoCaixaDorvel::GravaEmpresas() {
    veska::session::LimpaClausulaIn(2);
    const QString text = edtEmpresa->toPlainText();
    if (text.trimmed().isEmpty())
        return;
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        veska::session::GravaClausulaIn(2, veska::session::Variant::integer(textToInteger(line)));
    }
}

void TF_RFluxoCaixaDorvel::edtEmpresaExit() {
    GravaEmpresas();
    lblCaptionEmpresa->setText(
        edtEmpresa->toPlainText().trimmed().isEmpty() ? QStringLiteral("<Todas>") : QString());
}

void TF_RFluxoCaixaDorvel::btnEmpresaClick() {
    GravaEmpresas();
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
    const auto release = qScopeGuard([] { F_PesquisaMultiplaSelecao = nullptr; });
    const std::optional<QStringList> codes = dialog->Open(sql, 1, 2, 3, QString());
    if (!codes)
        return;
    for (const QString& code : *codes)
        edtEmpresa->appendPlainText(code);
    edtEmpresaExit();
}

void TF_RFluxoCaixaDorvel::AdrockDateTimeEdit1Exit() {
    BuscaSaldo();
}

void TF_RFluxoCaixaDorvel::BuscaSaldo() {
    Q_Saldo_Inicial.close();
    Q_Saldo_Inicial.paramByName(QStringLiteral("codigo_empresa_local"))
        .setAsInteger(empresaLocal());
    Q_Saldo_Inicial.paramByName(QStringLiteral("data_base")).setAsDate(AdrockDateTimeEdit1->date());
    Q_Saldo_Inicial.paramByName(QStringLiteral("data_inicial"))
        .setAsDate(AdrockDateTimeEdit3->date());
    Q_Saldo_Inicial.paramByName(QStringLiteral("data_final"))
        .setAsDate(AdrockDateTimeEdit2->date());
    Q_Saldo_Inicial.open();
    NumEdit1->setValue(Q_Saldo_Inicial.fieldByName(QStringLiteral("saldo")).asFloat());
}

void TF_RFluxoCaixaDorvel::rbtAnaliticoClick() {
    const bool analytic = rbtAnalitico->isChecked();
    pnlOpcaoAnalitica->setEnabled(analytic);
    pnlOpcaoAnalitica->setVisible(analytic);
}

void TF_RFluxoCaixaDorvel::ckbReceberClick() {
    if (!ckbReceber->isChecked())
        ckbPagar->setChecked(true);
}

void TF_RFluxoCaixaDorvel::ckbPagarClick() {
    if (!ckbPagar->isChecked())
        ckbReceber->setChecked(true);
}

void TF_RFluxoCaixaDorvel::B_VisualizaClick(QObject* Sender) {
    Impressao(Sender);
}

void TF_RFluxoCaixaDorvel::B_ImprimeClick(QObject* Sender) {
    Impressao(Sender);
}

void TF_RFluxoCaixaDorvel::prepararRelatorio() {
    {
        Query flag;
        flag.setSql(QStringList{
            QStringLiteral(
                "select /*PRG #8142*/ incluir_titulo_pendente_fluxo from veska_fin.parametros "),
            QStringLiteral(" where codigo_empresa = :codigo_empresa ")});
        const int local = empresaLocal();
        flag.paramByName(QStringLiteral("codigo_empresa"))
            .setAsInteger(local != 0 ? local : veska::session::EmpresaAtual().toInt());
        flag.open();
        vIncluirTituloPendenteFluxo =
            flag.isEmpty() ? 0 : static_cast<qint32>(flag.field(0).asInteger());
    }
    GravaEmpresas();
    Q_Relatorio.close();
    Q_RelatorioAnalitico.close();
}

void TF_RFluxoCaixaDorvel::Impressao(QObject* Sender) {
    prepararRelatorio();
    // Every run reads the database again with the controls as they are then.
    const auto closeQueries = qScopeGuard([this] {
        Q_Relatorio.close();
        Q_RelatorioAnalitico.close();
    });
    veska::report::Report& report = rbtAnalitico->isChecked() ? *ppReport3 : *ppReport1;
    if (Sender == B_Visualiza) {
        report.setDeviceType(QStringLiteral("Screen"));
        Preview(Sender, report);
    } else {
        report.setDeviceType(QStringLiteral("Printer"));
        report.setShowPrintDialog(false);
        report.print();
    }
}

void TF_RFluxoCaixaDorvel::bindReportParameters(Query& q, bool analytic) {
    q.paramByName(QStringLiteral("filtrarEmpresa"))
        .setAsInteger(edtEmpresa->toPlainText().trimmed().isEmpty() ? 0 : 1);
    q.paramByName(QStringLiteral("empresa_local")).setAsInteger(empresaLocal());
    q.paramByName(QStringLiteral("saldo_inicial")).setAsFloat(NumEdit1->value());
    q.paramByName(QStringLiteral("data_inicial")).setAsDate(AdrockDateTimeEdit3->date());
    q.paramByName(QStringLiteral("data_final")).setAsDate(AdrockDateTimeEdit2->date());
    q.paramByName(QStringLiteral("data_base")).setAsDate(AdrockDateTimeEdit1->date());
    q.paramByName(QStringLiteral("incluir_titulo_pendente_fluxo"))
        .setAsInteger(vIncluirTituloPendenteFluxo);
    q.paramByName(QStringLiteral("previsao_compras"))
        .setAsString(cbComprasSuprimentos->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    q.paramByName(QStringLiteral("previsao_gado"))
        .setAsString(cbComprasGado->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    if (analytic) {
        q.paramByName(QStringLiteral("p_pagar")).setAsInteger(ckbPagar->isChecked() ? 1 : 0);
        q.paramByName(QStringLiteral("p_receber")).setAsInteger(ckbReceber->isChecked() ? 1 : 0);
    }
}

// A report query opened while the form is not showing keeps the values it had.
void TF_RFluxoCaixaDorvel::Q_RelatorioBeforeOpen(Query& DataSet) {
    if (isVisible())
        bindReportParameters(DataSet, false);
}

void TF_RFluxoCaixaDorvel::Q_RelatorioAnaliticoBeforeOpen(Query& DataSet) {
    if (isVisible())
        bindReportParameters(DataSet, true);
}

void TF_RFluxoCaixaDorvel::Q_RelatorioAfterOpen(Query& DataSet) {
    for (const char* name : {"VALOR_RECEBIMENTO", "VALOR_CHEQUE", "VALOR_RECEITA", "VALOR_DESPESA",
                             "SALDO_FINAL", "VALOR_ATRASADOS"})
        DataSet.fieldByName(QLatin1String(name)).setDisplayFormat(QStringLiteral("###,###,##0.00"));
}

bool TF_RFluxoCaixaDorvel::comprasSuprimentos() const {
    return cbComprasSuprimentos->isChecked();
}
bool TF_RFluxoCaixaDorvel::comprasGado() const {
    return cbComprasGado->isChecked();
}
bool TF_RFluxoCaixaDorvel::receber() const {
    return ckbReceber->isChecked();
}
bool TF_RFluxoCaixaDorvel::pagar() const {
    return ckbPagar->isChecked();
}
double TF_RFluxoCaixaDorvel::saldoInicial() const {
    return NumEdit1->value();
}
