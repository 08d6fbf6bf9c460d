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

QRectF hitRect(const Page& page, const TextHit& hit) {
    static TextMetrics metrics;
    const DisplayItem& item = page.items[hit.item];
    qreal left = item.rect.left();
    if (item.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
        const qreal whole = metrics.width(item.font, item.text);
        left = item.alignment & Qt::AlignRight ? item.rect.right() - whole
                                               : item.rect.center().x() - whole / 2;
    }
    const qreal before = metrics.width(item.font, item.text.left(hit.start));
    const qreal width = metrics.width(item.font, item.text.mid(hit.start, hit.length));
    return QRectF(left + before, item.rect.top(), width, metrics.height(item.font));
}

} // namespace veska::report
