#pragma once
// Generation lays out every page once into a display list: a page size and the
// items to draw on it, in points (1/72 inch) from the paper's top-left corner.
// Devices only render display lists, so the screen, the printer and a PDF file
// show the same page; tests read positions from the list.
//
//   PageCollector pages;
//   ReportEngine(report).generate(pages);
//   const DisplayItem* title = pages.pages()[0].findText(u"Fluxo de Caixa");
//   // title->rect.right() is where the right-aligned title ends.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class QPainter;

namespace veska::report {

// A drawing that a component hands to the page instead of plain items (a
// chart): painted on every device with one painter unit = one point, so it
// stays vector in a PDF and sharp on the printer.
class PagePicture {
public:
    virtual ~PagePicture();
    // Paints the picture into `rect` (points, on the page).
    virtual void paint(QPainter& painter, const QRectF& rect) const = 0;
    // What the viewer shows while the mouse rests at `at` (points, on the
    // page, inside `rect`); empty: nothing.
    virtual QString toolTip(const QRectF& rect, const QPointF& at) const;
};

// The text of an item that names the report's page count ("Página 3 de 12"):
// pages are laid out once, before the last one is known, so such a text is
// written with "…" for the count and completed when the count arrives.
class PageCountText {
public:
    virtual ~PageCountText();
    // The item's text once the report has `pageCount` pages.
    virtual QString text(int pageCount) const = 0;
};

struct DisplayItem {
    // Link: an area that is not drawn; the viewer opens `text`, the link's
    // target, when the area is double-clicked. Picture: `picture` fills rect.
    enum class Kind : quint8 { Text, Rectangle, Ellipse, Line, Link, Picture };

    Kind kind = Kind::Text;
    // Text: the box the text is aligned in (its top is the top of the first
    // line); Rectangle and Ellipse: the shape; Line: from topLeft to bottomRight.
    QRectF rect;
    QString text;
    QFont font;                              // point size in points
    Qt::Alignment alignment = Qt::AlignLeft; // text: horizontal alignment in rect
    QColor color = Qt::black;                // text, line or outline; invalid = no outline
    QColor fill;                             // shapes; invalid = no fill
    qreal penWidth = 0;                      // lines and outlines, in points
    qreal radius = 0;                        // rounded rectangles
    Qt::PenStyle penStyle = Qt::SolidLine;
    QString component; // name of the component that drew it
    std::shared_ptr<const PagePicture> picture;
    // Set while the text waits for the page count (see PageCountText).
    std::shared_ptr<const PageCountText> pageCountText;
};

struct Page {
    int number = 0; // 1-based
    QSizeF size;    // points
    std::vector<DisplayItem> items;

    // The first text item with exactly this text, or null.
    const DisplayItem* findText(QStringView text) const;
    // Every item the named component drew on this page.
    std::vector<const DisplayItem*> itemsOf(QStringView component) const;
    // The texts of the page, top to bottom, left to right.
    QStringList texts() const;
    // The links of the page, top to bottom, left to right.
    std::vector<const DisplayItem*> links() const;
    // True while a text of the page waits for the page count.
    bool awaitsPageCount() const;
    // Writes the count into the texts that wait for it; true when one changed.
    bool resolvePageCount(int pageCount);
};

// Hands an item to the drawer's step for its kind, as a painter and the PDF
// writer draw a page alike: text(item), shape(item) for rectangles and
// ellipses, line(item), picture(item). A link is an area to click, with
// nothing to see.
template <class Drawer> void drawItem(const DisplayItem& item, Drawer& drawer) {
    switch (item.kind) {
    case DisplayItem::Kind::Text:
        drawer.text(item);
        break;
    case DisplayItem::Kind::Rectangle:
    case DisplayItem::Kind::Ellipse:
        drawer.shape(item);
        break;
    case DisplayItem::Kind::Line:
        drawer.line(item);
        break;
    case DisplayItem::Kind::Picture:
        drawer.picture(item);
        break;
    case DisplayItem::Kind::Link:
        break;
    }
}

struct DocumentInfo {
    QString title;   // the spool name
    QSizeF pageSize; // points
};

// Where generated pages go. The engine calls beginDocument once, addPage for
// every page in order, as soon as it is laid out, then endDocument; when the
// generation fails or is cancelled it calls abortDocument instead of
// endDocument, and the sink must then leave nothing half-written behind.
// The report's page count is the number of pages added: a sink that shows
// texts naming it (Page::awaitsPageCount) completes them at endDocument.
class PageSink {
public:
    virtual ~PageSink();
    virtual void beginDocument(const DocumentInfo& info) = 0;
    virtual void addPage(Page&& page) = 0;
    virtual void endDocument() = 0;
    virtual void abortDocument() noexcept {}
};

// Keeps every page in memory; at the end their page counts are written in.
class PageCollector final : public PageSink {
public:
    void beginDocument(const DocumentInfo& info) override;
    void addPage(Page&& page) override { pages_.push_back(std::move(page)); }
    void endDocument() override;
    void abortDocument() noexcept override { complete_ = false; }

    const std::vector<Page>& pages() const { return pages_; }
    const DocumentInfo& info() const { return info_; }
    bool complete() const { return complete_; }

private:
    std::vector<Page> pages_;
    DocumentInfo info_;
    bool complete_ = false;
};

} // namespace veska::report
