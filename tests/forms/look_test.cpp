// How the windows look: the cash-flow report window as a user sees it
// (controls whole inside the client area, none over another, captions drawn
// in the design font or its metric twin), captions that fit their buttons,
// glyphs that do not run into captions, and screenshots of the report window
// and a consultation window to look at (written to
// <build>/screenshots/forms-*.png).
#include "cashflow/rfluxocaixadorvel.h"
#include "forms/consult_form5.h"
#include "forms/formstyle.h"
#include "forms/glyphs.h"
#include "forms/print_form5.h"
#include "forms/toolbar.h"
#include "tests/forms/formtestsupport.h"
#include "tests/support/erpdatabase.h"
#include "tests/support/erpscenarios.h"
#include "tests/support/tempdatabase.h"
#include "tests/support/windowlook.h"

#include <QDir>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using veska::app::Application;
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

// The cash-flow report window over the hand-made ERP of March 2024, opened
// as the host's menu opens it, on the morning of 04/03/2024.
class CashFlowWindowLook : public ::testing::Test {
protected:
    void SetUp() override {
        erp.exec(veska::test::scenario::marchErp());
        veska::data::Query company;
        company.setSql("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(1); END;");
        company.execSQL();
        Application::instance().clockHandler = [] {
            return QDateTime(QDate(2024, 3, 4), QTime(9, 0));
        };
        form = std::make_unique<TF_RFluxoCaixaDorvel>();
        ASSERT_TRUE(showActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        Application::instance().clockHandler = nullptr;
    }

    veska::test::ErpDatabase erp;
    std::unique_ptr<veska::data::Database> database = erp.component(QStringLiteral("Data_Base"));
    std::unique_ptr<TF_RFluxoCaixaDorvel> form;
};

// The pixels of `area` in a grab that differ from its most common colour.
int drawnPixels(const QImage& grab, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[grab.pixel(x, y)];
    int background = 0;
    for (int n : std::as_const(counts))
        background = std::max(background, n);
    return int(area.width()) * area.height() - background;
}

// A consultation window of the forms layer's own: the toolbar of every
// consultation and a grid of customers, a date column among them.
class TF_ConsultaClientes : public TF_Consult_Form5 {
public:
    explicit TF_ConsultaClientes(veska::data::Query* query) {
        setWindowTitle("Clientes");
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* grid = new veska::forms::DataGrid;
        grid->setObjectName("DBGrid1");
        grid->setQuery(query);
        grid->setColumns(
            {{"CODIGO", "Código", 60}, {"DESDE", "Cliente desde", 90}, {"NOME", "Nome", 0}});
        layout->addWidget(grid);
        setClientWidget(content);
        setClientSize(520, 240);
        bindCliqueTitulo(grid);
    }
};

// The window as a user sees it: it fits on the screen, the toolbar above
// and the parameters under it, every control whole inside the client area,
// none over another, no caption cut.
TEST_F(CashFlowWindowLook, ItsControlsShowWholeInsideTheClientArea) {
    expectButtonsFinished(form.get());
    EXPECT_EQ(veska::test::unfinishedParts(form.get(), form->ClientArea), QStringList());
    const QRect client(form->ClientArea->mapTo(form.get(), QPoint(0, 0)), form->ClientArea->size());
    const QRect toolbar(form->Panel_ToolBar->mapTo(form.get(), QPoint(0, 0)),
                        form->Panel_ToolBar->size());
    EXPECT_FALSE(client.intersects(toolbar)) << "the parameters run under the toolbar";
    EXPECT_TRUE(form->rect().contains(client));
    EXPECT_TRUE(
        QGuiApplication::primaryScreen()->availableGeometry().contains(form->frameGeometry()));
    EXPECT_TRUE(form->grab().save(screenshotPath("cashflow-window")));
}

// Every caption is drawn, in the design font or its metric twin as the
// system resolves it; the exit button's caption stands out dark blue in
// the picture itself.
TEST_F(CashFlowWindowLook, EveryCaptionIsDrawnInTheDesignFont) {
    const QImage shot = form->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    QStringList blank, otherFonts;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form.get()) || !veska::test::isControl(w))
            continue;
        const QFontInfo font(w->font());
        if (font.family() != "MS Sans Serif" && font.family() != "Liberation Sans")
            otherFonts << veska::test::controlName(w) + ": " + font.family();
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->text().trimmed().isEmpty())
            continue;
        const QRect at(label->mapTo(form.get(), QPoint(0, 0)) * ratio, label->size() * ratio);
        if (drawnPixels(shot, at) < 10)
            blank << veska::test::controlName(w);
    }
    EXPECT_EQ(otherFonts, QStringList());
    EXPECT_EQ(blank, QStringList()) << "labels that draw nothing";

    EXPECT_TRUE(QFontInfo(form->B_Sair->font()).bold());
    const QImage exit = form->B_Sair->grab().toImage();
    int navy = 0;
    for (int y = 0; y < exit.height(); ++y)
        for (int x = 0; x < exit.width(); ++x) {
            const QColor c = exit.pixelColor(x, y);
            navy += c.blue() > 90 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_GT(navy, 10) << "the exit caption is not drawn dark blue";
}

TEST(Look, AConsultationWindowLooksFinished) {
    veska::test::TempDatabase db;
    db.exec("create table clientes (codigo integer, desde date, nome varchar(60))");
    db.exec("insert into clientes values (10, 45356, 'Agropecuária Boa Vista'), "
            "(11, 45357, 'Cooperativa Agrícola do Oeste'), (12, 45358, 'Mercado Central')");
    veska::data::Query query;
    query.setSql(QStringLiteral("select codigo, desde, nome from clientes order by codigo"));
    query.setFieldType("DESDE", veska::data::FieldType::Date);
    query.open();
    TF_ConsultaClientes form(&query);
    ASSERT_TRUE(showActive(&form));
    expectButtonsFinished(&form);
    EXPECT_EQ(veska::test::unfinishedParts(&form), QStringList());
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
