#include "platform/report/textsearch.h"

#include "platform/report/pagepainter.h"

#include <algorithm>
#include <array>

namespace veska::report {

namespace {

// What a character of the Latin blocks folds to: its base letter in lower
// case, or 0 for a combining mark. Portuguese and Spanish live here; outside
// them only the case is folded.
constexpr char16_t kLatinEnd = 0x0250;

const std::array<char16_t, kLatinEnd>& latinFolds() {
    static const std::array<char16_t, kLatinEnd> folds = [] {
        std::array<char16_t, kLatinEnd> table{};
        for (char16_t c = 0; c < kLatinEnd; ++c) {
            const QString decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            const QChar base = decomposed.isEmpty() ? QChar(c) : decomposed.front();
            table[c] = base.toCaseFolded().unicode();
        }
        table[0x00A0] = u' ';
        return table;
    }();
    return folds;
}

bool isMark(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

char16_t fold(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    if (u < kLatinEnd)
        return latinFolds()[u];
    if (isMark(c))
        return 0;
    return c.toCaseFolded().unicode();
}

bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The text items of the page by line: items whose tops lie within 1.5 points
// of the line's first, left to right.
std::vector<std::vector<int>> textLines(const Page& page) {
    std::vector<int> texts;
    for (std::size_t i = 0; i < page.items.size(); ++i)
        if (page.items[i].kind == DisplayItem::Kind::Text && !page.items[i].text.isEmpty())
            texts.push_back(int(i));
    std::stable_sort(texts.begin(), texts.end(), [&page](int a, int b) {
        return page.items[a].rect.top() < page.items[b].rect.top();
    });
    std::vector<std::vector<int>> lines;
    for (int i : texts) {
        if (lines.empty() ||
            page.items[i].rect.top() - page.items[lines.back().front()].rect.top() > 1.5)
            lines.emplace_back();
        lines.back().push_back(i);
    }
    for (std::vector<int>& line : lines)
        std::stable_sort(line.begin(), line.end(), [&page](int a, int b) {
            return page.items[a].rect.left() < page.items[b].rect.left();
        });
    return lines;
}

} // namespace

QString foldForSearch(QStringView text, std::vector<int>* origins) {
    QString folded;
    folded.reserve(text.size());
    if (origins) {
        origins->clear();
        origins->reserve(text.size());
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = fold(text[i]);
        if (c == 0)
            continue;
        folded.append(QChar(c));
        if (origins)
            origins->push_back(int(i));
    }
    return folded;
}

TextFinder::TextFinder(QStringView pattern)
    : pattern_(pattern.toString()), folded_(foldForSearch(pattern)) {
    if (folded_.trimmed().isEmpty())
        folded_.clear();
}

std::vector<TextHit> TextFinder::find(const Page& page, int pageIndex) const {
    std::vector<TextHit> hits;
    if (folded_.isEmpty())
        return hits;
    QString folded;
    std::vector<int> origins;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const DisplayItem& item = page.items[i];
        if (item.kind != DisplayItem::Kind::Text || item.text.size() < folded_.size())
            continue;
        // Most texts of a report are digits and plain letters: compared as
        // they are, without folding them into a copy first (the folded
        // pattern of a Latin text is plain letters too).
        if (isAscii(item.text)) {
            const QStringView text(item.text);
            for (qsizetype at = text.indexOf(folded_, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(folded_, at + folded_.size(), Qt::CaseInsensitive))
                hits.push_back({pageIndex, int(i), int(at), int(folded_.size())});
            continue;
        }
        folded = foldForSearch(item.text, &origins);
        for (qsizetype at = folded.indexOf(folded_); at >= 0;
             at = folded.indexOf(folded_, at + folded_.size())) {
            const int start = origins[at];
            // The marks that follow the last letter belong to the hit too.
            int end = origins[at + folded_.size() - 1] + 1;
            while (end < item.text.size() && isMark(item.text[end]))
                ++end;
            hits.push_back({pageIndex, int(i), start, end - start});
        }
    }
    // A hit across items has a space in it: the one that stands between them.
    if (folded_.contains(u' '))
        findAcrossItems(page, pageIndex, hits);
    std::stable_sort(hits.begin(), hits.end(), [&page](const TextHit& a, const TextHit& b) {
        const QRectF& ra = page.items[a.item].rect;
        const QRectF& rb = page.items[b.item].rect;
        if (!qFuzzyCompare(ra.top() + 1, rb.top() + 1))
            return ra.top() < rb.top();
        if (!qFuzzyCompare(ra.left() + 1, rb.left() + 1))
            return ra.left() < rb.left();
        return a.item == b.item ? a.start < b.start : a.item < b.item;
    });
    return hits;
}

// The line's items joined by one space, folded, and for each character of
// it the item and the character it came from (item -1: the space between).
// Every hit that starts in one item and ends in another is added to hits.
void TextFinder::findAcrossItems(const Page& page, int pageIndex,
                                 std::vector<TextHit>& hits) const {
    struct Origin {
        int item;
        int at;
    };
    QString line;
    std::vector<Origin> origins;
    std::vector<int> within;
    for (const std::vector<int>& items : textLines(page)) {
        if (items.size() < 2)
            continue;
        line.clear();
        origins.clear();
        for (int i : items) {
            if (!line.isEmpty()) {
                line.append(u' ');
                origins.push_back({-1, 0});
            }
            line.append(foldForSearch(page.items[i].text, &within));
            for (int at : within)
                origins.push_back({i, at});
        }
        for (qsizetype at = line.indexOf(folded_); at >= 0;
             at = line.indexOf(folded_, at + folded_.size())) {
            const Origin first = origins[at];
            const Origin last = origins[at + folded_.size() - 1];
            if (first.item < 0 || last.item < 0 || first.item == last.item)
                continue;
            const QString& lastText = page.items[last.item].text;
            int end = last.at + 1;
            while (end < lastText.size() && isMark(lastText[end]))
                ++end;
            const int firstLength = int(page.items[first.item].text.size()) - first.at;
            hits.push_back({pageIndex, first.item, first.at, firstLength, last.item, end});
        }
    }
}

namespace {

// Where part of a text item is drawn: from character start, length
// characters, one line high.
QRectF partRect(const DisplayItem& item, int start, int length) {
    static TextMetrics metrics;
    qreal left = item.rect.left();
    if (item.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
        const qreal whole = metrics.width(item.font, item.text);
        left = item.alignment & Qt::AlignRight ? item.rect.right() - whole
                                               : item.rect.center().x() - whole / 2;
    }
    const qreal before = metrics.width(item.font, item.text.left(start));
    const qreal width = metrics.width(item.font, item.text.mid(start, length));
    return QRectF(left + before, item.rect.top(), width, metrics.height(item.font));
}

} // namespace

QRectF hitRect(const Page& page, const TextHit& hit) {
    const QRectF first = partRect(page.items[hit.item], hit.start, hit.length);
    if (hit.lastItem < 0)
        return first;
    return first.united(partRect(page.items[hit.lastItem], 0, hit.lastLength));
}

} // namespace veska::report
