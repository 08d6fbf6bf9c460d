#include "reports/processarcontabilizacaoinconsistencia.h"

#include "forms/toolbar.h"
#include "platform/app/application.h"
#include "platform/data/displayformat.h"
#include "platform/report/devices.h"
#include "reports/inconsistencylayout.h"
#include "session/shareddb.h"

using namespace veska;
using veska::report::Label;

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// The date part of the server's clock in the short date format.
QString serverDate() {
    return data::formatDateTime(session::DataHoraServidor().date().startOfDay(),
                                data::shortDateFormat(), QLocale());
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
    auto* content = new QWidget;
    Ui::TF_ProcessarContabilizacaoInconsistencia::setupUi(content);
    forms::appendToToolBar(ToolBar1, forms::fragmentWidgetsLeftToRight(ToolBarFragment));
    delete ToolBarFragment;
    ToolBarFragment = nullptr;
    setClientWidget(content);
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    B_Imprime->setGlyph(forms::Glyph::Imprime);
    connect(B_Imprime, &QAbstractButton::clicked, this,
            app::Application::guarded(
                this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick, B_Imprime));
    setBorder(forms::BorderStyle::Sizeable,
              {.systemMenu = true, .minimise = true, .maximise = true});
    setClientSize(885, 560);

    Q_Inconsistencia = new data::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Inconsistencia->setSql(QStringList{
        QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("  from veska_fis.inconsistencia_contabilizacao i"),
        QStringLiteral(" order by i.data, i.especie"),
    });

    cxGrid1DBTableView1 = cxGrid1->view();
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 76},
        {QStringLiteral("DATA"), QStringLiteral("Data"), 74},
        {QStringLiteral("CHAVE"), QStringLiteral("Chave"), 69},
        {QStringLiteral("ESPECIE"), QStringLiteral("Espécie"), 126},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 146},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 0}, // the rest of the width
    });
    cxGrid1->setCountSummary(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Total:,0"));
    cxGrid1DBTableView1->setQuery(Q_Inconsistencia);

    Q_Relatorio = std::make_unique<report::QueryPipeline>(*Q_Inconsistencia);
    Relatorio = reports::buildInconsistencyReport(*Q_Relatorio);
    Relatorio->beforePrint = [this] { RelatorioBeforePrint(this); };

    // The list is read as the window is made, before its creation steps.
    Q_Inconsistencia->open();
    FormCreate(this);
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    // The report walks the query's rows: it goes first.
    Relatorio.reset();
    Q_Relatorio.reset();
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject*) {
    // The base's creation step ran at the end of its own constructor.
    sEmpresaContabil = session::NomeEmpresa(session::EmpresaAtual().toInt());
    // The server is asked twice, so the period reads "today a today".
    const QString from = serverDate();
    sPeriodoContabil = from + QStringLiteral(" a ") + serverDate();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    // Printing walks the grid's own rows; the row the user was on is current
    // again afterwards, also when printing fails.
    struct KeepRow {
        data::Query* query;
        int row;
        ~KeepRow() {
            if (query->active() && row >= 0 && row < query->recordCount())
                query->moveTo(row);
        }
    } keep{Q_Inconsistencia, Q_Inconsistencia->recNo()};
    // The list's print dialog shows first, as it always has.
    Relatorio->print(
        *report::makePrinterDevice(report::defaultPrinterTarget(), report::PrintDialog::Shown));
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject*) {
    Relatorio->component<Label>(QStringLiteral("pplbEmpresa"))->setCaption(sEmpresaContabil);
    Relatorio->component<Label>(QStringLiteral("pplbPeriodo"))->setCaption(sPeriodoContabil);
}
