#pragma once
// The cash-flow report as a service: given a request and the session's
// database (the component Data_Base), it stores the company selection,
// computes the opening balance, opens the statement of the chosen layout and
// sends the report to a device or writes its rows. It owns the statements,
// their pipelines and the layouts; the report window hands it the request
// its controls make, the batch mode the one its command line makes.
//
//   CashFlowReport report;
//   report.prepare(request);            // selection, opening balance, flag
//   report.writePdf("/tmp/fluxo.pdf");  // the statement runs here...
//   report.writeCsv("/tmp/fluxo.csv");  // ...and only once for every output
//   report.close();
//
// The steps of prepare() are public too, for a caller that resolves the
// parameters itself (use() takes them as they are); the statements, their
// pipelines and the layouts are the service's own.
//
// Every step raises the database's error, or veska::Error, and leaves the
// statements closed on failure.
//
// In the preview of the synthetic report a day's line opens the documents
// the line adds up, and the "Atrasados" box the overdue receipts it adds up
// (linkRequest says which request a link opens; documents.h); each opens in a
// preview of its own, through the presenter the synthetic one was handed.
#include "cashflow/comparison.h"
#include "cashflow/layouts.h"
#include "cashflow/request.h"
#include "cashflow/statements.h"
#include "platform/data/query.h"
#include "platform/report/datapipeline.h"
#include "platform/report/devices.h"
#include "platform/report/querypipeline.h"
#include "platform/report/report.h"

#include <functional>
#include <memory>
#include <optional>

namespace veska::cashflow {

// Shows a report on the screen and returns when the user has closed it: the
// report window's preview, or a test's stand-in for it.
using Presenter = std::function<void(report::Report&)>;

class CashFlowReport final {
public:
    // The statements run on the database component of that name; the steps
    // that store the selection and read the company's flag run on the
    // session's Data_Base, as the shared operations do.
    explicit CashFlowReport(const QString& databaseName = QStringLiteral("Data_Base"));
    ~CashFlowReport();
    CashFlowReport(const CashFlowReport&) = delete;
    CashFlowReport& operator=(const CashFlowReport&) = delete;

    // ---- the steps of a run
    // Key 2 of the selection-key table: cleared, then one row per code.
    static void storeCompanySelection(const QList<int>& companies);
    // The opening balance at the request's base date, for its local company
    // and period (a NULL sum reads as 0).
    double computeOpeningBalance(const CashFlowRequest& request);
    // The company's incluir_titulo_pendente_fluxo (0 without a row): the
    // local company's, or the current company's when the local one is 0.
    static int pendingTitlesFlag(int localCompany);
    // Makes the request current with its parameters resolved, and closes the
    // statements so that the next output reads the database again.
    void use(const CashFlowRequest& request, const StatementParameters& parameters);
    // All of the above: selection, opening balance (unless the request gives
    // one), flag, use(); for the documents of days without the balance
    // carried into them, that balance from the synthetic report of the same
    // request.
    void prepare(const CashFlowRequest& request);
    // The balance the synthetic report of the current request (its layout
    // aside) carries into a day: its closing balance on the last day before
    // it with movement, or the opening balance.
    double syntheticBalanceBefore(const QDate& day);

    const CashFlowRequest& request() const { return request_; }
    const QString& databaseName() const { return databaseName_; }
    const StatementParameters& parameters() const { return parameters_; }
    // The layout and the statement of the current request; the statement is
    // opened at the first ask.
    report::Report& layout();
    data::Query& statement();
    // Whether a report statement holds rows read from the database (until
    // close()).
    bool statementOpen() const;

    // ---- outputs of the current request; the statement runs at the first
    // one and its rows serve the others until close().
    // On the screen through `present`; in the synthetic report a link the
    // user follows opens its own report through `present` too.
    void preview(const Presenter& present);
    // On the target's printer, without a print dialog.
    void print(const report::PrinterTarget& target);
    // Direct: the caller stages the file (a batch run's outputs).
    void writePdf(const QString& path, report::FileWrite write = report::FileWrite::Atomic);
    void writeCsv(const QString& path);
    void writeXlsx(const QString& path);
    // All the outputs of a run from one forward reading of the statement,
    // for the analytic and documents reports: each row goes to `reader` as
    // it comes, and through the layout to `device` when there is one; the
    // rows are let go as the layout passes them (it goes back to a kept-
    // together group's start and to a group's last row, no further), so the
    // run's memory does not grow with its rows. The analytic report needs no
    // total before its rows: its sections' totals come in every row. The
    // synthetic report works its lines, guard and periods out of all its rows
    // first, and is refused (ask the outputs above). False when the device
    // cancelled. The statement is closed afterwards.
    struct RowReader {
        std::function<void(data::Query&)> row;
        // After the last row, with the query still on its fields.
        std::function<void(data::Query&)> end;
    };
    bool streamOutputs(const RowReader& reader, report::ReportDevice* device);
    // The synthetic report as a workbook a finance user keeps working in
    // (workbook.h): its lines by the request's periodicity, the documents
    // behind them over the whole period and the overdue receipts.
    // With `comparison`, a sheet of what changed since its snapshot too.
    void writeWorkbook(const QString& path, const Comparison* comparison = nullptr);
    void close();

    // ---- the synthetic report's lines and its minimum-balance guard, from
    // the daily statement's rows (run at the first ask, as for an output)
    // The daily lines of the current request.
    std::vector<FlowLine> dayLines();
    // The lines by the request's periodicity.
    std::vector<FlowLine> syntheticLines();
    // The balance against the request's minimum (0 when it has none).
    BalanceGuard balanceGuard();

    // ---- the links of the synthetic report's pages
    // The request a link of the current request's report opens: a day's
    // documents or the overdue receipts'; empty for another text.
    std::optional<CashFlowRequest> linkRequest(const QString& link) const;
    // Previews the link's report through `present`, as its own service over
    // the selection this report stored; nothing for another text.
    void openLink(const QString& link, const Presenter& present);

private:
    // The language of the lines' labels, the workbook and the guard's lines:
    // the request's, or the session's when the request leaves it to the
    // session, as the report engine's own words do.
    i18n::Language wordsLanguage() const {
        return request_.language.value_or(report::activeLanguage());
    }

    QString databaseName_;
    CashFlowRequest request_;
    StatementParameters parameters_;
    // What the layouts print besides the parameters, made with the request.
    SyntheticPage syntheticPage_;
    DocumentsAsk documentsAsk_;
    // The sources the report statements name now.
    StatementSources sources_;
    bool guardWorked_ = false;
    bool periodsFilled_ = false;

    data::Query Q_Saldo_Inicial;
    data::Query Q_Relatorio;
    data::Query Q_RelatorioAnalitico;
    data::Query Q_Documentos;
    report::QueryPipeline ppRelatorio{Q_Relatorio};
    report::QueryPipeline ppRelatorioAnalitico{Q_RelatorioAnalitico};
    // What a report prints when its statement has no rows (the header, the
    // opening balance, the summary's totals); run only then.
    data::Query Q_RelatorioSemMovimento;
    data::Query Q_RelatorioAnaliticoSemMovimento;
    report::QueryPipeline ppSemMovimento{Q_RelatorioSemMovimento};
    report::QueryPipeline ppAnaliticoSemMovimento{Q_RelatorioAnaliticoSemMovimento};
    report::QueryPipeline ppDocumentos{Q_Documentos};
    std::unique_ptr<report::Report> ppReport1; // synthetic
    std::unique_ptr<report::Report> ppReport3; // analytic
    std::unique_ptr<report::Report> ppReport4; // the documents behind days or the overdue box
    // The synthetic report by week or by month: the same layout over the
    // period lines, summed from the daily statement's rows.
    report::MemoryPipeline ppPeriodos;
    std::unique_ptr<report::Report> ppReport1Periodos;

    void fillPeriodLines();
    QStringList workGuardLines();
    // The documents statement's rows of the current request for days (or
    // the overdue receipts), through a statement of their own.
    void openDocuments(data::Query& docs, const QDate& first, const QDate& last, bool overdue);
};

} // namespace veska::cashflow
