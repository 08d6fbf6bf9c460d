// The PDF device's own writer against QPainter on QPdfWriter, on the same
// pages: pdftotext reads the same text, pdftoppm draws the same pixels
// (within anti-aliasing), qpdf finds the file sound, and every font is
// embedded with its map back to Unicode.
#include "reporttestsupport.h"
#include "samplereports.h"

#include "platform/report/devices.h"
#include "platform/report/pagepainter.h"
#include "platform/report/pdfdocument.h"
#include "platform/report/reportengine.h"

#include <QBuffer>
#include <QDir>
#include <QPainterPath>
#include <QRegularExpression>

#include "tests/support/pdfcompare.h"
#include <gtest/gtest.h>

using namespace veska::report;
using namespace reporttest;
using veska::test::comparePages;
using veska::test::runTool;
using veska::test::writeThroughQPdfWriter;

namespace {

// Shortens calls for the samples of this file, which share the "pdf" argument. The call inside has
// to stay qualified: in this namespace the one-argument function hides the two-argument one that
// the using directive brings in.
QString samplePath(const QString& name) {
    return reporttest::samplePath("pdf", name);
}

// A drawing of the kinds a chart makes: filled and stroked paths, a clip,
// transparency, a cosmetic pen, a turned text and plain texts.
class DrawingPicture final : public PagePicture {
public:
    // Draws in local coordinates after moving the origin to the rectangle's corner. The painter
    // comes back translated, clipped and with the last pen and font set; just the turned text is
    // wrapped in save and restore.
    void paint(QPainter& painter, const QRectF& rect) const override {
        painter.translate(rect.topLeft());
        // Set after the translation, so the clip starts at 0, 0 and not at the rectangle's place
        // on the page.
        painter.setClipRect(QRectF(0, 0, rect.width(), rect.height()));
        painter.setPen(QPen(QColor(40, 80, 160), 1.5));
        // An alpha of 60 out of 255 lets about 24 percent of the red through, so the fill has to
        // be blended with what lies below it.
        painter.setBrush(QColor(230, 0, 0, 60));
        QPainterPath wave;
        wave.moveTo(0, rect.height() / 2);
        wave.cubicTo(rect.width() / 3, 0, rect.width() * 2 / 3, rect.height(), rect.width() + 40,
                     rect.height() / 2); // runs past the clip
        // The right side is closed 40 units beyond the clip, so its stroke never shows and the
        // fill ends at the clip edge. With a width of 475 the path reaches 515.
        wave.lineTo(rect.width() + 40, rect.height());
        wave.lineTo(0, rect.height());
        wave.closeSubpath();
        painter.drawPath(wave);
        // Width 0 makes the pen cosmetic in Qt: one device pixel wide whatever the scale, unlike
        // the 1.5 and 0.8 pens, which scale with the painter.
        QPen cosmetic(Qt::darkGreen, 0);
        painter.setPen(cosmetic);
        painter.drawLine(QPointF(0, 10), QPointF(rect.width(), 10));
        painter.setPen(QPen(Qt::black, 0.8, Qt::DashLine));
        // The translucent red brush of the wave is still set; without this the ellipse would be
        // filled as well.
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect.width() - 60, 5, 50, 30));
        QFont font(QStringLiteral("Arial"));
        // A pixel size is counted in the painter's own units. A point size would depend on the
        // resolution of the device painted on, which may differ between the two writers.
        font.setPixelSize(9);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(8, 28), QStringLiteral("Saldo por dia – março ✓"));
        painter.save();
        // The origin moves to the bottom left first and the axes turn afterwards, so the word runs
        // upwards from that corner. In the other order the offset itself would be turned.
        painter.translate(8, rect.height() - 8);
        painter.rotate(-90);
        painter.drawText(QPointF(0, 0), QStringLiteral("Valor"));
        painter.restore();
    }
};

// A page with every kind of item the layouts draw.
Page everyKindOfItem() {
    Page page;
    page.number = 1;
    // A4 in points: 210 mm / 25.4 * 72 = 595.276 and 297 mm / 25.4 * 72 = 841.89. The rectangles
    // below use the same unit, from the top down.
    page.size = QSizeF(595.276, 841.89);
    const auto text = [&page](QString s, QRectF rect, QFont font, Qt::Alignment alignment,
                              QColor color = Qt::black) {
        DisplayItem item;
        item.kind = DisplayItem::Kind::Text;
        item.text = std::move(s);
        item.rect = rect;
        item.font = std::move(font);
        item.alignment = alignment;
        item.color = std::move(color);
        page.items.push_back(std::move(item));
    };
    // A default QColor, which Qt treats as invalid, stands for a missing outline or fill in the
    // calls below.
    const auto shape = [&page](DisplayItem::Kind kind, QRectF rect, QColor outline, QColor fill,
                               qreal width, qreal radius = 0, Qt::PenStyle style = Qt::SolidLine) {
        DisplayItem item;
        item.kind = kind;
        item.rect = rect;
        item.color = std::move(outline);
        item.fill = std::move(fill);
        item.penWidth = width;
        item.radius = radius;
        item.penStyle = style;
        page.items.push_back(std::move(item));
    };
    text("Fluxo de Caixa Analítico", {40, 30, 515, 20}, reportFont("Arial", 16, true),
         Qt::AlignRight);
    text("Centrado em itálico", {40, 60, 515, 12}, reportFont("Arial", 10, false, true),
         Qt::AlignHCenter);
    text("Sublinhado à esquerda", {40, 80, 200, 12}, reportFont("Arial", 9, false, false, true),
         Qt::AlignLeft);
    text("-1.234.567,89", {300, 80, 255, 12}, reportFont("Arial", 9, true), Qt::AlignRight,
         QColor(200, 0, 0));
    text("Courier: 0123456789", {40, 100, 300, 12}, reportFont("Courier New", 8), Qt::AlignLeft);
    // A sign the report font lacks: Qt draws it in a fallback font.
    text("Conferido ✓ por MARIA", {300, 100, 255, 12}, reportFont("Arial", 8), Qt::AlignRight);
    text("Times: Observação, ação, €, “aspas”", {40, 115, 400, 12},
         reportFont("Times New Roman", 11), Qt::AlignLeft, QColor(0, 0, 160));
    // Rows are 9.5 points apart and the sizes cycle through 7, 7.5 and 8. The last row starts at
    // 140 + 29 * 9.5 = 415.5 and ends at 424.5, clear of the shapes at 440.
    for (int i = 0; i < 30; ++i)
        text(QString("%1/03/2024  NF %2  CLIENTE %3 COMÉRCIO LTDA")
                 .arg(i + 1)
                 .arg(1000 + i * 7)
                 .arg(i),
             {40, 140.0 + i * 9.5, 300, 9}, reportFont("Arial", 7 + (i % 3) * 0.5), Qt::AlignLeft);
    // Amounts on the same baselines grid as the rows to the left, with alternating signs: 150,25,
    // then -300,50, then 450,75. QString::number always writes a point, hence the replacement.
    for (int i = 0; i < 30; ++i)
        text(QString::number(150.25 * (i + 1) * (i % 2 ? -1 : 1), 'f', 2).replace('.', ','),
             {350, 140.0 + i * 9.5, 200, 9}, reportFont("Arial", 7), Qt::AlignRight);
    shape(DisplayItem::Kind::Rectangle, {40, 440, 200, 40}, Qt::black, QColor(235, 235, 235), 1);
    shape(DisplayItem::Kind::Rectangle, {260, 440, 120, 40}, QColor(0, 100, 0), QColor(), 2, 8);
    shape(DisplayItem::Kind::Ellipse, {400, 440, 80, 40}, Qt::blue, QColor(255, 255, 0), 0.75);
    // Fill alone: no outline colour, no pen width, and a black that is partly transparent.
    shape(DisplayItem::Kind::Rectangle, {490, 440, 60, 40}, QColor(), QColor(0, 0, 0, 80), 0);
    const auto line = [&page](QPointF from, QPointF to, qreal width, Qt::PenStyle style) {
        DisplayItem item;
        item.kind = DisplayItem::Kind::Line;
        // The two points are kept as opposite corners. A level or upright line therefore has a
        // rectangle without height or width, which QRectF reports as empty.
        item.rect = QRectF(from, to);
        item.penWidth = width;
        item.penStyle = style;
        page.items.push_back(std::move(item));
    };
    line({40, 500}, {555, 500}, 1.5, Qt::SolidLine);
    line({40, 510}, {555, 510}, 0.75, Qt::DashLine);
    line({40, 520}, {555, 520}, 1, Qt::DotLine);
    line({40, 530}, {40, 580}, 0.2, Qt::SolidLine);
    DisplayItem link;
    link.kind = DisplayItem::Kind::Link;
    // The same rectangle as the first of the thirty rows, so the link lies over text that is
    // already drawn.
    link.rect = QRectF(40, 140, 300, 9);
    link.text = "doc:1";
    page.items.push_back(link);
    DisplayItem picture;
    picture.kind = DisplayItem::Kind::Picture;
    picture.rect = QRectF(60, 600, 475, 180);
    picture.picture = std::make_shared<DrawingPicture>();
    page.items.push_back(picture);
    text("Página 1 de 1", {40, 800, 515, 10}, reportFont("Arial", 8), Qt::AlignRight);
    return page;
}

// Needs at least one page, since the document takes its size from the first. Each page is copied
// because addPage consumes its argument, which leaves the caller's pages unchanged for a second
// writer.
void writeThroughDevice(const std::vector<Page>& pages, const QString& path) {
    PdfFileDevice device(path);
    device.beginDocument({.title = "Relatório", .pageSize = pages.front().size});
    for (Page page : pages)
        device.addPage(std::move(page));
    device.endDocument();
}

// Holds a function and not the pages, so a report is laid out when its test runs and not while the
// cases are being registered.
struct PagesCase {
    const char* name;
    std::function<std::vector<Page>()> pages;
};

// The pages as the engine hands them to a device: the texts that name the
// page count still wait for it.
std::vector<Page> pagesAsTheyCome(Report& report) {
    class Keeper final : public PageSink {
    public:
        void beginDocument(const DocumentInfo&) override {}
        void addPage(Page&& page) override { pages.push_back(std::move(page)); }
        void endDocument() override {}
        std::vector<Page> pages;
    } keeper;
    ReportEngine(report).generate(keeper);
    // The pages are a member of a local object, which a plain return would copy; the move hands
    // them over.
    return std::move(keeper.pages);
}

class PdfAgainstQPdfWriter : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PdfAgainstQPdfWriter, ReadsBackAsQtsOwnPdfDoes) {
    const std::vector<Page> pages = GetParam().pages();
    ASSERT_FALSE(pages.empty());
    const QString name = GetParam().name;
    const QString ours = samplePath(name + ".pdf");
    const QString qt = samplePath(name + "-qt.pdf");
    writeThroughDevice(pages, ours);
    // Qt paints each page once: the page count is written into its pages
    // beforehand; ours writes it at the end of the file.
    std::vector<Page> complete = pages;
    // Works on the copy, after our file was written from the untouched pages, so our device still
    // had to fill in the count itself.
    for (Page& page : complete)
        page.resolvePageCount(int(complete.size()));
    ASSERT_TRUE(writeThroughQPdfWriter(complete, qt));

    // The same text, column for column.
    EXPECT_EQ(pdfPages(ours), pdfPages(qt));

    // The same pixels within anti-aliasing, at a resolution that shows a
    // misplaced glyph or rule.
    for (int page = 1; page <= std::min<int>(2, int(pages.size())); ++page) {
        SCOPED_TRACE(page);
        const auto c =
            comparePages(ours, qt, page, 110, samplePath(name + "-" + QString::number(page)));
        ASSERT_TRUE(c.rendered);
        // The limit is a share of the page: out of 1,000,000 pixels, 999 may differ and 1,000 may
        // not.
        EXPECT_LT(c.differingShare(), 0.001) << c.differing << " of " << c.pixels << " pixels";
    }

    // A sound file, every font embedded with its Unicode map.
    const auto [check, checked] = runTool("qpdf", {"--check", ours});
    EXPECT_EQ(check, 0) << checked.toStdString();
    EXPECT_FALSE(checked.contains("WARNING")) << checked.toStdString();
    const auto [fontsExit, fonts] = runTool("pdffonts", {ours});
    ASSERT_EQ(fontsExit, 0);
    // pdffonts prints a line of column names and a line of dashes before the first font; mid(2)
    // drops both.
    const QStringList rows = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
    // With no rows the loop below would check nothing and the test would pass without a single
    // font.
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows)
        EXPECT_TRUE(row.contains(QRegularExpression("Identity-H\\s+yes\\s+yes\\s+yes")))
            << row.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, PdfAgainstQPdfWriter,
                         ::testing::Values(PagesCase{"every-kind-of-item",
                                                     [] { return std::vector{everyKindOfItem()}; }},
                                           PagesCase{"daily-cash-flow",
                                                     [] {
                                                         DailyCashFlowSample sample;
                                                         return generate(sample.report());
                                                     }},
                                           PagesCase{"page-count-filled-in-at-the-end",
                                                     [] {
                                                         DailyCashFlowSample sample(400);
                                                         return pagesAsTheyCome(sample.report());
                                                     }},
                                           PagesCase{"landscape-document-list",
                                                     [] {
                                                         DocumentListSample sample(
                                                             DocumentListSample::month(), true,
                                                             true);
                                                         return generate(sample.report());
                                                     }}),
                         [](const auto& info) {
                             // GoogleTest does not accept hyphens in test names, so
                             // "daily-cash-flow" becomes "dailycashflow". The names must still
                             // differ once the hyphens are gone.
                             QString name = info.param.name;
                             return name.remove('-').toStdString();
                         });

// A reader finds the words of the page, accents and signs included, and the
// texts of a picture too.
TEST(PdfFileWriter, TextsAreSearchableWithTheirAccentsAndSigns) {
    const QString path = samplePath("searchable.pdf");
    writeThroughDevice({everyKindOfItem()}, path);
    const QString text = pdfPages(path).join('\n');
    for (const char* words :
         {"Fluxo de Caixa Analítico", "Observação, ação, €, “aspas”", "-1.234.567,89",
          "COMÉRCIO LTDA", "Saldo por dia – março ✓", "Página 1 de 1", "Conferido ✓ por MARIA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << "\n" << text.toStdString();
    const auto [exit, info] = runTool("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Relatório\n"))) << info.toStdString();
    // The page's 595.276 by 841.89 points are expected back as the whole numbers 595 and 842,
    // which pdfinfo recognises as A4.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595 x 842 pts \\(A4\\)")))
        << info.toStdString();
}

// Pages of different sizes keep each its own paper.
TEST(PdfFileWriter, EachPageKeepsItsPaper) {
    Page portrait = everyKindOfItem();
    Page landscape = everyKindOfItem();
    landscape.number = 2;
    // Only the paper is turned, to 841.89 by 595.276. The items keep their places, so those below
    // 595 fall off the page; the test looks at sizes alone.
    landscape.size = portrait.size.transposed();
    const QString path = samplePath("papers.pdf");
    writeThroughDevice({portrait, landscape}, path);
    // With a page range pdfinfo lists a size for each page, in the form "Page 1 size", instead of
    // one for the document.
    const auto [exit, info] = runTool("pdfinfo", {"-f", "1", "-l", "2", path});
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+1 size:\\s+595 x 842")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+2 size:\\s+842 x 595")))
        << info.toStdString();
}

// A device that takes so many bytes and refuses the rest, as a full disk does.
class FillingDevice final : public QIODevice {
public:
    explicit FillingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Takes a block whole or not at all, and a refusal leaves the room as it was. With room for
    // 100, a write of 60 leaves 40, one of 50 fails, and a later one of 30 succeeds. A writer that
    // looked only at its last write could miss the failure.
    qint64 writeData(const char*, qint64 length) override {
        if (length > room_)
            return -1;
        room_ -= length;
        return length;
    }

private:
    qint64 room_;
};

// A write that fails anywhere in the file, in a page, a font or the closing
// table, makes the document fail: it is never reported as written.
TEST(PdfFileWriter, AFailedWriteAnywhereFailsTheDocument) {
    DocumentListSample sample(DocumentListSample::month(), true, true);
    const std::vector<Page> pages = generate(sample.report());
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    {
        PdfDocument pdf(&whole, "Relatório");
        for (const Page& page : pages)
            pdf.addPage(page);
        // The size measured below is a fair yardstick only if this complete run succeeded.
        ASSERT_TRUE(pdf.finish());
    }
    const qint64 size = whole.size();
    // Rooms from nothing to one byte short. For a file of 30,000 bytes they are 0, 100, 10,000,
    // 29,700 and 29,999. The last one relies on the same pages giving a file at least as long on
    // every run.
    for (const qint64 room : {qint64(0), qint64(100), size / 3, size - 300, size - 1}) {
        SCOPED_TRACE(room);
        FillingDevice device(room);
        PdfDocument pdf(&device, "Relatório");
        for (const Page& page : pages)
            pdf.addPage(page);
        // The results of the addPage calls are not looked at, so an early failure has to be
        // remembered until finish reports it.
        EXPECT_FALSE(pdf.finish());
    }
}

} // namespace
