#pragma once
// TF_RelatorioExportar: the small dialog where the user picks a format
// (spreadsheet or PDF) and a file and presses "Salvar". It reuses the
// consultation toolbar: B_Localiza becomes "&Salvar", b_detalhe and
// b_imprime are hidden, B_Sair and Esc close it.
//
//   F_RelatorioExportar = Application::instance().createForm<TF_RelatorioExportar>();
//   F_RelatorioExportar->Q_Registro = &query;         // rows for the spreadsheet
//   F_RelatorioExportar->ppRelatorio = &report;       // report for the PDF
//   F_RelatorioExportar->writeWorkbook = ...;          // a third choice, when given
//   F_RelatorioExportar->exec();
//   delete F_RelatorioExportar;
//
// Saving: an empty path is refused with a message and the focus goes back
// to it; PDF writes the path with ".pdf" appended, Excel writes the path as
// typed (a file that exists is replaced without a question). The dialog
// stays open after a save. The export services belong to a hidden print
// form that lives exactly as long as the dialog.
#include "forms/consult_form5.h"
#include "forms/print_form5.h"

#include <QPointer>

#include <functional>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class TF_RelatorioExportar;
}
namespace veska::data {
class Query;
}
namespace veska::report {
class Report;
}
namespace veska::exporting {
class SaveDialog;
}

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel* Label1;
    QComboBox* cxComboFormaExportar; // "Excel" (0), "PDF" (1)
    QLabel* Label11;
    QLineEdit* caminho;
    QToolButton* b_arquivo;
    veska::exporting::SaveDialog* SaveDialog1;

    // Set by the caller before the dialog shows.
    veska::data::Query* Q_Registro = nullptr;
    veska::report::Report* ppRelatorio = nullptr;
    qint32 NumeroTotalColunas = 0; // handed over; neither format uses it
    // Set for a report that has a workbook to keep working in: the third
    // choice, "Planilha de trabalho", writes it at the path as typed.
    std::function<void(const QString& path)> writeWorkbook;

    // The hidden print form whose services write the files.
    TF_Print_Form5* printForm() const { return printForm_; }

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender);
    void b_arquivoClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender) override;

private:
    std::unique_ptr<Ui::TF_RelatorioExportar> ui_;
    QPointer<TF_Print_Form5> printForm_;
};

extern TF_RelatorioExportar* F_RelatorioExportar;
