// The library's glyphs and emblems as pictures: each named glyph draws its own
// picture inside the square it is given, the icon and the direct painting
// agree, a disabled glyph is the same shape in greys, the grid header marks
// point the way asked, and the error dialog's emblems keep their place and
// proportions.
#include "controls/emblems.h"
#include "controls/paintedicon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <functional>

using namespace veska::controls;

namespace {

struct NamedGlyph {
    const char* name;
    Glyph glyph;
};

const NamedGlyph kGlyphs[] = {
    {"Sair", Glyph::Sair},
    {"Localiza", Glyph::Localiza},
    {"Detalhe", Glyph::Detalhe},
    {"Imprime", Glyph::Imprime},
    {"Grafico", Glyph::Grafico},
    {"Visualiza", Glyph::Visualiza},
    {"Exportar", Glyph::Exportar},
    {"Envia", Glyph::Envia},
    {"PreviewSair", Glyph::PreviewSair},
    {"FirstPage", Glyph::FirstPage},
    {"PriorPage", Glyph::PriorPage},
    {"NextPage", Glyph::NextPage},
    {"LastPage", Glyph::LastPage},
    {"FindPrevious", Glyph::FindPrevious},
    {"FindNext", Glyph::FindNext},
    {"FindClose", Glyph::FindClose},
    {"Ok", Glyph::Ok},
    {"Cancela", Glyph::Cancela},
    {"LookupLocaliza", Glyph::LookupLocaliza},
    {"SelecionarTodos", Glyph::SelecionarTodos},
    {"DesmarcarTodos", Glyph::DesmarcarTodos},
    {"InverterSelecao", Glyph::InverterSelecao},
    {"Folder", Glyph::Folder},
    {"Calendar", Glyph::Calendar},
};

QImage blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Paints the glyph into `square` of a transparent image of `size`.
QImage painted(Glyph glyph, QSize size, const QRectF& square, bool enabled = true) {
    QImage image = blank(size);
    QPainter p(&image);
    paintGlyph(p, square, glyph, enabled);
    p.end();
    return image;
}

int opaquePixels(const QImage& image, int threshold = 128) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > threshold;
    return count;
}

// The smallest rectangle holding every pixel more than faintly drawn.
QRect drawnBounds(const QImage& image, int threshold = 40) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > threshold)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(Glyphs, EachDrawsAPictureOfItsOwnAtEverySize) {
    for (const int side : {12, 16, 20, 32}) {
        QList<QImage> drawn;
        for (const NamedGlyph& g : kGlyphs) {
            SCOPED_TRACE(std::string(g.name) + " at " + std::to_string(side));
            const QImage image = painted(g.glyph, QSize(side, side), QRectF(0, 0, side, side));
            // A tenth of the square at least: a glyph left out of the
            // painter's switch draws nothing at all.
            EXPECT_GT(opaquePixels(image), side * side / 10);
            EXPECT_FALSE(drawn.contains(image)) << "repeats another glyph";
            drawn << image;
        }
    }
}

TEST(Glyphs, NoneDrawsNothing) {
    EXPECT_EQ(opaquePixels(painted(Glyph::None, QSize(16, 16), QRectF(0, 0, 16, 16)), 0), 0);
    const QPixmap icon = glyphIcon(Glyph::None).pixmap(QSize(16, 16));
    EXPECT_EQ(opaquePixels(icon.toImage(), 0), 0);
}

TEST(Glyphs, StayInsideTheirSquareWherePlaced) {
    // Each square in a larger image, off the origin and off the pixel grid.
    const struct {
        const char* name;
        QRectF square;
    } squares[] = {
        {"16 at an offset", QRectF(10, 7, 16, 16)},
        {"20 at a half pixel", QRectF(8.5, 6.5, 20, 20)},
        {"a large one", QRectF(4, 4, 48, 48)},
    };
    for (const auto& s : squares)
        for (const NamedGlyph& g : kGlyphs) {
            SCOPED_TRACE(std::string(g.name) + ", " + s.name);
            const QImage image = painted(g.glyph, QSize(64, 64), s.square);
            const QRect bounds = drawnBounds(image);
            EXPECT_TRUE(s.square.adjusted(-0.5, -0.5, 0.5, 0.5).contains(QRectF(bounds)))
                << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x"
                << bounds.height();
            // And the glyph spans its square one way at least, rather than
            // sitting in a corner of it.
            EXPECT_GE(std::max(bounds.width(), bounds.height()), s.square.width() * 0.6);
        }
}

TEST(Glyphs, TheIconPaintsWhatThePainterPaints) {
    for (const NamedGlyph& g : kGlyphs) {
        SCOPED_TRACE(g.name);
        const QIcon icon = glyphIcon(g.glyph);
        for (const bool enabled : {true, false}) {
            const QImage fromIcon =
                icon.pixmap(QSize(20, 20), enabled ? QIcon::Normal : QIcon::Disabled)
                    .toImage()
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(fromIcon, painted(g.glyph, QSize(20, 20), QRectF(0, 0, 20, 20), enabled))
                << (enabled ? "enabled" : "disabled");
        }
        // A button that is wider than tall gets the square in its middle.
        const QImage wide = icon.pixmap(QSize(30, 20))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(wide, painted(g.glyph, QSize(30, 20), QRectF(5, 0, 20, 20)));
    }
}

TEST(Glyphs, ADisabledGlyphIsTheSameShapeInLightGreys) {
    for (const NamedGlyph& g : kGlyphs) {
        SCOPED_TRACE(g.name);
        const QImage normal = painted(g.glyph, QSize(24, 24), QRectF(0, 0, 24, 24));
        const QImage grey = painted(g.glyph, QSize(24, 24), QRectF(0, 0, 24, 24), false)
                                .convertToFormat(QImage::Format_ARGB32);
        int greyPixels = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const QRgb c = grey.pixel(x, y);
                // The shape: grey exactly where the glyph draws (at four
                // fifths of its opacity, so the faintest edge pixels go).
                const bool drawnThere = qAlpha(normal.pixel(x, y)) * 4 / 5 > 0;
                EXPECT_EQ(qAlpha(c) > 0, drawnThere) << x << "," << y;
                if (qAlpha(c) == 0)
                    continue;
                EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << x << "," << y;
                // Light where it shows (the faintest edge pixels lose their
                // shade to rounding).
                if (qAlpha(c) > 64) {
                    EXPECT_GE(qGray(c), 150) << x << "," << y;
                }
                ++greyPixels;
            }
        EXPECT_GT(greyPixels, 0);
    }
}

TEST(Glyphs, ASheetOfEveryGlyphToLookAt) {
    QString folder = qEnvironmentVariable("VESKA_SCREENSHOTS");
    if (folder.isEmpty())
        folder = QStringLiteral(VESKA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    const int count = int(std::size(kGlyphs));
    QImage sheet(count * 40 + 8, 84, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < count; ++i) {
        paintGlyph(p, QRectF(8 + i * 40, 4, 32, 32), kGlyphs[i].glyph);
        paintGlyph(p, QRectF(8 + i * 40, 44, 32, 32), kGlyphs[i].glyph, false);
    }
    p.end();
    EXPECT_TRUE(sheet.save(folder + QStringLiteral("/controls-glyphs.png")));
}

// How wide the drawing is along one row or one column of pixels.
int spanOfRow(const QImage& image, int y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += qAlpha(image.pixel(x, y)) > 40;
    return n;
}
int spanOfColumn(const QImage& image, int x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += qAlpha(image.pixel(x, y)) > 40;
    return n;
}

// The header marks point the way they are asked to: a triangle is wide at its
// base, an arrow at its head; each stays in the box or about the centre it is
// given.
TEST(GridMarks, PointTheWayAskedInsideTheirPlace) {
    const QRectF box(6, 6, 8, 8);
    enum class WideEnd { Top, Bottom, Left };
    const struct {
        const char* name;
        std::function<void(QPainter&)> paint;
        WideEnd wide;
    } cases[] = {
        {"drop-down, down", [&](QPainter& p) { paintDropDownMark(p, box, true, Qt::black); },
         WideEnd::Top},
        {"drop-down, up", [&](QPainter& p) { paintDropDownMark(p, box, false, Qt::black); },
         WideEnd::Bottom},
        {"sort, descending", [&](QPainter& p) { paintSortMark(p, box.center(), true); },
         WideEnd::Bottom},
        {"sort, ascending", [&](QPainter& p) { paintSortMark(p, box.center(), false); },
         WideEnd::Top},
        {"row pointer", [&](QPainter& p) { paintRowPointer(p, box); }, WideEnd::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = blank(QSize(20, 20));
        QPainter p(&image);
        c.paint(p);
        p.end();
        const QRect drawn = drawnBounds(image);
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_TRUE(box.adjusted(-1, -2, 1, 2).contains(QRectF(drawn)));
        if (c.wide == WideEnd::Left) {
            EXPECT_GT(spanOfColumn(image, drawn.left()), spanOfColumn(image, drawn.right()));
            continue;
        }
        // The widest row of each half.
        int top = 0;
        int bottom = 0;
        for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
            int& half = y < drawn.center().y() ? top : bottom;
            half = std::max(half, spanOfRow(image, y));
        }
        EXPECT_EQ(top > bottom, c.wide == WideEnd::Top) << top << " vs " << bottom;
    }
}

TEST(Emblems, TheBadgeKeepsItsProportionsInTheMiddleOfItsArea) {
    const struct {
        const char* name;
        QSize area;
    } areas[] = {{"square", {62, 62}}, {"wide", {100, 62}}, {"tall", {62, 100}}};
    for (const auto& a : areas) {
        SCOPED_TRACE(a.name);
        QImage image = blank(a.area);
        QPainter p(&image);
        veska::controls::paintBadge(p, QRectF(QPointF(0, 0), QSizeF(a.area)));
        p.end();
        // The white disc's bounds, past its soft shadow.
        const QRect disc = drawnBounds(image, 200);
        EXPECT_NEAR(disc.width(), disc.height(), 2);
        EXPECT_NEAR(disc.center().x(), a.area.width() / 2.0, 2);
        EXPECT_NEAR(disc.center().y(), a.area.height() / 2.0, 3);
        EXPECT_GT(disc.width(), 50);
        EXPECT_LE(disc.width(), 62);
    }
}

TEST(Emblems, TheLogotypeIsCentredInItsArea) {
    const QRectF areas[] = {QRectF(0, 0, 148, 198), QRectF(20, 40, 148, 300)};
    for (const QRectF& area : areas) {
        SCOPED_TRACE(area.height());
        QImage image = blank(QSize(200, 360));
        QPainter p(&image);
        veska::controls::paintLogotype(p, area);
        p.end();
        const QRect drawn = drawnBounds(image);
        EXPECT_TRUE(area.contains(QRectF(drawn)));
        EXPECT_NEAR(drawn.center().x(), area.center().x(), 2);
        EXPECT_NEAR(drawn.center().y(), area.center().y(), 3);
        // The mark, the word and the line under it: a block about 92 high.
        EXPECT_NEAR(drawn.height(), 92, 6);
    }
}

} // namespace
