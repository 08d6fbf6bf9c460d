// How the windows look: captions that fit their buttons, glyphs that do not
// run into captions, the design font or its metric twin, and screenshots of a
// report window and a consultation window to look at (written to
// <build>/screenshots/forms-*.png).
#include "controls/numedit.h"
#include "forms/consult_form5.h"
#include "forms/formstyle.h"
#include "forms/glyphs.h"
#include "forms/print_form5.h"
#include "forms/toolbar.h"
#include "tests/forms/formtestsupport.h"
#include "tests/support/tempdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFontInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using veska::forms::Glyph;
using veska::forms::SpeedButton;
using veska::test::showActive;

namespace {

QString screenshotPath(const QString& name) {
    const QString dir = QStringLiteral(VESKA_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + "/forms-" + name + ".png";
}

// Every shown toolbar button: caption and glyph inside the button, apart,
// the caption not clipped.
void expectButtonsFinished(QWidget* window) {
    const auto buttons = window->findChildren<SpeedButton*>();
    int shown = 0;
    for (SpeedButton* b : buttons) {
        if (!b->isVisible())
            continue;
        ++shown;
        SCOPED_TRACE(b->objectName().toStdString());
        const QRect caption = b->captionRect();
        const QRect glyph = b->glyphRect();
        EXPECT_TRUE(b->rect().contains(caption)) << "caption leaves the button";
        EXPECT_TRUE(b->rect().contains(glyph)) << "glyph leaves the button";
        EXPECT_LE(glyph.bottom(), caption.top()) << "glyph runs into the caption";
        EXPECT_GE(glyph.width(), 16) << "glyph too small to read";
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->displayCaption()), b->width() - 4)
            << "caption clipped: " << b->displayCaption().toStdString();
    }
    EXPECT_GT(shown, 0);
}

// A report window laid out as the cash-flow parameters are.
class TF_RelatorioAmostra : public TF_Print_Form5 {
public:
    TF_RelatorioAmostra() {
        setWindowTitle("Relatório Fluxo de Caixa");
        auto* content = new QWidget;
        auto* outer = new QVBoxLayout(content);
        outer->setContentsMargins(12, 10, 12, 10);
        auto* fields = new QFormLayout;
        fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* local = new QComboBox;
        local->addItem("<Todas>");
        local->setMinimumWidth(356);
        fields->addRow("Empresa Local", local);
        auto* empresas = new QHBoxLayout;
        auto* memo = new QPlainTextEdit;
        memo->setFixedSize(73, 59);
        empresas->addWidget(memo);
        auto* todas = new QLabel("< Todas >");
        todas->setStyleSheet("color: navy; font-weight: bold");
        empresas->addWidget(todas);
        empresas->addStretch();
        fields->addRow("Empresa", empresas);
        auto* periodo = new QHBoxLayout;
        for (int days : {0, 30}) {
            auto* date = new QDateEdit(QDate(2024, 3, 5).addDays(days));
            date->setDisplayFormat("dd/MM/yyyy");
            periodo->addWidget(date);
        }
        periodo->addStretch();
        fields->addRow("Período", periodo);
        auto* base = new QDateEdit(QDate(2024, 3, 5));
        base->setDisplayFormat("dd/MM/yyyy");
        fields->addRow("Data Base", base);
        auto* saldo = new TNumEdit;
        saldo->setObjectName("NumEdit1");
        saldo->setValue(15230.75);
        saldo->setFixedWidth(120);
        fields->addRow("Saldo Inicial", saldo);
        outer->addLayout(fields);
        auto* options = new QGroupBox("Opções de Impressão");
        QFont bold = options->font();
        bold.setBold(true);
        options->setFont(bold);
        auto* grid = new QVBoxLayout(options);
        auto* formato = new QHBoxLayout;
        formato->addWidget(new QLabel("Formato"));
        auto* sintetico = new QRadioButton("Sintético");
        sintetico->setChecked(true);
        formato->addWidget(sintetico);
        formato->addWidget(new QRadioButton("Analítico"));
        formato->addStretch();
        grid->addLayout(formato);
        auto* previsoes = new QHBoxLayout;
        previsoes->addWidget(new QLabel("Previsões"));
        previsoes->addWidget(new QCheckBox("Compras Suprimentos"));
        previsoes->addWidget(new QCheckBox("Compras Gado"));
        previsoes->addStretch();
        grid->addLayout(previsoes);
        for (QWidget* child : options->findChildren<QWidget*>())
            child->setFont(font());
        outer->addWidget(options);
        outer->addStretch();
        setClientWidget(content);
        setClientSize(508, 404);
    }
};

class TF_ConsultaAmostra : public TF_Consult_Form5 {
public:
    explicit TF_ConsultaAmostra(veska::data::Query* query) {
        setWindowTitle("Inconsistências Contábeis");
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* grid = new veska::forms::DataGrid;
        grid->setObjectName("DBGrid1");
        grid->setQuery(query);
        grid->setColumns({{"CODIGO_EMPRESA", "Empresa", 76},
                          {"DATA", "Data", 74},
                          {"CHAVE", "Chave", 69},
                          {"ESPECIE", "Espécie", 126},
                          {"DOCUMENTO", "Documento", 146},
                          {"DESCRICAO", "Descrição", 0}});
        layout->addWidget(grid);
        setClientWidget(content);
        setClientSize(720, 300);
        bindCliqueTitulo(grid);
    }
};

TEST(Look, AReportWindowLooksFinished) {
    TF_RelatorioAmostra form;
    ASSERT_TRUE(showActive(&form));
    expectButtonsFinished(&form);
    EXPECT_EQ(form.size(), QSize(508, 404));
    EXPECT_TRUE(form.grab().save(screenshotPath("print-form")));
}

TEST(Look, AConsultationWindowLooksFinished) {
    veska::test::TempDatabase db;
    db.exec("create table \"veska_fis.inconsistencia_contabilizacao\"(codigo_empresa integer, "
            "data date, chave integer, especie varchar(30), documento varchar(20), "
            "descricao_erro varchar(4000))");
    db.exec("insert into \"veska_fis.inconsistencia_contabilizacao\" values "
            "(1, 45356, 10231, 'Nota Fiscal Entrada', '000123-1', "
            "'Conta contábil não informada para o produto 4471'), "
            "(1, 45357, 10232, 'Título a Pagar', 'DUP 8841/2', "
            "'Centro de custo inativo na data do lançamento'), "
            "(2, 45358, 10240, 'Borderô', 'BRD 77', 'Histórico padrão 31 não cadastrado')");
    veska::data::Query query;
    query.setSql({"select i.codigo_empresa, i.data, i.chave, i.especie, i.documento,",
                  "       substr(i.descricao_erro, 1, 250) descricao",
                  "from veska_fis.inconsistencia_contabilizacao i", "order by data, especie"});
    query.setFieldType("DATA", veska::data::FieldType::Date);
    query.open();
    TF_ConsultaAmostra form(&query);
    ASSERT_TRUE(showActive(&form));
    expectButtonsFinished(&form);
    form.b_detalhe->setEnabled(false); // one button as a disabled one looks
    EXPECT_TRUE(form.grab().save(screenshotPath("consult-form")));
    EXPECT_EQ(form.findChild<veska::forms::DataGrid*>()->cellText(0, 1), "05/03/2024");
}

TEST(Look, HoveredPressedAndDisabledButtonsStandApart) {
    TF_Consult_Form5 form;
    ASSERT_TRUE(showActive(&form));
    const QImage idle = form.B_Localiza->grab().toImage();
    QTest::mouseMove(form.B_Localiza, form.B_Localiza->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(form.B_Localiza->underMouse(), 1000);
    const QImage hovered = form.B_Localiza->grab().toImage();
    form.b_imprime->setDown(true);
    form.b_detalhe->setEnabled(false);
    const QImage pressed = form.b_imprime->grab().toImage();
    EXPECT_NE(idle, hovered);
    EXPECT_NE(hovered, pressed);
    // The toolbar three times as large, to look at the states closely.
    const QPixmap strip = form.Panel_ToolBar->grab(QRect(0, 0, 280, form.Panel_ToolBar->height()));
    EXPECT_TRUE(strip.scaledToWidth(strip.width() * 3, Qt::FastTransformation)
                    .save(screenshotPath("toolbar-states")));
    form.b_imprime->setDown(false);
}

TEST(Look, WindowsUseTheDesignFontOrItsMetricTwin) {
    TF_Print_Form5 form;
    const QFontInfo info(form.font());
    EXPECT_EQ(info.pixelSize(), 11);
    // The design font is not on Linux; Liberation Sans has Arial's widths.
    EXPECT_TRUE(info.family() == "MS Sans Serif" || info.family() == "Liberation Sans")
        << info.family().toStdString();
    EXPECT_TRUE(QFontInfo(form.B_Sair->font()).bold());
    EXPECT_EQ(form.B_Sair->palette().color(QPalette::ButtonText), QColor(0, 0, 0x80));
}

TEST(Look, EveryGlyphDrawsItsOwnPictureAndAGreyDisabledOne) {
    const Glyph glyphs[] = {Glyph::Sair,    Glyph::Localiza,  Glyph::Detalhe,  Glyph::Imprime,
                            Glyph::Grafico, Glyph::Visualiza, Glyph::Exportar, Glyph::Envia};
    QList<QImage> drawn;
    QImage sheet(16 * 2 * 8 + 8 * 9, 40, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    int x = 8;
    for (Glyph g : glyphs) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        veska::forms::paintGlyph(p, QRectF(0, 0, 16, 16), g);
        p.end();
        int opaque = 0;
        for (int yy = 0; yy < 16; ++yy)
            for (int xx = 0; xx < 16; ++xx)
                opaque += qAlpha(image.pixel(xx, yy)) > 128;
        EXPECT_GT(opaque, 40) << "glyph " << int(g) << " draws almost nothing";
        EXPECT_FALSE(drawn.contains(image)) << "glyph " << int(g) << " repeats another";
        drawn << image;

        const QPixmap disabled = veska::forms::glyphIcon(g).pixmap(QSize(16, 16), QIcon::Disabled);
        const QImage grey = disabled.toImage().convertToFormat(QImage::Format_ARGB32);
        bool allGrey = true;
        for (int yy = 0; yy < 16; ++yy)
            for (int xx = 0; xx < 16; ++xx) {
                const QRgb c = grey.pixel(xx, yy);
                allGrey =
                    allGrey && (qAlpha(c) == 0 || (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)));
            }
        EXPECT_TRUE(allGrey) << "glyph " << int(g);
        // A sheet of every glyph at twice the size, to look at.
        veska::forms::paintGlyph(sheetPainter, QRectF(x, 4, 32, 32), g);
        x += 40;
    }
    sheetPainter.end();
    EXPECT_TRUE(sheet.save(screenshotPath("glyphs")));
}

} // namespace

namespace {

// Windows of one class opened one after the other step down and right from
// the centre; at the screen's edge the cascade starts again at the top, one
// step further right; windows of another class do not count, and a window
// too wide for the screen still steps off the one before.
TEST(Look, WindowsOfOneClassCascadeAndStayOnTheScreen) {
    // Two classes of window: frames and labels.
    using Small = QFrame;
    using Wide = QLabel;
    std::vector<std::unique_ptr<QWidget>> windows;
    const auto open = [&](QWidget* w, QSize size) {
        windows.emplace_back(w);
        w->resize(size);
        veska::forms::cascadeOnScreen(w);
        w->show();
        return w->frameGeometry();
    };
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(available.width() / 3, available.height() / 3);
    const QPoint centred = available.center() - QPoint(size.width() / 2, size.height() / 2);
    // An unrelated window in the centre takes no place.
    open(new Wide, size);
    QList<QRect> placed;
    for (int i = 0; i < 40; ++i)
        placed << open(new Small, size);
    const int step = veska::forms::cascadeStep(windows.back().get());
    EXPECT_EQ(placed[0].topLeft(), centred);
    EXPECT_EQ(placed[1].topLeft(), centred + QPoint(step, step));
    bool wrapped = false;
    for (int i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(available.contains(placed[i])) << "window " << i << " leaves the screen";
        for (int j = 0; j < i; ++j)
            EXPECT_NE(placed[i].topLeft(), placed[j].topLeft()) << i << " covers " << j;
        wrapped = wrapped || placed[i].top() == available.top();
    }
    EXPECT_TRUE(wrapped) << "the cascade never started again at the top";

    const QSize tooWide(available.width() + 200, size.height());
    const QRect first = open(new Wide, tooWide);
    const QRect second = open(new Wide, tooWide);
    EXPECT_EQ(second.topLeft() - first.topLeft(), QPoint(step, step));
}

} // namespace
