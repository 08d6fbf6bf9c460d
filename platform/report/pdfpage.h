#pragma once
// The content stream of one report page: its display list written as PDF
// operators, texts as text in the document's embedded fonts, shapes and
// lines as vector paths. A picture item (a chart) paints through QPainter
// onto a paint engine that writes the same operators, so it stays vector
// and its words stay text.
//
// The page's user space is turned to Qt's: points from the paper's top-left
// corner, y growing downwards; a text sits on its baseline at the box's top
// plus the font's ascent, where QPainter puts it.
//
//   PdfFontSet fonts;
//   PdfGraphicsStates states;
//   std::string content = PdfPageContent(fonts, states).paint(page, 842);
#include "platform/report/displaylist.h"

#include <QImage>
#include <QRgb>

#include <set>
#include <string>
#include <vector>

namespace veska::report {

class PdfFontSet;
struct PdfFontSize;

// The transparencies the pages used: each is a graphics state of the
// document's resources, named by name() ("/A255x80": fill, stroke alpha).
class PdfGraphicsStates {
public:
    // fill and stroke alpha, 0 to 255
    std::string use(int fill, int stroke);
    const std::set<std::pair<int, int>>& used() const { return used_; }
    static std::string name(int fill, int stroke);

private:
    std::set<std::pair<int, int>> used_;
};

// The texts that name the page count (DisplayItem::pageCountText): a page
// draws each as a form XObject of the document's resources ("/Pc3 Do"),
// written when the last page is known, so the text stays text where it was.
class PdfPageCountTexts {
public:
    struct Text {
        std::string name; // "/Pc3"
        DisplayItem item;
        QSizeF paper; // points, of the page that draws it
    };
    // The name of the form the page draws in the item's place.
    std::string use(const DisplayItem& item, const QSizeF& paper);
    const std::vector<Text>& texts() const { return texts_; }

private:
    std::vector<Text> texts_;
};

class PdfPageContent {
public:
    // Without `countTexts`, a text waiting for the page count is drawn as it
    // reads now.
    PdfPageContent(PdfFontSet& fonts, PdfGraphicsStates& states,
                   PdfPageCountTexts* countTexts = nullptr);

    // The page's content; y runs down from the top of a paper this tall.
    std::string paint(const Page& page, qreal paperHeight);
    // The content of a form that draws one item, in the page's space as its
    // content stream has turned it.
    std::string paintForm(const DisplayItem& item);

    // For the picture engine: the stream being written and its helpers.
    std::string& out() { return out_; }
    PdfFontSet& fonts() { return fonts_; }
    PdfGraphicsStates& states() { return states_; }
    // Writes a text as Qt shapes it, each run of glyphs in the font Qt drew
    // it with (a fallback font for characters the font lacks), its baseline
    // starting at `origin`; inside a text object. Returns its advance.
    qreal shapedText(const QString& text, const QFont& font, QPaintDevice* device, QPointF origin);
    // The underline and strike-out of a text, in the fill colour.
    void decorate(const PdfFontSize& font, qreal x, qreal baseline, qreal advance);

private:
    template <class Drawer> friend void drawItem(const DisplayItem& item, Drawer& drawer);

    // A text waiting for the page count draws as the form that holds it.
    void text(const DisplayItem& item);
    void plainText(const DisplayItem& item);
    void shape(const DisplayItem& item);
    void line(const DisplayItem& item);
    void picture(const DisplayItem& item);

    void reset();
    void beginText();
    void endText();
    void fillColor(const QColor& color);
    void strokeColor(const QColor& color);
    void alpha(int fill, int stroke);
    void stroke(qreal width, int cap, Qt::PenStyle style);
    void number(qreal value);

    PdfFontSet& fonts_;
    PdfGraphicsStates& states_;
    PdfPageCountTexts* countTexts_;
    QImage reference_; // a device of the PDF pages' resolution
    std::string out_;
    std::string glyphs_;
    QSizeF pageSize_;
    qreal height_ = 0;
    bool inText_ = false;
    const PdfFontSize* textFont_ = nullptr;
    // The graphics state as last written; -1: not written yet.
    qint64 fill_ = -1, stroke_ = -1;
    int fillAlpha_ = 255, strokeAlpha_ = 255;
    qreal lineWidth_ = -1;
    int cap_ = -1;
    Qt::PenStyle dash_ = Qt::SolidLine;
};

} // namespace veska::report
