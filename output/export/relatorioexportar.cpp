/*
 * Runs the export dialog: it borrows the consultation form's toolbar, takes a path typed or picked
 * through the save dialog, and sends the query, the report or the workbook callback to the writer
 * that the combo box selects. The constructor builds the controls and then a print form, whose
 * services do the spreadsheet and PDF work. The caller sets the data pointers between construction
 * and showing, and the destructor deletes the print form.
 */
#include "output/export/relatorioexportar.h"

#include "controls/paintedicon.h"
#include "forms/print_form5.h"
#include "forms/toolbar.h"
#include "output/export/messages.h"
#include "output/export/savedialog.h"
#include "platform/app/application.h"
#include "platform/error.h"
#include "ui_relatorioexportar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>

using veska::app::Application;

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent)
    : TF_Consult_Form5(parent), ui_(std::make_unique<Ui::TF_RelatorioExportar>()) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    auto* content = new QWidget(this);
    ui_->setupUi(content);
    setClientWidget(content);
    setClientSize(489, 168);

    Label1 = ui_->Label1;
    cxComboFormaExportar = ui_->cxComboFormaExportar;
    Label11 = ui_->Label11;
    caminho = ui_->caminho;
    b_arquivo = ui_->b_arquivo;
    b_arquivo->setIcon(veska::controls::glyphIcon(veska::controls::Glyph::Folder));
    b_arquivo->setIconSize(QSize(16, 16));

    // Owned by this dialog as its QObject parent, which is also the window the file chooser opens
    // over.
    SaveDialog1 = new veska::exporting::SaveDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->DefaultExt = QStringLiteral("xlsx");

    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setGlyph(veska::forms::Glyph::Exportar);
    b_detalhe->hide();
    b_imprime->hide();

    connect(b_arquivo, &QAbstractButton::clicked, this,
            Application::guarded(this, &TF_RelatorioExportar::b_arquivoClick,
                                 static_cast<QObject*>(b_arquivo)));
    FormCreate(this);
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
    FormDestroy(this);
    // Cleared only if it still points here, so destroying an older dialog does not lose a newer
    // one.
    if (F_RelatorioExportar == this)
        F_RelatorioExportar = nullptr;
}

void TF_RelatorioExportar::FormCreate(QObject*) {
    // The base form's creation steps ran in its constructor.
    printForm_ = Application::instance().createForm<TF_Print_Form5>();
    F_Print_Form5 = printForm_;
}

void TF_RelatorioExportar::FormShow(QObject* Sender) {
    TF_Consult_Form5::FormShow(Sender);
    // Rows past the two fixed ones are dropped before the optional one is added, so a second
    // showing goes from three rows to two and back to three, and the workbook choice stays at
    // index 2.
    while (cxComboFormaExportar->count() > 2)
        cxComboFormaExportar->removeItem(2);
    if (writeWorkbook)
        cxComboFormaExportar->addItem(QStringLiteral("Planilha de trabalho"));
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::FormDestroy(QObject* Sender) {
    TF_Consult_Form5::FormDestroy(Sender);
    // The guarded pointer is null if the print form was already destroyed, and deleting null does
    // nothing.
    delete printForm_.data();
}

void TF_RelatorioExportar::b_arquivoClick(QObject*) {
    if (SaveDialog1->Execute())
        caminho->setText(SaveDialog1->FileName);
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->text().isEmpty()) {
        Application::instance().messageBox(veska::exporting::messages::caminhoNaoInformado(),
                                           QCoreApplication::applicationName(), {veska::app::Ok},
                                           veska::app::MessageIcon::Information);
        caminho->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!printForm_)
        throw veska::Error(QStringLiteral("O formulário de exportação não está disponível."));
    // Index 2 counts as the workbook only while the callback is set, since calling an empty
    // std::function throws.
    if (cxComboFormaExportar->currentIndex() == 2 && writeWorkbook) {
        // A workbook is where the user keeps working: replaced only when asked.
        Application& app = Application::instance();
        const QFileInfo target(caminho->text());
        if (target.exists() && !target.isDir() &&
            app.messageBox(veska::exporting::messages::arquivoExiste(),
                           QCoreApplication::applicationName(), {veska::app::Yes, veska::app::No},
                           veska::app::MessageIcon::Warning) != veska::app::Yes)
            return;
        // An exception from the callback skips the success message below.
        writeWorkbook(caminho->text());
        Application::instance().messageBox(veska::exporting::messages::exportadoComSucesso(),
                                           QCoreApplication::applicationName(), {veska::app::Ok},
                                           veska::app::MessageIcon::Information);
    } else if (cxComboFormaExportar->currentIndex() != 0) {
        if (!ppRelatorio)
            throw veska::Error(QStringLiteral("Não há relatório para exportar em PDF."));
        // No question is asked here, because the PDF service asks about the final name, with the
        // suffix added, which is the file really replaced.
        printForm_->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    } else {
        if (!Q_Registro)
            throw veska::Error(QStringLiteral("Não há consulta para exportar para a planilha."));
        printForm_->exportar_excel2(*Q_Registro, caminho->text());
    }
}
