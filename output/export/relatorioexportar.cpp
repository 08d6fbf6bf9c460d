#include "output/export/relatorioexportar.h"

#include "forms/handlers.h"
#include "forms/print_form5.h"
#include "forms/toolbar.h"
#include "output/export/messages.h"
#include "output/export/savedialog.h"
#include "platform/app/application.h"
#include "platform/error.h"
#include "ui_relatorioexportar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIconEngine>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

using veska::app::Application;

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

namespace {

// The chooser button's glyph: an open folder, drawn in the toolbar glyphs'
// colours on their 16 x 16 grid.
class FolderIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const bool enabled = mode != QIcon::Disabled;
        const QColor outline = enabled ? QColor(0x34, 0x49, 0x5e) : QColor(0xa0, 0xa0, 0xa0);
        const QColor back = enabled ? QColor(0xe0, 0xa8, 0x3a) : QColor(0xd8, 0xd8, 0xd8);
        const QColor front = enabled ? QColor(0xf6, 0xcd, 0x6a) : QColor(0xe8, 0xe8, 0xe8);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(rect.width(), rect.height());
        painter->translate(rect.x() + (rect.width() - side) / 2.0,
                           rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 16.0, side / 16.0);
        QPen pen(outline, std::max(1.0, 16.0 / side));
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(back);
        painter->drawPolygon(
            QPolygonF({{1.5, 3}, {6, 3}, {7.5, 4.5}, {13.5, 4.5}, {13.5, 13.5}, {1.5, 13.5}}));
        painter->setBrush(front);
        painter->drawPolygon(QPolygonF({{1.5, 13.5}, {4, 7}, {15.5, 7}, {13.5, 13.5}}));
        painter->restore();
    }
    QIconEngine* clone() const override { return new FolderIconEngine; }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
};

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent)
    : TF_Consult_Form5(parent), ui_(std::make_unique<Ui::U_RelatorioExportar>()) {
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
    b_arquivo->setIcon(QIcon(new FolderIconEngine));
    b_arquivo->setIconSize(QSize(16, 16));

    SaveDialog1 = new veska::exporting::SaveDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->DefaultExt = QStringLiteral("xlsx");

    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setGlyph(veska::forms::Glyph::Exportar);
    b_detalhe->hide();
    b_imprime->hide();

    veska::forms::bindClick(b_arquivo, this, &TF_RelatorioExportar::b_arquivoClick);
    FormCreate(this);
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
    FormDestroy(this);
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
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::FormDestroy(QObject* Sender) {
    TF_Consult_Form5::FormDestroy(Sender);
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
    if (cxComboFormaExportar->currentIndex() != 0) {
        if (!ppRelatorio)
            throw veska::Error(QStringLiteral("Não há relatório para exportar em PDF."));
        printForm_->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    } else {
        if (!Q_Registro)
            throw veska::Error(QStringLiteral("Não há consulta para exportar para a planilha."));
        printForm_->exportar_excel2(*Q_Registro, caminho->text());
    }
}
