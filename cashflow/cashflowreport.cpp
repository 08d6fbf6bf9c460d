/*
 * Runs the cash flow report for one request at a time and sends it to a preview, a printer, a PDF,
 * a CSV file, a worksheet or a workbook. A caller starts with `prepare()`, which stores the
 * company selection, settles the opening balance and hands the result to `use()`; a report opened
 * from a link enters at `use()` with values its parent already has. The outputs then go through
 * `layout()` and `statement()`, which open statements on demand and bind them to `parameters_` at
 * that moment. Guard lines and period lines are worked out when first needed and kept until the
 * request changes or, for the period lines, until `close()`.
 */
#include "cashflowreport.h"

#include "cashflow/asideconnection.h"
#include "cashflow/documents.h"
#include "cashflow/statements.h"
#include "cashflow/workbook.h"
#include "output/rows/rowfiles.h"
#include "platform/error.h"
#include "platform/report/exportoffer.h"
#include "platform/sheet/xlsxworkbook.h"
#include "platform/sql/decimal.h"
#include "session/shareddb.h"

#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <iterator>

namespace veska::cashflow {

namespace {

// Sets a statement up without opening it. Parameters are bound later, by a `beforeOpen` hook or by
// the caller.
void setStatement(data::Query& q, const QString& database, const QStringList& sql,
                  const FieldTypes& types = {}) {
    q.setDatabaseName(database);
    q.setSql(sql);
    for (const auto& [name, type] : types)
        q.setFieldType(name, type);
}

} // namespace

// The layouts are built once, here. Later requests reach them through `parameters_`,
// `syntheticPage_` and `documentsAsk_`, which `use()` refills in place.
CashFlowReport::CashFlowReport(const QString& databaseName) : databaseName_(databaseName) {
    setStatement(Q_Saldo_Inicial, databaseName, saldoInicialSql());
    setStatement(Q_Relatorio, databaseName, relatorioSql(), relatorioFieldTypes());
    setStatement(Q_RelatorioSemMovimento, databaseName, relatorioSemMovimentoSql(),
                 relatorioFieldTypes());
    setStatement(Q_RelatorioAnalitico, databaseName, relatorioAnaliticoSql(),
                 relatorioAnaliticoFieldTypes());
    setStatement(Q_RelatorioAnaliticoSemMovimento, databaseName,
                 relatorioAnaliticoSemMovimentoSql(), relatorioAnaliticoFieldTypes());
    setStatement(Q_Documentos, databaseName, documentosSql(), documentosFieldTypes());
    // Whoever opens a statement opens it with the current request.
    Q_Relatorio.beforeOpen = [this](data::Query& q) { bindStatementParameters(q, parameters_); };
    // The hook reads `parameters_` when a statement opens, not now. A statement that is already
    // open keeps its old values until it is closed and opened again, which is why changes of the
    // request begin with `close()`.
    for (data::Query* q : {&Q_RelatorioAnalitico, &Q_RelatorioSemMovimento,
                           &Q_RelatorioAnaliticoSemMovimento, &Q_Documentos})
        q->beforeOpen = Q_Relatorio.beforeOpen;
    Q_Relatorio.afterOpen = [](data::Query& q) { setAmountFormats(q); };
    ppReport1 = buildSyntheticLayout(ppRelatorio, parameters_, syntheticPage_);
    ppReport3 = buildAnalyticLayout(ppRelatorioAnalitico, parameters_);
    ppReport4 = buildDocumentsLayout(ppDocumentos, parameters_, documentsAsk_);
    // With no rows in the main statement these layouts take their data from the statement without
    // movement. The documents layout has no such pipeline; `layout()` looks up what its footer
    // lacks.
    ppReport1->setNoDataPipeline(&ppSemMovimento);
    ppReport3->setNoDataPipeline(&ppAnaliticoSemMovimento);
    ppReport1Periodos =
        buildSyntheticLayout(ppPeriodos, parameters_, syntheticPage_, /*periods*/ true);
    ppReport1Periodos->setNoDataPipeline(&ppSemMovimento);
}

CashFlowReport::~CashFlowReport() = default;

// The old selection under key 2 is removed first, so companies of an earlier request do not stay
// in it. An empty list leaves the key without rows.
void CashFlowReport::storeCompanySelection(const QList<int>& companies) {
    session::LimpaClausulaIn(2);
    for (int code : companies)
        session::GravaClausulaIn(2, session::Variant::integer(code));
}

// This statement has no `beforeOpen` hook, so its parameters are bound here, after closing it. It
// is closed again after reading, as `close()` does not cover it.
double CashFlowReport::computeOpeningBalance(const CashFlowRequest& request) {
    Q_Saldo_Inicial.close();
    bindOpeningBalanceParameters(Q_Saldo_Inicial, request);
    Q_Saldo_Inicial.open();
    const double balance = Q_Saldo_Inicial.fieldByName(QStringLiteral("saldo")).asFloat();
    Q_Saldo_Inicial.close();
    return balance;
}

// A local company of 0 means the session's current company. A company without a row in the table
// counts as 0.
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
    // Everything open still belongs to the previous request; it has to go before the parameters
    // and the SQL change.
    close();
    request_ = request;
    parameters_ = parameters;
    // The report statements name only the sources the request can read.
    const StatementSources sources = statementSources(parameters);
    // The SQL text is replaced only when the set of sources differs from the last one; other
    // changes between requests travel in the parameters.
    if (sources != sources_) {
        sources_ = sources;
        Q_Relatorio.setSql(relatorioSqlFor(sources));
        Q_RelatorioAnalitico.setSql(relatorioAnaliticoSqlFor(sources));
    }
    // The empty last member is the guard's lines. They are cleared together with `guardWorked_`,
    // so that `layout()` works them out anew for this request.
    syntheticPage_ = {request.chart, request.periodicity, request.minimumBalance, {}};
    guardWorked_ = false;
    documentsAsk_ = {};
    // Companies are listed only when the filter is in force. They are sorted as numbers, on a
    // copy: 10 and 2 give "2,10", and the request keeps its own order.
    if (parameters.filtrarEmpresa == 1 && !request.companies.isEmpty()) {
        QList<int> codes = request.companies;
        std::sort(codes.begin(), codes.end());
        QStringList texts;
        for (int c : codes)
            texts << QString::number(c);
        documentsAsk_.companies = texts.join(u',');
    }
    if (request.localCompany != 0)
        documentsAsk_.localCompany = QString::number(request.localCompany);
    periodsFilled_ = false;
    // A request without a language leaves the layouts in the one they had.
    if (request.language)
        for (report::Report* r :
             {ppReport1.get(), ppReport3.get(), ppReport4.get(), ppReport1Periodos.get()})
            r->setLanguage(*request.language);
}

// The order counts: the selection is stored before any statement of the request runs, and the
// opening balance must be known before the parameters are made. A given opening balance spares its
// query, even when it is 0, since the test is whether there is a value.
void CashFlowReport::prepare(const CashFlowRequest& request) {
    close();
    storeCompanySelection(request.companies);
    const double balance =
        request.openingBalance ? *request.openingBalance : computeOpeningBalance(request);
    use(request, statementParameters(request, balance, pendingTitlesFlag(request.localCompany)));
    // The documents layout begins with a balance it was not given, so the synthetic statement is
    // run for it. That needs the parameters `use()` has just set; the result goes into them before
    // the documents statement opens.
    if (request.layout == Layout::Documents && !request.overdue && !request.balanceBefore) {
        request_.balanceBefore = syntheticBalanceBefore(request.firstDay);
        parameters_.saldoAnterior = *request_.balanceBefore;
    }
}

// Gives the final balance of the last line before `day`, or the opening balance when there is
// none. With an opening balance of 1000 and lines of 01/03 ending at 1200 and 04/03 ending at 900,
// asking for 04/03 gives 1200 and asking for 01/03 gives 1000. The rows must come in date order,
// because reading stops at the first line that is not earlier.
double CashFlowReport::syntheticBalanceBefore(const QDate& day) {
    Q_Relatorio.close();
    // The statement is closed on an exception too, so no half-read cursor is left for the next
    // user of it.
    const auto closed = qScopeGuard([this] { Q_Relatorio.close(); });
    Q_Relatorio.open();
    double balance = parameters_.saldoInicial;
    for (Q_Relatorio.first(); !Q_Relatorio.eof(); Q_Relatorio.next()) {
        const QDate lineDay =
            QDate::fromString(Q_Relatorio.fieldByName(QStringLiteral("DATA")).asString().trimmed(),
                              QStringLiteral("dd/MM/yyyy"));
        // DATA is text; a line whose text is not a date ends the search as well.
        if (!lineDay.isValid() || lineDay >= day)
            break;
        balance = Q_Relatorio.fieldByName(QStringLiteral("SALDO_FINAL")).asFloat();
    }
    return balance;
}

// More than a getter: it may run statements to finish what the chosen layout prints, so it can
// throw a database error. Calling it again for the same request repeats none of the finished work.
report::Report& CashFlowReport::layout() {
    if (request_.layout == Layout::Synthetic) {
        // The guard's lines are printed by the synthetic layout in all its periodicities, so they
        // are worked out before the choice between days and longer periods.
        if (request_.minimumBalance && !guardWorked_) {
            syntheticPage_.guardLines = workGuardLines();
            guardWorked_ = true;
        }
        if (request_.periodicity != Periodicity::Daily) {
            if (!periodsFilled_)
                fillPeriodLines();
            return *ppReport1Periodos;
        }
    }
    switch (request_.layout) {
    case Layout::Analytic:
        return *ppReport3;
    case Layout::Documents:
        // The footer names the user from the rows, or from the database
        // when there are none.
        if (statement().isEmpty() && documentsAsk_.user.isEmpty()) {
            // Asked at most once per request if the database names a user, as the answer stays in
            // `documentsAsk_` until `use()` clears it.
            data::Query q;
            q.setDatabaseName(databaseName_);
            q.setSql(QStringLiteral("select /*PRG #8142*/ user p_username from dual"));
            q.open();
            documentsAsk_.user = q.field(0).asString();
        }
        return *ppReport4;
    case Layout::Synthetic:
        break;
    }
    return *ppReport1;
}

// Opening here runs the `beforeOpen` hook with the current parameters. For the synthetic layout
// this is the daily statement even when the report shows weeks or months, so rows exported from it
// are days.
data::Query& CashFlowReport::statement() {
    data::Query& q = request_.layout == Layout::Analytic    ? Q_RelatorioAnalitico
                     : request_.layout == Layout::Documents ? Q_Documentos
                                                            : Q_Relatorio;
    if (!q.active())
        q.open();
    return q;
}

// Covers the statements that `statement()` can hand out; those without movement and the opening
// balance are left out.
bool CashFlowReport::statementOpen() const {
    return Q_Relatorio.active() || Q_RelatorioAnalitico.active() || Q_Documentos.active();
}

void CashFlowReport::preview(const Presenter& present) {
    report::Report& r = layout();
    // The links open while this preview shows, through the same presenter.
    if (request_.layout == Layout::Synthetic)
        r.onLink = [this, &present](const QString& link) { openLink(link, present); };
    // The layout outlives the preview, while the handler refers to the caller's presenter, so it
    // is taken off when this method ends, even by an exception. The presenter must therefore not
    // return while links can still be followed.
    const auto unlinked = qScopeGuard([&r] { r.onLink = nullptr; });
    // The preview's Exportar: the statement's rows, the report as PDF and,
    // for the synthetic report, the workbook.
    report::ExportOffer offer;
    offer.rows = &statement();
    if (request_.layout == Layout::Synthetic)
        offer.workbook = [this](const QString& path) { writeWorkbook(path); };
    // The offer holds for the life of this object, that is until `present` has returned.
    const report::ExportScope offered(r, std::move(offer));
    present(r);
}

// Turns a link of the synthetic report into the request it opens, or into nothing if the text is
// no known link or another layout is current. The balance to start from travels in the link
// itself, except for the overdue receipts, which take the opening balance.
std::optional<CashFlowRequest> CashFlowReport::linkRequest(const QString& link) const {
    if (request_.layout != Layout::Synthetic)
        return std::nullopt;
    QDate day, last;
    double balance = 0;
    if (readDayLink(link, &day, &balance))
        return dayRequest(request_, day, balance);
    if (readDaysLink(link, &day, &last, &balance)) {
        // A week or month can reach beyond the report's period, so both ends are cut to it. For a
        // period from 01/03/2024 the week of 26/02 to 03/03 opens as 01/03 to 03/03.
        CashFlowRequest r = dayRequest(request_, std::max(day, request_.from), balance);
        r.lastDay = std::min(last, request_.to);
        return r;
    }
    if (link == kOverdueLink)
        return overdueRequest(request_, parameters_.saldoInicial);
    return std::nullopt;
}

// Goes through `use()` rather than `prepare()`: the opening balance and the flag are known
// already, and storing the selection again would be needless.
void CashFlowReport::openLink(const QString& link, const Presenter& present) {
    const std::optional<CashFlowRequest> opened = linkRequest(link);
    if (!opened)
        return;
    // The companies stay as this report stored them; the company's flag and
    // the company filter are this report's.
    StatementParameters parameters =
        statementParameters(*opened, parameters_.saldoInicial, parameters_.incluirPendente);
    // `statementParameters()` works from the request alone; the filter is overwritten so that the
    // documents cover the same companies as the line that was clicked.
    parameters.filtrarEmpresa = parameters_.filtrarEmpresa;
    // A report of its own on the same database, so the statements and layouts of this one stay as
    // they are beneath the new preview. It is destroyed when that preview ends.
    CashFlowReport drilled(databaseName_);
    drilled.use(*opened, parameters);
    drilled.preview(present);
}

void CashFlowReport::print(const report::PrinterTarget& target) {
    layout().print(*report::makePrinterDevice(target, report::PrintDialog::Hidden));
}

void CashFlowReport::writePdf(const QString& path, report::FileWrite write) {
    report::PdfFileDevice pdf(path, write);
    layout().print(pdf);
}

void CashFlowReport::writeCsv(const QString& path) {
    // Written beside its target and renamed over it, which must not happen
    // to a device or a pipe.
    if (const QFileInfo target(path); target.exists() && !target.isFile())
        throw Error(report::text(layout().language(), report::Text::NotAFile).arg(path));
    // `QSaveFile` writes to a temporary file. If anything throws before `commit()`, the temporary
    // file is dropped and the target keeps its former contents.
    QSaveFile file(path);
    const auto failed = [&] {
        return Error(report::text(layout().language(), report::Text::FileFailed)
                         .arg(path, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    // A write that fails in here is remembered by the file, and `commit()` then returns false, so
    // the check below also catches a full disk.
    rows::writeCsv(statement(), file);
    if (!file.commit())
        throw failed();
}

// A plain sheet with the statement's rows. The workbook with lines and documents comes from
// `writeWorkbook()`.
void CashFlowReport::writeXlsx(const QString& path) {
    sheet::XlsxWorkbook book;
    book.setFileName(path);
    book.worksheet(0).rename(QStringLiteral("Relatório"));
    rows::writeWorksheet(statement(), book.worksheet(0));
    book.save();
}

// Reads the statement once, forward, and serves two consumers on the way: `reader.row` sees the
// rows as they are read, and the layout prints them if there is a device. Returns false when
// printing does not complete; `reader.end` is then not called.
bool CashFlowReport::streamOutputs(const RowReader& reader, report::ReportDevice* device) {
    // The synthetic report goes back over its rows, for instance in `fillPeriodLines()`, which a
    // forward reading does not allow.
    if (request_.layout == Layout::Synthetic)
        throw Error(QStringLiteral("The synthetic report is not read forward"));
    data::Query& q = request_.layout == Layout::Analytic ? Q_RelatorioAnalitico : Q_Documentos;
    // Closed before the mode changes, so that the next opening reads in the new mode and starts at
    // the first row with the reader already in place.
    q.close();
    q.setUniDirectional(true);
    q.afterRead = reader.row;
    // Puts the statement back as the other outputs expect it, on every way out. It is closed
    // first, because the rows already let go could not be read again.
    const auto restored = qScopeGuard([&q] {
        q.close();
        q.afterRead = nullptr;
        q.setUniDirectional(false);
    });
    if (device && !layout().print(*device))
        return false;
    statement(); // opened by the layout, or here without one
    // The layout leaves the statement on its last row; what it did not read
    // (a layout that stops early) still goes to the reader.
    for (; !q.eof(); q.next())
        q.forgetBefore(q.recNo());
    // Called while the statement is still open; the scope guard closes it afterwards.
    if (reader.end)
        reader.end(q);
    return true;
}

std::vector<FlowLine> CashFlowReport::dayLines() {
    if (!Q_Relatorio.active())
        Q_Relatorio.open();
    // Qualified because this method hides the free function of the same name; without the
    // namespace the call would not find it.
    return cashflow::dayLines(Q_Relatorio);
}

std::vector<FlowLine> CashFlowReport::syntheticLines() {
    return periodLines(dayLines(), request_.periodicity, request_.from, request_.to);
}

// Works on days whatever the report's periodicity, so a week that ends at 500 but fell to -100 on
// its Wednesday still counts as below. Without a minimum the limit is 0.
BalanceGuard CashFlowReport::balanceGuard() {
    return guardBalance(dayLines(), parameters_.saldoInicial, request_.minimumBalance.value_or(0),
                        request_.from, request_.to);
}

namespace {

// The workbook's documents statement's rows: a day's into `documents`, an
// overdue receipt's into `overdue`.
void workbookDocuments(data::Query& q, std::vector<WorkbookDocument>& documents,
                       std::vector<WorkbookDocument>& overdue) {
    // The fields found once: tens of thousands of rows read them.
    const auto field = [&q](const char* name) -> const data::Field& {
        // The references are taken once and read again after each `next()`; they give the values
        // of the row the query is on.
        return q.fieldByName(QLatin1String(name));
    };
    const data::Field& kind = field("TIPO_DATA");
    const data::Field& dataFluxo = field("DATA_FLUXO");
    const data::Field& dataVencimento = field("DATA_VENCIMENTO");
    const data::Field& tipo = field("TIPO");
    const data::Field& numero = field("NUMERO_DOCUMENTO");
    const data::Field& codigo = field("CODIGO_ENTIDADE");
    const data::Field& razao = field("RAZAO_SOCIAL");
    const data::Field& aprovacao = field("SITUACAO_APROVACAO");
    const data::Field& motivo = field("MOTIVO");
    const data::Field& valor = field("VALOR");
    // The count is held at 0 or more, since a negative one turned into an unsigned size would ask
    // for an enormous reservation.
    documents.reserve(static_cast<std::size_t>(std::max(0, q.recordCount())));
    for (q.first(); !q.eof(); q.next()) {
        WorkbookDocument d;
        d.dataFluxo = dataFluxo.asDate();
        d.dataVencimento = dataVencimento.asDate();
        d.tipo = tipo.asString().trimmed();
        d.documento = numero.asString().trimmed();
        // Code 45 and name Mercado become "45 - Mercado"; if one of them is blank the other stands
        // alone, without the dash.
        const QString code = codigo.asString().trimmed();
        const QString name = razao.asString().trimmed();
        d.entidade = code.isEmpty()   ? name
                     : name.isEmpty() ? code
                                      : code + QLatin1String(" - ") + name;
        d.aprovacao = aprovacao.asString().trimmed();
        d.reason = motivo.asString().trimmed();
        d.valor = valor.asFloat();
        (kind.asString() == QLatin1String("VC") ? overdue : documents).push_back(std::move(d));
    }
}

// The workbook's documents statement of the current request's period on the
// database component `database`: :atrasados as documents.h has it.
void readWorkbookDocuments(const QString& database, StatementParameters p, int atrasados,
                           DocumentKinds kinds, std::vector<WorkbookDocument>& documents,
                           std::vector<WorkbookDocument>& overdue) {
    // May run on another thread, so it uses just its arguments and a query of its own. `p` is a
    // copy, which lets `atrasados` be set without touching the caller's: 0 reads the period's
    // documents, 1 the overdue ones, 2 both in one pass.
    data::Query docs;
    setStatement(docs, database, workbookDocumentsSql(kinds), documentosFieldTypes());
    p.atrasados = atrasados;
    bindStatementParameters(docs, p);
    docs.open();
    workbookDocuments(docs, documents, overdue);
    docs.close();
}

} // namespace

// Works on the caller's query and a copy of the parameters, so `Q_Documentos` and the current
// request are not disturbed.
void CashFlowReport::openDocuments(data::Query& docs, const QDate& first, const QDate& last,
                                   bool overdue) {
    docs.close();
    setStatement(docs, databaseName_, documentosSql(), documentosFieldTypes());
    StatementParameters p = parameters_;
    p.diaInicial = first;
    p.diaFinal = last;
    p.atrasados = overdue ? 1 : 0;
    p.saldoAnterior = parameters_.saldoInicial;
    bindStatementParameters(docs, p);
    docs.open();
}

// Builds the rows of the weekly or monthly layout in memory, with the statement's columns and
// three more. The statement is read twice: once for the sums and once to copy the rows that lend
// their other columns.
void CashFlowReport::fillPeriodLines() {
    const std::vector<FlowLine> lines = syntheticLines();
    ppRelatorio.open();
    QStringList fields = Q_Relatorio.fieldNames();
    const int statementFields = int(fields.size());
    fields << kLineFirstDay << kLineLastDay << kLineBalanceBefore;
    ppPeriodos.close();
    ppPeriodos.clearRows();
    ppPeriodos.setFields(fields);
    // Types and formats are copied so that a column prints as it does in the daily layout.
    for (int i = 0; i < statementFields; ++i) {
        ppPeriodos.setFieldType(fields[i], ppRelatorio.fieldType(i));
        ppPeriodos.setDisplayFormat(fields[i], ppRelatorio.displayFormat(i));
    }
    ppPeriodos.setFieldType(kLineFirstDay, report::FieldType::Date);
    ppPeriodos.setFieldType(kLineLastDay, report::FieldType::Date);
    ppPeriodos.setFieldType(kLineBalanceBefore, report::FieldType::Float);
    // Each line starts from the statement's row of its first day with
    // movement (the header's fields, the week's number), then takes the sums.
    std::vector<std::pair<QDate, QList<QVariant>>> rows;
    // The pipeline reads the row the query is on, so moving the query moves what `value(i)`
    // returns.
    for (Q_Relatorio.first(); !Q_Relatorio.eof(); Q_Relatorio.next()) {
        QList<QVariant> row;
        for (int i = 0; i < statementFields; ++i)
            row << ppRelatorio.value(i);
        rows.emplace_back(
            QDate::fromString(Q_Relatorio.fieldByName(QStringLiteral("DATA")).asString().trimmed(),
                              QStringLiteral("dd/MM/yyyy")),
            row);
    }
    // Left on its first row for whoever reads the statement next.
    Q_Relatorio.first();
    // A column the statement does not have is passed over, so the same code serves variants with
    // fewer columns.
    const auto set = [&fields](QList<QVariant>& row, const char* name, const QVariant& value) {
        const int i = int(fields.indexOf(QLatin1String(name)));
        if (i >= 0)
            row[i] = value;
    };
    for (const FlowLine& line : lines) {
        const auto from = std::find_if(rows.begin(), rows.end(), [&line](const auto& r) {
            return r.first.isValid() && r.first >= line.first && r.first <= line.last;
        });
        // A week or month without a single row in the statement gets no line.
        if (from == rows.end())
            continue;
        QList<QVariant> row = from->second;
        const auto value = [&](const char* name) {
            const int i = int(fields.indexOf(QLatin1String(name)));
            return i >= 0 ? row[i].toDouble() : 0.0;
        };
        // Works back from the end of the first day to the balance before it: 1150 at the end, less
        // 250 received, plus 100 paid, gives 1000. It must be done before the calls of `set`
        // below, which overwrite these columns with the sums of the whole line.
        sql::DecimalSum before;
        before.add(value("SALDO_FINAL"));
        before.subtract(value("VALOR_RECEITA"));
        before.add(value("VALOR_DESPESA_BRUTA"));
        set(row, "DATA", lineLabel(line, request_.periodicity, wordsLanguage()));
        // The row was copied from one day, and its week number would be wrong for a month.
        if (request_.periodicity != Periodicity::Weekly)
            set(row, "SEMANA", QString());
        set(row, "DOMINGO", line.first);
        set(row, "VALOR_RECEBIMENTO", line.recebimento);
        set(row, "VALOR_CHEQUE", line.cheque);
        set(row, "VALOR_RECEITA", line.receita);
        set(row, "VALOR_DESPESA", line.despesa);
        set(row, "VALOR_DESPESA_PENDENTE", line.pendente);
        set(row, "VALOR_DESPESA_BRUTA", QVariant());
        set(row, "SALDO_DIA", line.saldoDia);
        set(row, "SALDO_FINAL", line.saldoFinal);
        // The same order as the three names added to `fields` above; the values are matched by
        // position.
        row << line.first << line.last << before.value();
        ppPeriodos.appendRow(row);
    }
    // Set last, so that a failure half-way leaves the lines to be built again.
    periodsFilled_ = true;
}

// Gives one line when the minimum holds, otherwise a heading and up to two lines of details.
QStringList CashFlowReport::workGuardLines() {
    const BalanceGuard guard = balanceGuard();
    const i18n::Language language = wordsLanguage();
    // The amounts as the report's own fields print them.
    const QLocale locale;
    const auto amount = [&locale](double v) { return locale.toString(v, 'f', 2); };
    const auto date = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    const auto words = [language](const char* pt, const char* es, const char* en) {
        return QString::fromUtf8(language == i18n::Language::Spanish   ? es
                                 : language == i18n::Language::English ? en
                                                                       : pt);
    };
    if (!guard.breached())
        return {words("Saldo mínimo de %1: o saldo fica acima dele em todo o período.",
                      "Saldo mínimo de %1: el saldo queda por encima de él en todo el período.",
                      "Minimum balance of %1: the balance stays above it over the whole period.")
                    .arg(amount(guard.minimum))};
    QStringList lines{words("(*) Saldo abaixo do mínimo de %1 a partir de %2:",
                            "(*) Saldo por debajo del mínimo de %1 desde %2:",
                            "(*) Balance below the minimum of %1 from %2:")
                          .arg(amount(guard.minimum), date(*guard.firstDayBelow))};
    QStringList items{words("menor saldo %1 em %2, %3 dia(s) abaixo;",
                            "menor saldo %1 el %2, %3 día(s) por debajo;",
                            "lowest balance %1 on %2, %3 day(s) below;")
                          .arg(amount(guard.lowest), date(guard.lowestDay))
                          .arg(guard.daysBelow)};
    // The approved payments of the first day below, the largest first.
    data::Query docs;
    openDocuments(docs, *guard.firstDayBelow, *guard.firstDayBelow, false);
    struct Payment {
        QString text;
        double value;
    };
    std::vector<Payment> payments;
    for (docs.first(); !docs.eof(); docs.next()) {
        if (docs.fieldByName(QStringLiteral("SECAO")).asInteger() != 3)
            continue;
        // Amounts are compared and printed without their sign, so the largest payment comes first
        // however the statement signs it.
        const double value = docs.fieldByName(QStringLiteral("VALOR")).asFloat();
        const QString number =
            docs.fieldByName(QStringLiteral("NUMERO_DOCUMENTO")).asString().simplified();
        payments.push_back({QStringLiteral("%1 %2").arg(number, amount(std::abs(value))).trimmed(),
                            std::abs(value)});
    }
    docs.close();
    // Stable, so payments of equal value keep the statement's order.
    std::stable_sort(payments.begin(), payments.end(),
                     [](const Payment& a, const Payment& b) { return a.value > b.value; });
    if (payments.size() > 5)
        payments.resize(5);
    if (!payments.empty())
        items << words(
            "maiores pagamentos do dia:", "mayores pagos del día:", "largest payments of the day:");
    for (std::size_t i = 0; i < payments.size(); ++i)
        items << payments[i].text + (i + 1 < payments.size() ? QStringLiteral(";") : QString());
    // Two more lines of what fits left of the opening balance's box.
    constexpr int kLineWidth = 84;
    QString line;
    // Fills the lines item by item without splitting one. A line of 60 characters takes an item of
    // 23, as 60 + 1 + 23 = 84, but one of 24 starts the next line. Once the heading and two lines
    // are there, the remaining items are dropped. An item longer than the width stands uncut.
    for (const QString& item : items) {
        if (!line.isEmpty() && line.size() + 1 + item.size() > kLineWidth) {
            lines << line;
            line.clear();
            if (lines.size() == 3)
                break;
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + item;
    }
    if (!line.isEmpty() && lines.size() < 3)
        lines << line;
    return lines;
}

void CashFlowReport::writeWorkbook(const QString& path, const Comparison* comparison) {
    // Read on the report's own connection before any thread starts.
    const std::vector<FlowLine> lines = syntheticLines();
    // The documents of every day of the period and the overdue receipts,
    // through statements of their own so that the current request's stays
    // as it is: the period's payments and the overdue receipts each on a
    // connection of its own while the period's receipts are read here, or
    // all in one pass where there is no second connection.
    StatementParameters p = parameters_;
    p.diaInicial = request_.from;
    p.diaFinal = request_.to;
    p.saldoAnterior = parameters_.saldoInicial;
    using Kinds = DocumentKinds;
    std::vector<WorkbookDocument> documents, overdue;
    // Each thread fills vectors of its own, so no locking is needed; they are read after
    // `finish()` has joined the thread. The `none` ones take the kind of row a given call does not
    // expect.
    std::vector<WorkbookDocument> paymentsAside, overdueAside, noneOfPayments, noneOfOverdue, none;
    const AsideConnection::Origin origin =
        AsideConnection::originOf(databaseName_, request_.companies);
    // The work holds references to `p` and the vectors. They are declared before the connections
    // and so outlive them, and `p` must not change once a thread has started.
    AsideConnection payments(origin, [&](const QString& database) {
        readWorkbookDocuments(database, p, 0, Kinds::Payments, paymentsAside, noneOfPayments);
    });
    AsideConnection late(origin, [&](const QString& database) {
        readWorkbookDocuments(database, p, 1, Kinds::Receipts, noneOfOverdue, overdueAside);
    });
    payments.start();
    late.start();
    // Both threads end before either component goes from the session's list.
    const auto joined = qScopeGuard([&payments, &late] {
        // Runs before the destructors of both connections, also when the reading below throws. A
        // second `finish()` does no harm, as a joined thread is not joined again.
        payments.finish();
        late.finish();
    });
    if (!payments.started() && !late.started()) {
        readWorkbookDocuments(databaseName_, p, 2, Kinds::All, documents, overdue);
    } else {
        // The receipts go in first and the payments after them, wherever the payments were read.
        readWorkbookDocuments(databaseName_, p, 0, Kinds::Receipts, documents, none);
        // If the work failed aside, what it had gathered is left unused and the payments are read
        // again from the start, so no rows come in twice or go missing.
        if (payments.finish())
            documents.insert(documents.end(), std::make_move_iterator(paymentsAside.begin()),
                             std::make_move_iterator(paymentsAside.end()));
        else
            readWorkbookDocuments(databaseName_, p, 0, Kinds::Payments, documents, none);
        if (late.finish())
            overdue = std::move(overdueAside);
        else
            readWorkbookDocuments(databaseName_, p, 1, Kinds::Receipts, none, overdue);
    }

    // The header comes from the current request and its parameters; no minimum is written as 0,
    // and the companies are empty when the filter is off.
    WorkbookHeader header;
    header.companies = documentsAsk_.companies;
    header.localCompany = documentsAsk_.localCompany;
    header.from = request_.from;
    header.to = request_.to;
    header.baseDate = request_.baseDate;
    header.openingBalance = parameters_.saldoInicial;
    header.minimumBalance = request_.minimumBalance.value_or(0);
    header.periodicity = request_.periodicity;
    header.language = wordsLanguage();
    writeCashFlowWorkbook(path, header, lines, documents, overdue, comparison);
}

// The period lines are derived from the statement and go with it. The guard's lines stay, as they
// hold for the whole request; `use()` clears them.
void CashFlowReport::close() {
    Q_Relatorio.close();
    Q_RelatorioAnalitico.close();
    Q_RelatorioSemMovimento.close();
    Q_RelatorioAnaliticoSemMovimento.close();
    Q_Documentos.close();
    ppPeriodos.close();
    periodsFilled_ = false;
}

} // namespace veska::cashflow
