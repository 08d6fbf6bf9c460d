#pragma once
// What a reader of a generated report is looking at, apart from the window
// that shows it: the pages generated so far and the one shown, the zoom as
// it was chosen, the hits of a search and the current one, the links of the
// page shown and the selected one. The screen viewer paints what the browser
// holds and hands it the reader's keys and clicks; nothing here needs a
// widget, so a program without windows (or a test) can page through a report.
//
//   ReportBrowser browser;
//   browser.setLinkHandler([](const QString& target) { openDay(target); });
//   for (Page& page : generatedPages)
//       browser.addPage(std::move(page));   // the first one is shown at once
//   browser.finishPages();                  // "Página 1 de 3" gets its count
//   browser.find("joao");                   // 3 hits; current: the first from the page shown
//   browser.findNext();                     // on to the next, across pages, round the ends
//   browser.selectNextLink(+1);             // the first link of the page shown
//   browser.openSelectedLink();             // openDay("dia:2024-03-12")
//
// The view follows the browser's signals: pageShown when another page is
// shown (the view starts at its top), reveal when a hit or a link must be
// scrolled into view, marksChanged when the hits or the selected link drawn
// over the page shown changed, findChanged for whatever says how many hits
// there are.
//
// Pages are numbered from 1 where a reader sees the number (absolutePageNo,
// gotoPage, currentHit) and from 0 where they index a list (pageShown,
// TextHit::page).
#include "platform/report/displaylist.h"
#include "platform/report/textsearch.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

namespace veska::report {

class ReportBrowser : public QObject {
    Q_OBJECT

public:
    enum class ZoomSetting { WholePage, PageWidth, Percentage };
    using LinkHandler = std::function<void(const QString& target)>;

    explicit ReportBrowser(QObject* parent = nullptr);
    ~ReportBrowser() override;

    // ---- pages
    // Drops the pages, the hits and the selected link. The search text stays:
    // the pages that come next are searched for it as they arrive.
    void clear();
    // A page as soon as it is generated. The first one is shown; a search
    // made before it arrived goes on in it.
    void addPage(Page&& page);
    // The last page is there: the texts that name the page count get it, and
    // a search looks again in the texts that changed, staying on its hit.
    // True when the page shown changed (it must be painted again).
    bool finishPages();

    const std::vector<Page>& pages() const { return pages_; }
    int pageCount() const { return int(pages_.size()); }
    // The page shown, or null before the first page arrives.
    const Page* currentPage() const { return pages_.empty() ? nullptr : &pages_[current_]; }
    // 1-based; 0 without pages.
    int absolutePageNo() const { return pages_.empty() ? 0 : current_ + 1; }
    // Out-of-range numbers go to the nearest page; nothing happens without pages.
    void gotoPage(int absolutePageNo);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(absolutePageNo() - 1); }
    void nextPage() { gotoPage(absolutePageNo() + 1); }
    void lastPage() { gotoPage(pageCount()); }

    // ---- zoom: as the reader chose it; pixels are the view's business
    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting) { zoomSetting_ = setting; }
    // The percentage that Percentage shows the page at.
    int zoomPercent() const { return zoomPercent_; }
    // Between 1 and 1000 percent; selects Percentage.
    void setZoomPercentage(int percent);
    // Pixels per point of a page of `pageSize` (points) shown in `room`
    // (pixels), where fullSize is the pixels per point of the page at its
    // real size: page width fits the width, whole page both, a percentage
    // is of the real size. Never below 0.01.
    qreal scale(const QSizeF& pageSize, const QSizeF& room, qreal fullSize) const;

    // ---- finding text (case and accents ignored, see TextFinder)
    // Searches every page for the text and makes the first hit at or after
    // the page shown the current one, round to the start when there is none
    // from there on; returns the number of hits. An empty text ends the search.
    int find(const QString& text);
    QString findText() const { return finder_.pattern(); }
    // To the next or previous hit, across pages and round the ends; false
    // without hits.
    bool findNext();
    bool findPrevious();
    // In page order, reading order on each page.
    const std::vector<TextHit>& hits() const { return hits_; }
    int hitCount() const { return int(hits_.size()); }
    // 1-based; 0 when there is no hit.
    int currentHit() const { return hits_.empty() ? 0 : currentHit_ + 1; }

    struct HitMark {
        QRectF area; // points, on the page shown
        bool current = false;
    };
    // The hits on the page shown, where they are drawn.
    std::vector<HitMark> hitMarks() const;

    // ---- links: the Hotspot areas of the pages, shown only with a handler
    void setLinkHandler(LinkHandler handler) { linkHandler_ = std::move(handler); }
    bool showsLinks() const { return bool(linkHandler_); }
    // The links of the page shown, in reading order; none without a handler.
    std::vector<const DisplayItem*> links() const;
    // The selected link of the page shown, or null.
    const DisplayItem* selectedLink() const;
    // Selects a link of the page shown by its place in links() (-1 or a
    // place out of range: none); nothing is scrolled.
    void selectLink(int indexOnPage);
    // The next (direction > 0) or previous link, going on to the pages after
    // or before the one shown; the link is revealed. False when there is
    // none that way.
    bool selectNextLink(int direction);
    // Runs the handler with the selected link's target; false when none is
    // selected.
    bool openSelectedLink();
    // The place in links() of the link at a point of the page shown (points), or -1.
    int linkAt(const QPointF& pagePoint) const;

    // What a picture of the page shown says of a point on it (points);
    // empty where there is no picture or it says nothing.
    QString toolTipAt(const QPointF& pagePoint) const;

signals:
    // Another page is shown (0-based index); also when the first page arrives.
    void pageShown(int index);
    // An area of the page shown (points) to be scrolled into view.
    void reveal(const QRectF& area);
    // The hits or the selected link drawn over the page shown changed.
    void marksChanged();
    // The hits or the current hit changed: a new search, a step, new pages.
    void findChanged();

private:
    void showPage(int index);
    void showHit(int index);
    void searchAllPages();

    std::vector<Page> pages_;
    int current_ = 0;

    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercent_ = 100;

    TextFinder finder_;
    std::vector<TextHit> hits_;
    int currentHit_ = 0;

    LinkHandler linkHandler_;
    int selectedLink_ = -1; // on the page shown
};

} // namespace veska::report
