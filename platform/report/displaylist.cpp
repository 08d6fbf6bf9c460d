/*
 * Searches a laid-out page for its items and completes the texts that wait for the report's page
 * count. The searches return pointers into the page's own item vector, so a result holds only
 * while that vector is neither changed nor destroyed. PageCollector gathers the pages and writes
 * the count into them at endDocument, when the number of pages is final.
 */
#include "platform/report/displaylist.h"

#include <QStringList>

#include <algorithm>

namespace veska::report {

PageSink::~PageSink() = default;

PagePicture::~PagePicture() = default;

PageCountText::~PageCountText() = default;

bool Page::awaitsPageCount() const {
    return std::any_of(items.begin(), items.end(),
                       [](const DisplayItem& item) { return item.pageCountText != nullptr; });
}

// An item is completed once: its pageCountText is dropped as the text is written, so a second
// call, even with another count, changes nothing and returns false.
bool Page::resolvePageCount(int pageCount) {
    bool changed = false;
    for (DisplayItem& item : items) {
        if (!item.pageCountText)
            continue;
        item.text = item.pageCountText->text(pageCount);
        item.pageCountText.reset();
        changed = true;
    }
    return changed;
}

QString PagePicture::toolTip(const QRectF&, const QPointF&) const {
    return {};
}

const DisplayItem* Page::findText(QStringView text) const {
    for (const DisplayItem& item : items)
        if (item.kind == DisplayItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

std::vector<const DisplayItem*> Page::itemsOf(QStringView component) const {
    std::vector<const DisplayItem*> found;
    for (const DisplayItem& item : items)
        if (item.component == component)
            found.push_back(&item);
    return found;
}

namespace {

// The items of a page that keep, as one reads them: top to bottom, then left
// to right; items on one line keep the order they were laid out in.
template <class Keep>
std::vector<const DisplayItem*> inReadingOrder(const std::vector<DisplayItem>& items, Keep keep) {
    std::vector<const DisplayItem*> found;
    for (const DisplayItem& item : items)
        if (keep(item))
            found.push_back(&item);
    std::stable_sort(found.begin(), found.end(), [](const auto* a, const auto* b) {
        // qFuzzyCompare is relative and of no use near zero, hence the 1 added to both sides: tops
        // of 0 and 1e-14 are one line, while 100 and 100.1 are two.
        if (!qFuzzyCompare(a->rect.top() + 1, b->rect.top() + 1))
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    return found;
}

} // namespace

QStringList Page::texts() const {
    const auto shownText = [](const DisplayItem& item) {
        return item.kind == DisplayItem::Kind::Text && !item.text.isEmpty();
    };
    QStringList texts;
    for (const DisplayItem* item : inReadingOrder(items, shownText))
        texts << item->text;
    return texts;
}

std::vector<const DisplayItem*> Page::links() const {
    return inReadingOrder(
        items, [](const DisplayItem& item) { return item.kind == DisplayItem::Kind::Link; });
}

void PageCollector::beginDocument(const DocumentInfo& info) {
    info_ = info;
    pages_.clear();
    // Stays false while pages arrive and after an abort; only endDocument sets it.
    complete_ = false;
}

void PageCollector::endDocument() {
    for (Page& page : pages_)
        page.resolvePageCount(int(pages_.size()));
    complete_ = true;
}

} // namespace veska::report
