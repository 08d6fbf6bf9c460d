#include "platform/report/pdfdocument.h"

#include "platform/report/devices.h"
#include "platform/report/pdffont.h"
#include "platform/report/pdfobjects.h"
#include "platform/report/pdfpage.h"

#include <QDateTime>
#include <QThread>
#include <QThreadPool>

namespace veska::report {

namespace {

// Page streams are text operators that repeat a lot: the fastest level
// packs them to a sixth, and on two cores level 3 already took more than
// twice as long as building them (the file still smaller than QPdfWriter's).
constexpr int pageCompression = 1;

std::string pdfDate(const QDateTime& when) {
    const int offset = when.offsetFromUtc() / 60;
    return "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() +
           (offset == 0 ? std::string("Z")
                        : QString::asprintf("%c%02d'%02d'", offset < 0 ? '-' : '+',
                                            std::abs(offset) / 60, std::abs(offset) % 60)
                              .toStdString()) +
           ")";
}

} // namespace

PdfDocument::PdfDocument(QIODevice* device, QString title)
    : title_(std::move(title)), out_(std::make_unique<PdfObjectWriter>(device)),
      fonts_(std::make_unique<PdfFontSet>()), states_(std::make_unique<PdfGraphicsStates>()),
      countTexts_(std::make_unique<PdfPageCountTexts>()),
      content_(std::make_unique<PdfPageContent>(*fonts_, *states_, countTexts_.get())),
      workers_(std::make_unique<QThreadPool>()) {
    const int threads = std::clamp(QThread::idealThreadCount() - 1, 1, 8);
    workers_->setMaxThreadCount(threads);
    maxPending_ = std::size_t(threads) * 4;
    catalog_ = out_->reserve();
    pageTree_ = out_->reserve();
    resources_ = out_->reserve();
}

PdfDocument::~PdfDocument() {
    // Workers may still hold page streams: let them finish before the pool goes.
    for (PendingPage& page : pending_)
        if (page.content.valid())
            page.content.wait();
    workers_->waitForDone();
}

void PdfDocument::addPage(const Page& page) {
    // The paper as QPageSize names it, in whole points, as printers and
    // other PDF writers give it; the page's items are placed from its top.
    const QSizeF paper = pageLayoutFor(page.size).fullRectPoints().size();
    auto stream = std::make_shared<std::string>(content_->paint(page, paper.height()));
    auto task = std::make_shared<std::packaged_task<QByteArray()>>(
        [stream] { return pdfDeflate(stream->data(), stream->size(), pageCompression); });
    PendingPage pending{out_->reserve(), out_->reserve(), paper, task->get_future()};
    pending_.push_back(std::move(pending));
    workers_->start([task] { (*task)(); });
    while (pending_.size() > maxPending_)
        writeOldest();
}

void PdfDocument::writeOldest() {
    PendingPage page = std::move(pending_.front());
    pending_.pop_front();
    out_->writeDeflatedStream(page.contentObject, std::string(), page.content.get());
    std::string body = "<< /Type /Page /Parent " + pdfReference(pageTree_) + " /MediaBox [0 0 ";
    appendPdfNumber(body, page.size.width());
    body += ' ';
    appendPdfNumber(body, page.size.height());
    body += "] /Resources " + pdfReference(resources_) + " /Contents " +
            pdfReference(page.contentObject) + " >>";
    out_->writeObject(page.pageObject, body);
    pages_.push_back(page.pageObject);
}

std::string PdfDocument::writePageCountTexts() {
    std::string forms;
    const int pageCount = int(pages_.size());
    for (const PdfPageCountTexts::Text& text : countTexts_->texts()) {
        DisplayItem item = text.item;
        item.text = item.pageCountText->text(pageCount);
        const int object = out_->reserve();
        // The form draws in the space of the page that draws it, which its
        // content stream turned to Qt's (y down from the paper's top).
        std::string dictionary = "/Type /XObject /Subtype /Form /BBox [0 0 ";
        appendPdfNumber(dictionary, text.paper.width());
        dictionary += ' ';
        appendPdfNumber(dictionary, text.paper.height());
        dictionary += "] /Resources " + pdfReference(resources_);
        const std::string content = content_->paintForm(item);
        out_->writeStream(object, dictionary,
                          QByteArray(content.data(), qsizetype(content.size())));
        forms += " " + text.name + " " + pdfReference(object);
    }
    return forms;
}

bool PdfDocument::finish() {
    while (!pending_.empty())
        writeOldest();
    // Before the fonts: the forms' glyphs belong to their subsets.
    const std::string forms = writePageCountTexts();

    std::string fonts;
    for (const auto& face : fonts_->faces()) {
        const int object = out_->reserve();
        face->write(*out_, object);
        fonts += " /" + face->resourceName() + " " + pdfReference(object);
    }
    std::string states;
    for (const auto& [fill, stroke] : states_->used()) {
        states += " " + PdfGraphicsStates::name(fill, stroke) + " << /ca ";
        appendPdfNumber(states, fill / 255.0);
        states += " /CA ";
        appendPdfNumber(states, stroke / 255.0);
        states += " >>";
    }
    out_->writeObject(resources_,
                      "<< /ProcSet [/PDF /Text] /Font <<" + fonts + " >> /ExtGState <<" + states +
                          " >>" + (forms.empty() ? "" : " /XObject <<" + forms + " >>") + " >>");

    std::string kids;
    for (int page : pages_)
        kids += pdfReference(page) + " ";
    out_->writeObject(pageTree_, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                     std::to_string(pages_.size()) + " >>");
    out_->writeObject(catalog_, "<< /Type /Catalog /Pages " + pdfReference(pageTree_) + " >>");
    const int info = out_->reserve();
    out_->writeObject(info, "<< /Title " + pdfTextString(title_) +
                                " /Creator (VESKA) /Producer (VESKA) /CreationDate " +
                                pdfDate(QDateTime::currentDateTime()) + " >>");
    out_->finish(catalog_, info);
    return out_->ok();
}

} // namespace veska::report
