/*
 * Tracks what a reader sees of a growing list of pages: the page shown, the search hits and the
 * selected link. Pages arrive through addPage, which also searches them, and finishPages then
 * fills in the page count and renews the hits. hits_ stays sorted by page because pages are
 * searched in ascending order, and currentHit_ indexes that whole list. Moves to another page go
 * through showPage and moves to a hit through showHit, which change the state before they emit, so
 * a connected view can read the new state back.
 */
#include "platform/report/reportbrowser.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace veska::report {

ReportBrowser::ReportBrowser(QObject* parent) : QObject(parent) {}

ReportBrowser::~ReportBrowser() = default;

// ---------------------------------------------------------------- pages

void ReportBrowser::clear() {
    pages_.clear();
    current_ = 0;
    selectedLink_ = -1;
    const bool hadHits = !hits_.empty();
    hits_.clear();
    currentHit_ = 0;
    // Emitted after the reset, so a listener that asks for the hit count or the current hit gets
    // 0.
    if (hadHits)
        emit findChanged();
}

void ReportBrowser::addPage(Page&& page) {
    pages_.push_back(std::move(page));
    const int index = pageCount() - 1;
    // Shown before the search below, so the view already has its page when a hit on it is
    // revealed.
    if (index == 0)
        showPage(0);
    if (finder_.isEmpty())
        return;
    std::vector<TextHit> found = finder_.find(pages_.back(), index);
    if (found.empty()) {
        emit findChanged(); // one more page searched
        return;
    }
    const bool first = hits_.empty();
    hits_.insert(hits_.end(), found.begin(), found.end());
    // The first hit of a waiting search takes the reader to its page; later finds only lengthen
    // the list and leave the reader in place.
    if (first) {
        currentHit_ = 0;
        showHit(0);
    } else if (index == current_) {
        emit marksChanged();
    }
    emit findChanged();
}

bool ReportBrowser::finishPages() {
    bool shownChanged = false;
    bool anyChanged = false;
    // The loop does not stop at the first change, because each page needs its count filled in.
    for (int i = 0; i < pageCount(); ++i) {
        if (pages_[i].resolvePageCount(pageCount())) {
            anyChanged = true;
            shownChanged = shownChanged || i == current_;
        }
    }
    if (!anyChanged || finder_.isEmpty())
        return shownChanged;
    // The hit the reader was on, by its place: an item's text may have grown,
    // its place has not moved.
    const auto place = [](const TextHit& h) { return std::tuple(h.page, h.item, h.start); };
    // A copy, because searchAllPages empties hits_.
    const std::optional<TextHit> was =
        hits_.empty() ? std::nullopt : std::optional<TextHit>(hits_[currentHit_]);
    searchAllPages();
    currentHit_ = 0;
    if (was) {
        // Takes the first hit at or after the old place, compared by page, then item, then start.
        // If the old hit was (2, 5, 0) and the new ones are (2, 4, 0) and (2, 5, 3), the second
        // becomes current. Nothing is revealed, so the view does not jump.
        const auto at = std::find_if(hits_.begin(), hits_.end(),
                                     [&](const TextHit& h) { return place(h) >= place(*was); });
        currentHit_ = at == hits_.end() ? 0 : int(at - hits_.begin());
    } else if (!hits_.empty()) {
        // Text that matches only once the count is written in gives a search its first hit here,
        // so the reader is taken to it.
        showHit(0);
    }
    emit marksChanged();
    emit findChanged();
    return shownChanged;
}

void ReportBrowser::gotoPage(int absolutePageNo) {
    if (pages_.empty())
        return;
    // With 10 pages, a request for 0 gives index 0 and one for 12 gives index 9.
    const int index = std::clamp(absolutePageNo, 1, pageCount()) - 1;
    // Asking for the page already shown emits nothing, so the view is not sent back to its top.
    if (index != current_)
        showPage(index);
}

void ReportBrowser::showPage(int index) {
    // selectedLink_ counts within one page's links and would point at an unrelated link on another
    // page.
    if (index != current_)
        selectedLink_ = -1;
    current_ = index;
    emit pageShown(index);
}

// ---------------------------------------------------------------- zoom

void ReportBrowser::setZoomPercentage(int percent) {
    zoomPercent_ = std::clamp(percent, 1, 1000);
    zoomSetting_ = ZoomSetting::Percentage;
}

qreal ReportBrowser::scale(const QSizeF& pageSize, const QSizeF& room, qreal fullSize) const {
    qreal scale = 1;
    switch (zoomSetting_) {
    case ZoomSetting::PageWidth:
        scale = room.width() / pageSize.width();
        break;
    case ZoomSetting::WholePage:
        scale = std::min(room.width() / pageSize.width(), room.height() / pageSize.height());
        break;
    case ZoomSetting::Percentage:
        // With 2 pixels per point at real size, 150 percent gives 3.
        scale = fullSize * zoomPercent_ / 100.0;
        break;
    }
    return std::max<qreal>(scale, 0.01);
}

// ---------------------------------------------------------------- finding text

void ReportBrowser::searchAllPages() {
    // currentHit_ is not touched here, so callers must set it again before it is used.
    hits_.clear();
    for (int p = 0; p < pageCount(); ++p) {
        std::vector<TextHit> found = finder_.find(pages_[p], p);
        hits_.insert(hits_.end(), found.begin(), found.end());
    }
}

int ReportBrowser::find(const QString& text) {
    finder_ = TextFinder(text);
    hits_.clear();
    currentHit_ = 0;
    if (!finder_.isEmpty()) {
        searchAllPages();
        const auto from = std::find_if(hits_.begin(), hits_.end(),
                                       [this](const TextHit& h) { return h.page >= current_; });
        // With hits on pages 0, 2 and 5 and page 1 shown, index 1 becomes current; with page 6
        // shown, it is index 0.
        currentHit_ = from == hits_.end() ? 0 : int(from - hits_.begin());
        if (!hits_.empty())
            showHit(currentHit_);
    }
    // Also needed when nothing was found, so that the marks of the previous search disappear.
    emit marksChanged();
    emit findChanged();
    return hitCount();
}

bool ReportBrowser::findNext() {
    if (hits_.empty())
        return false;
    currentHit_ = (currentHit_ + 1) % hitCount();
    showHit(currentHit_);
    emit findChanged();
    return true;
}

bool ReportBrowser::findPrevious() {
    if (hits_.empty())
        return false;
    // Adding the count first keeps the left side of the remainder from going negative: from 0 of 3
    // hits, (0 + 3 - 1) % 3 gives 2, the last one.
    currentHit_ = (currentHit_ + hitCount() - 1) % hitCount();
    showHit(currentHit_);
    emit findChanged();
    return true;
}

void ReportBrowser::showHit(int index) {
    const TextHit& hit = hits_[index];
    // The page must change first, because the revealed area is in coordinates of the page shown.
    if (hit.page != current_)
        showPage(hit.page);
    emit reveal(hitRect(pages_[hit.page], hit));
    emit marksChanged();
}

std::vector<ReportBrowser::HitMark> ReportBrowser::hitMarks() const {
    std::vector<HitMark> marks;
    // The binary search relies on hits_ being sorted by page. With hits on pages 0, 2, 2 and 3 and
    // page 2 shown, it yields indexes 1 and 2.
    const auto first = std::lower_bound(hits_.begin(), hits_.end(), current_,
                                        [](const TextHit& h, int page) { return h.page < page; });
    for (auto it = first; it != hits_.end() && it->page == current_; ++it)
        marks.push_back({hitRect(pages_[current_], *it), int(it - hits_.begin()) == currentHit_});
    return marks;
}

// ---------------------------------------------------------------- links and pictures

std::vector<const DisplayItem*> ReportBrowser::links() const {
    if (!linkHandler_ || pages_.empty())
        return {};
    return pages_[current_].links();
}

const DisplayItem* ReportBrowser::selectedLink() const {
    const std::vector<const DisplayItem*> all = links();
    // The range is checked on each call because links() becomes empty when the handler is removed,
    // while selectedLink_ keeps its value.
    return selectedLink_ >= 0 && selectedLink_ < int(all.size()) ? all[selectedLink_] : nullptr;
}

void ReportBrowser::selectLink(int indexOnPage) {
    const int count = int(links().size());
    const int index = indexOnPage >= 0 && indexOnPage < count ? indexOnPage : -1;
    if (index == selectedLink_)
        return;
    selectedLink_ = index;
    emit marksChanged();
}

bool ReportBrowser::selectNextLink(int direction) {
    if (!linkHandler_ || pages_.empty())
        return false;
    const int step = direction < 0 ? -1 : 1;
    const int here = int(links().size());
    // Without a selection, forward starts at the first link and backward at the last. On a page
    // without links, backward gives -1, which fails the range check and moves on to the other
    // pages.
    const int index = selectedLink_ < 0 ? (step > 0 ? 0 : here - 1) : selectedLink_ + step;
    if (index >= 0 && index < here) {
        selectLink(index);
        emit reveal(selectedLink()->rect);
        return true;
    }
    // Unlike the search, this does not wrap round the ends; when no page that way has links, the
    // page and the selection stay as they are.
    for (int page = current_ + step; page >= 0 && page < pageCount(); page += step) {
        const int count = int(pages_[page].links().size());
        if (count == 0)
            continue;
        // Must precede selectLink, which checks its index against the page shown; showPage also
        // drops the old selection.
        showPage(page);
        selectLink(step > 0 ? 0 : count - 1);
        emit reveal(selectedLink()->rect);
        return true;
    }
    return false;
}

bool ReportBrowser::openSelectedLink() {
    // A link is returned only while a handler is set, so the handler called below is not empty.
    const DisplayItem* link = selectedLink();
    if (!link)
        return false;
    // Copies: the handler may replace itself or the pages.
    const LinkHandler handler = linkHandler_;
    const QString target = link->text;
    handler(target);
    return true;
}

int ReportBrowser::linkAt(const QPointF& pagePoint) const {
    const std::vector<const DisplayItem*> all = links();
    // Where links overlap, the earliest in links() wins.
    for (int i = 0; i < int(all.size()); ++i)
        if (all[i]->rect.contains(pagePoint))
            return i;
    return -1;
}

QString ReportBrowser::toolTipAt(const QPointF& pagePoint) const {
    if (pages_.empty())
        return {};
    // The first picture under the point answers, even with an empty text; pictures after it are
    // not asked.
    for (const DisplayItem& item : pages_[current_].items)
        if (item.kind == DisplayItem::Kind::Picture && item.picture &&
            item.rect.contains(pagePoint))
            return item.picture->toolTip(item.rect, pagePoint);
    return {};
}

} // namespace veska::report
