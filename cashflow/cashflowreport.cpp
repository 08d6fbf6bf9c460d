#include "cashflowreport.h"

#include "cashflow/documents.h"
#include "cashflow/statements.h"
#include "output/rows/rowfiles.h"
#include "platform/error.h"
#include "platform/sheet/xlsxworkbook.h"
#include "session/shareddb.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>

namespace veska::cashflow {

CashFlowReport::CashFlowReport(const QString& databaseName) : databaseName_(databaseName) {
    for (data::Query* q :
         {&Q_Saldo_Inicial, &Q_Relatorio, &Q_RelatorioAnalitico, &Q_RelatorioSemMovimento,
          &Q_RelatorioAnaliticoSemMovimento, &Q_Documentos})
        q->setDatabaseName(databaseName);
    Q_Documentos.setSql(documentosSql());
    for (const auto& [name, type] : documentosFieldTypes())
        Q_Documentos.setFieldType(name, type);
    Q_Saldo_Inicial.setSql(saldoInicialSql());
    Q_Relatorio.setSql(relatorioSql());
    Q_RelatorioAnalitico.setSql(relatorioAnaliticoSql());
    Q_RelatorioSemMovimento.setSql(relatorioSemMovimentoSql());
    Q_RelatorioAnaliticoSemMovimento.setSql(relatorioAnaliticoSemMovimentoSql());
    for (const auto& [name, type] : relatorioFieldTypes()) {
        Q_Relatorio.setFieldType(name, type);
        Q_RelatorioSemMovimento.setFieldType(name, type);
    }
    for (const auto& [name, type] : relatorioAnaliticoFieldTypes()) {
        Q_RelatorioAnalitico.setFieldType(name, type);
        Q_RelatorioAnaliticoSemMovimento.setFieldType(name, type);
    }
    // Whoever opens a statement opens it with the current request.
    Q_Relatorio.beforeOpen = [this](data::Query& q) { bindStatementParameters(q, parameters_); };
    for (data::Query* q : {&Q_RelatorioAnalitico, &Q_RelatorioSemMovimento,
                           &Q_RelatorioAnaliticoSemMovimento, &Q_Documentos})
        q->beforeOpen = Q_Relatorio.beforeOpen;
    Q_Relatorio.afterOpen = [](data::Query& q) { setAmountFormats(q); };
    ppReport1 = buildSyntheticLayout(ppRelatorio, *this);
    ppReport3 = buildAnalyticLayout(ppRelatorioAnalitico, *this);
    ppReport4 = buildDocumentsLayout(ppDocumentos, *this);
    ppReport1->setNoDataPipeline(&ppSemMovimento);
    ppReport3->setNoDataPipeline(&ppAnaliticoSemMovimento);
    ppReport1->onLink = [this](const QString& link) { openLink(link); };
}

CashFlowReport::~CashFlowReport() = default;

void CashFlowReport::storeCompanySelection(const QList<int>& companies) {
    session::LimpaClausulaIn(2);
    for (int code : companies)
        session::GravaClausulaIn(2, session::Variant::integer(code));
}

double CashFlowReport::computeOpeningBalance(const CashFlowRequest& request) {
    Q_Saldo_Inicial.close();
    bindOpeningBalanceParameters(Q_Saldo_Inicial, request);
    Q_Saldo_Inicial.open();
    const double balance = Q_Saldo_Inicial.fieldByName(QStringLiteral("saldo")).asFloat();
    Q_Saldo_Inicial.close();
    return balance;
}

int CashFlowReport::pendingTitlesFlag(int localCompany) {
    data::Query flag;
    flag.setSql(QStringList{
        QStringLiteral(
            "select /*PRG #8142*/ incluir_titulo_pendente_fluxo from veska_fin.parametros "),
        QStringLiteral(" where codigo_empresa = :codigo_empresa ")});
    flag.paramByName(QStringLiteral("codigo_empresa"))
        .setAsInteger(localCompany != 0 ? localCompany : session::EmpresaAtual().toInt());
    flag.open();
    return flag.isEmpty() ? 0 : static_cast<int>(flag.field(0).asInteger());
}

void CashFlowReport::use(const CashFlowRequest& request, const StatementParameters& parameters) {
    close();
    request_ = request;
    parameters_ = parameters;
    sessionUser_.reset();
    if (request.language != 0)
        for (report::Report* r : {ppReport1.get(), ppReport3.get(), ppReport4.get()})
            r->setLanguage(static_cast<report::Language>(request.language));
}

void CashFlowReport::prepare(const CashFlowRequest& request) {
    close();
    storeCompanySelection(request.companies);
    const double balance =
        request.openingBalance ? *request.openingBalance : computeOpeningBalance(request);
    use(request, statementParameters(request, balance, pendingTitlesFlag(request.localCompany)));
    if (request.layout == Layout::Documents && !request.overdue && !request.balanceBefore) {
        request_.balanceBefore = syntheticBalanceBefore(request.firstDay);
        parameters_.saldoAnterior = *request_.balanceBefore;
    }
}

double CashFlowReport::syntheticBalanceBefore(const QDate& day) {
    Q_Relatorio.close();
    const auto closed = qScopeGuard([this] { Q_Relatorio.close(); });
    Q_Relatorio.open();
    double balance = parameters_.saldoInicial;
    for (Q_Relatorio.first(); !Q_Relatorio.eof(); Q_Relatorio.next()) {
        const QDate lineDay =
            QDate::fromString(Q_Relatorio.fieldByName(QStringLiteral("DATA")).asString().trimmed(),
                              QStringLiteral("dd/MM/yyyy"));
        if (!lineDay.isValid() || lineDay >= day)
            break;
        balance = Q_Relatorio.fieldByName(QStringLiteral("SALDO_FINAL")).asFloat();
    }
    return balance;
}

DocumentsAsk CashFlowReport::documentsAsk() const {
    DocumentsAsk ask;
    ask.firstDay = request_.firstDay;
    ask.lastDay = request_.lastDay;
    ask.overdue = request_.overdue;
    ask.balanceBefore = parameters_.saldoAnterior;
    ask.from = request_.from;
    ask.to = request_.to;
    ask.baseDate = request_.baseDate;
    if (parameters_.filtrarEmpresa == 1 && !request_.companies.isEmpty()) {
        QList<int> codes = request_.companies;
        std::sort(codes.begin(), codes.end());
        QStringList texts;
        for (int c : codes)
            texts << QString::number(c);
        ask.companies = texts.join(u',');
    }
    if (request_.localCompany != 0)
        ask.localCompany = QString::number(request_.localCompany);
    if (Q_Documentos.active() && Q_Documentos.isEmpty()) {
        if (!sessionUser_) {
            data::Query q;
            q.setDatabaseName(databaseName_);
            q.setSql(QStringLiteral("select /*PRG #8142*/ user p_username from dual"));
            q.open();
            sessionUser_ = q.field(0).asString();
        }
        ask.user = *sessionUser_;
    }
    return ask;
}

report::Report& CashFlowReport::layout() {
    switch (request_.layout) {
    case Layout::Analytic:
        return *ppReport3;
    case Layout::Documents:
        return *ppReport4;
    case Layout::Synthetic:
        break;
    }
    return *ppReport1;
}

data::Query& CashFlowReport::statement() {
    data::Query& q = request_.layout == Layout::Analytic    ? Q_RelatorioAnalitico
                     : request_.layout == Layout::Documents ? Q_Documentos
                                                            : Q_Relatorio;
    if (!q.active())
        q.open();
    return q;
}

void CashFlowReport::preview(const std::function<void(report::Report&)>& show) {
    report::Report& r = layout();
    r.setDeviceType(report::DeviceType::Screen);
    const auto* before = showing_;
    showing_ = &show;
    const auto restore = qScopeGuard([this, before] { showing_ = before; });
    show(r);
}

std::optional<CashFlowRequest> CashFlowReport::linkRequest(const QString& link) const {
    if (request_.layout != Layout::Synthetic)
        return std::nullopt;
    QDate day;
    double balance = 0;
    if (readDayLink(link, &day, &balance))
        return dayRequest(request_, day, balance);
    if (link == kOverdueLink)
        return overdueRequest(request_, parameters_.saldoInicial);
    return std::nullopt;
}

void CashFlowReport::openLink(const QString& link) {
    const std::optional<CashFlowRequest> opened = linkRequest(link);
    if (!opened || !showing_)
        return;
    // The companies stay as this report stored them; the company's flag and
    // the company filter are this report's.
    StatementParameters parameters =
        statementParameters(*opened, parameters_.saldoInicial, parameters_.incluirPendente);
    parameters.filtrarEmpresa = parameters_.filtrarEmpresa;
    CashFlowReport drilled(databaseName_);
    drilled.use(*opened, parameters);
    drilled.preview(*showing_);
}

void CashFlowReport::print(const report::PrinterTarget& target) {
    report::Report& r = layout();
    r.setDeviceType(report::DeviceType::Printer);
    r.setShowPrintDialog(false);
    r.setPrinterTarget(target);
    const auto restore = qScopeGuard([&r] { r.setPrinterTarget(std::nullopt); });
    r.print();
}

void CashFlowReport::writePdf(const QString& path) {
    report::Report& r = layout();
    r.setDeviceType(report::DeviceType::PdfFile);
    r.setTextFileName(path);
    r.setShowPrintDialog(false);
    r.print();
}

void CashFlowReport::writeCsv(const QString& path) {
    // Written beside its target and renamed over it, which must not happen
    // to a device or a pipe.
    if (const QFileInfo target(path); target.exists() && !target.isFile())
        throw Error(report::text(layout().language(), report::Text::NotAFile).arg(path));
    QSaveFile file(path);
    const auto failed = [&] {
        return Error(report::text(layout().language(), report::Text::FileFailed)
                         .arg(path, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    rows::writeCsv(statement(), file);
    if (!file.commit())
        throw failed();
}

void CashFlowReport::writeXlsx(const QString& path) {
    sheet::XlsxWorkbook book;
    book.setFileName(path);
    book.worksheet(0).rename(QStringLiteral("Relatório"));
    rows::writeWorksheet(statement(), book.worksheet(0));
    book.save();
}

void CashFlowReport::close() {
    Q_Relatorio.close();
    Q_RelatorioAnalitico.close();
    Q_RelatorioSemMovimento.close();
    Q_RelatorioAnaliticoSemMovimento.close();
    Q_Documentos.close();
}

} // namespace veska::cashflow
