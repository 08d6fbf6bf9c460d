#pragma once
// The same pages written twice, by the PDF device and by QPainter on
// QPdfWriter (Qt's own PDF path, which the screen and the printer share),
// then read back by poppler and compared: text and pixels.
//
//   veska::test::writeThroughQPdfWriter(pages, "qt.pdf");
//   PixelComparison c = veska::test::comparePages("ours.pdf", "qt.pdf", 1, 100);
//   EXPECT_LT(c.differingShare(), 0.002);
#include "platform/report/devices.h"
#include "platform/report/pagepainter.h"
#include "tests/support/pdftext.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <cstdlib>
#include <vector>

namespace veska::test {

// The pages painted as the screen and the printer paint them, on a 1200 dpi
// QPdfWriter.
inline bool writeThroughQPdfWriter(const std::vector<report::Page>& pages, const QString& path) {
    QFile file(path);
    if (pages.empty() || !file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setPageLayout(report::pageLayoutFor(pages.front().size));
    QPainter painter(&writer);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(report::pageLayoutFor(pages[i].size));
            writer.newPage();
        }
        report::paintPage(painter, pages[i], 1200 / 72.0);
    }
    return painter.end();
}

// One page of a PDF rendered by pdftoppm; a null image when it failed.
inline QImage renderPage(const QString& path, int page, int dpi, const QString& pngPrefix) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
             QString::number(dpi), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), path, pngPrefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(pngPrefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

struct PixelComparison {
    bool rendered = false; // both pages rendered, at the same size
    qsizetype pixels = 0;
    qsizetype differing = 0; // a channel differs by more than the tolerance
    int largest = 0;         // the largest difference of a channel
    double differingShare() const { return pixels ? double(differing) / double(pixels) : 1.0; }
};

// Page `page` (from 1) of two files at `dpi`; the renderings stay beside
// `pngPrefix` ("-a.png", "-b.png") for a person to look at.
inline PixelComparison comparePages(const QString& a, const QString& b, int page, int dpi,
                                    const QString& pngPrefix, int tolerance = 64) {
    PixelComparison c;
    const QImage first = renderPage(a, page, dpi, pngPrefix + QStringLiteral("-a"));
    const QImage second = renderPage(b, page, dpi, pngPrefix + QStringLiteral("-b"));
    if (first.isNull() || second.isNull() || first.size() != second.size())
        return c;
    c.rendered = true;
    c.pixels = qsizetype(first.width()) * first.height();
    for (int y = 0; y < first.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            const int d =
                std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                          std::abs(qBlue(p[x]) - qBlue(q[x]))});
            c.largest = std::max(c.largest, d);
            c.differing += d > tolerance;
        }
    }
    return c;
}

// A poppler or qpdf tool's exit code and output.
inline std::pair<int, QString> runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return {-1, QString()};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

} // namespace veska::test
