#pragma once
// TF_ProcessarContabilizacaoInconsistencia: the list of the accounting
// inconsistencies the database recorded while posting a document to the
// ledger, in a grid (the first 250 characters of each description, a row
// count in the footer), and printed whole as "Relação Inconsistências
// Contabilização".
//
// The error dialog opens it when an error of the online accounting arrives:
// the database fills the table, the dialog creates this window, re-reads
// Q_Inconsistencia, shows the window modally only when there are rows, and
// releases it.
//
//   auto* form = Application::instance().createForm<TF_ProcessarContabilizacaoInconsistencia>();
//   form->Q_Inconsistencia->close();
//   form->Q_Inconsistencia->open();
//   if (!form->Q_Inconsistencia->isEmpty())
//       form->exec();
//   form->deleteLater();
//
// Creation reads the current company's name and the server's date for the
// report's header; a database error there, or while the query opens, leaves
// the constructor.
#include "forms/single_form5.h"
#include "platform/data/query.h"
#include "platform/report/querypipeline.h"
#include "platform/report/report.h"
#include "reports/footergrid.h"
#include "ui_processarcontabilizacaoinconsistencia.h"

#include <memory>

class TF_ProcessarContabilizacaoInconsistencia
    : public TF_Single_Form5,
      public Ui::TF_ProcessarContabilizacaoInconsistencia {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // The grid's table view (cxGrid1 is the grid with its footer).
    veska::forms::DataGrid* cxGrid1DBTableView1;
    // Every column of the table, plus DESCRICAO: the first 250 characters of
    // DESCRICAO_ERRO; ordered by date, then kind.
    veska::data::Query* Q_Inconsistencia;
    // The report's rows are the grid's rows.
    std::unique_ptr<veska::report::QueryPipeline> Q_Relatorio;
    std::unique_ptr<veska::report::Report> Relatorio;

    // The report header's company and period lines.
    void FormCreate(QObject* Sender);
    // Prints the report on the printer, after the print dialog.
    void B_ImprimeClick(QObject* Sender);
    void RelatorioBeforePrint(QObject* Sender);

private:
    // The company line and the period line of the report's header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
