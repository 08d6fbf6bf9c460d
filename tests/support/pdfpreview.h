#pragma once
// A stand-in for the preview window: what the window would show is printed
// into a PDF file instead, the reports shown are counted and, when asked, the
// pages' text is kept (pdftotext -layout).
//
//   forms::setPreviewWindowFactory([this] {
//       return std::make_unique<PdfPreview>(dir.filePath("preview.pdf"), &shown, &pages);
//   });
//   // a PdfPreview made without a path writes into a folder of its own
#include "forms/printservices.h"
#include "platform/report/devices.h"
#include "platform/report/report.h"
#include "tests/support/pdftext.h"

#include <QStringList>
#include <QTemporaryDir>

namespace veska::test {

class PdfPreview : public forms::PreviewWindow {
public:
    explicit PdfPreview(const QString& path = {}, int* shown = nullptr,
                        QStringList* pages = nullptr)
        : path_(path.isEmpty() ? folder_.filePath(QStringLiteral("relatorio.pdf")) : path),
          shown_(shown), pages_(pages) {}
    void Execute(report::Report& report) override {
        report::PdfFileDevice pdf(path_);
        report.print(pdf);
        if (pages_)
            *pages_ = pdfPages(path_);
        if (shown_)
            ++*shown_;
    }

private:
    QTemporaryDir folder_;
    QString path_;
    int* shown_;
    QStringList* pages_;
};

} // namespace veska::test
