#pragma once
// Finding text in generated pages as a reader of a report expects: case and
// accents do not count ("joao" finds "João", "ACAO" finds "Ação"), and
// numbers are found as they are printed ("1.234,5" finds "1.234,56"). The
// search reads the pages' own text items, never the data again. A hit lies
// inside one text item, or runs on over the next items of its line (a label
// and its value, a name cut into two fields) as if one space stood between
// them: "local: 1" finds "Empresa Local:" followed by "1".
//
//   TextFinder finder(u"joao");
//   std::vector<TextHit> hits = finder.find(pages[0], 0);   // reading order
//   QRectF box = hitRect(pages[0], hits.front());           // points, for highlighting
#include "platform/report/displaylist.h"

#include <QRectF>
#include <QString>
#include <QStringView>

#include <vector>

namespace veska::report {

// The text as the search compares it: lower case, accents and other
// combining marks left out, a no-break space as a space. When `origins` is
// given it receives, for every character of the result, the index in `text`
// of the character it came from.
QString foldForSearch(QStringView text, std::vector<int>* origins = nullptr);

struct TextHit {
    int page = 0;   // index in the list of pages (0-based)
    int item = 0;   // index of the text item in the page's items
    int start = 0;  // where the hit starts in the item's text
    int length = 0; // how many characters of the item's text it covers
    // A hit that runs on over the next items of its line ends in item
    // lastItem, covering its first lastLength characters; -1 when the hit
    // lies inside `item`.
    int lastItem = -1;
    int lastLength = 0;
    friend bool operator==(const TextHit&, const TextHit&) = default;
};

class TextFinder {
public:
    explicit TextFinder(QStringView pattern = {});

    // A pattern of nothing but blanks finds nothing.
    bool isEmpty() const { return folded_.isEmpty(); }
    QString pattern() const { return pattern_; }

    // Every hit on the page, in reading order: top to bottom, then left to
    // right, then along the text.
    std::vector<TextHit> find(const Page& page, int pageIndex) const;

private:
    void findAcrossItems(const Page& page, int pageIndex, std::vector<TextHit>& hits) const;

    QString pattern_;
    QString folded_;
};

// Where a hit is drawn on its page, in points: the part of its text item
// (or of its line, from the first item to the last) that the hit covers,
// one line high.
QRectF hitRect(const Page& page, const TextHit& hit);

} // namespace veska::report
