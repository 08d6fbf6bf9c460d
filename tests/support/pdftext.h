#pragma once
// Reads a PDF back with poppler's tools, a reader we did not write.
//
//   QStringList pages = veska::test::pdfPages("report.pdf");   // pdftotext -layout
//   veska::test::pdfToPng("report.pdf", "page");                // page-1.png, page-2.png, ...
#include <QProcess>
#include <QStringList>

namespace veska::test {

inline QStringList pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    if (text.endsWith(u'\f'))
        text.chop(1);
    return text.split(u'\f');
}

inline bool pdfToPng(const QString& path, const QString& prefix, int dpi = 80) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), path, prefix});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

} // namespace veska::test
