#pragma once
// A PDF document written page by page into a device: the pages' content
// streams are built on the calling thread (a picture paints with QPainter
// there) and compressed in worker threads; they reach the file in order.
// The fonts are embedded once each, at the end, as subsets of the glyphs
// the pages drew. Texts that name the page count ("Página 3 de 12") are
// forms the pages draw, written at the end with the count of pages added.
//
//   QSaveFile file(path);
//   file.open(QIODevice::WriteOnly);
//   PdfDocument pdf(&file, "Fluxo de Caixa");
//   for (const Page& page : pages)
//       pdf.addPage(page);
//   if (pdf.finish())
//       file.commit();
#include "platform/report/displaylist.h"

#include <QString>

#include <deque>
#include <future>
#include <memory>
#include <vector>

class QIODevice;
class QThreadPool;

namespace veska::report {

class PdfFontSet;
class PdfGraphicsStates;
class PdfObjectWriter;
class PdfPageContent;
class PdfPageCountTexts;

class PdfDocument {
public:
    PdfDocument(QIODevice* device, QString title);
    ~PdfDocument();

    void addPage(const Page& page);
    // Writes what is left and closes the file's structure; false when a
    // write failed.
    bool finish();

    int pageCount() const { return int(pages_.size()); }

private:
    struct PendingPage {
        int pageObject;
        int contentObject;
        QSizeF size;
        std::future<QByteArray> content;
    };
    void writeOldest();
    // The forms of the texts that name the page count, as resources.
    std::string writePageCountTexts();

    QString title_;
    std::unique_ptr<PdfObjectWriter> out_;
    std::unique_ptr<PdfFontSet> fonts_;
    std::unique_ptr<PdfGraphicsStates> states_;
    std::unique_ptr<PdfPageCountTexts> countTexts_;
    std::unique_ptr<PdfPageContent> content_;
    std::unique_ptr<QThreadPool> workers_;
    std::deque<PendingPage> pending_;
    std::vector<int> pages_; // page objects, in order
    int catalog_ = 0;
    int pageTree_ = 0;
    int resources_ = 0;
    std::size_t maxPending_ = 8;
};

} // namespace veska::report
