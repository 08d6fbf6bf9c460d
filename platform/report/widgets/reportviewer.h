#pragma once
// The screen viewer: shows the pages of a report one at a time in a scroll
// box, at a zoom, with a grey margin ("dead space") around the page. It is
// a device like the PDF file and the printer (report.print(viewer) shows the
// report in it); a preview window wraps it with its toolbar, page box and
// zoom list.
//
//   ReportViewer viewer;
//   viewer.setReport(&report);
//   connect(&viewer, &ReportViewer::pageChanged, pageBox, &PageBox::setValue);
//   connect(&viewer, &ReportViewer::statusChanged, statusLabel, &QLabel::setText);
//   viewer.generate();                   // throws what the report's data throws
//   viewer.gotoPage(5);
//   viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
//   viewer.print();                      // through the print dialog to the printer
//
// Generation keeps the window alive: between pages it processes pending
// events, shows page 1 as soon as it exists and reports "Gerando página n" in
// the status text. From the moment a report is bound until its first page
// exists, the viewer shows a blank page with that progress written on it. Hiding or destroying the
// viewer, or cancelGeneration(), stops it; the pages generated so far are then dropped, so the
// viewer never pretends a cut report is whole.
//
// Keyboard (handleNavigationKey, also used for keys the viewer receives):
// Page Down at the bottom of a page shows the next page from its top, Page
// Up at the top of a page the previous page from its bottom, otherwise both
// scroll by ten steps; Ctrl+Home and Ctrl+End go to the first and last page,
// Home and End to the top and bottom of the page; the arrows scroll one step.
//
// Finding text: find("joao") searches every page generated so far (and each
// page that arrives while the report still generates), highlights the hits
// on the page shown and goes to the first hit from the page in view on;
// findNext() and findPrevious() go on across page edges, round the ends.
//
// Links: when the report has an onLink handler, the Hotspot areas of its
// pages can be opened. A click selects the area under the mouse, a double
// click opens it, Enter opens the selected one and Ctrl+Down / Ctrl+Up
// select the next or previous link across pages; opening emits linkActivated
// with the link's target, and the window that holds the viewer runs the
// report's handler. Resting the mouse on a picture (a chart) shows what the
// picture says of that point.
#include "platform/report/devices.h"
#include "platform/report/displaylist.h"
#include "platform/report/report.h"
#include "platform/report/textsearch.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>

#include <memory>
#include <vector>

namespace veska::report {

class ReportViewer : public QAbstractScrollArea, public ReportDevice {
    Q_OBJECT

public:
    enum class ZoomSetting { WholePage, PageWidth, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // The report the viewer shows (null: none). The pages shown so far are
    // dropped; nothing is generated yet.
    Report* report() const { return report_; }
    void setReport(Report* report);

    // Generates the report's pages into the viewer. False when cancelled (or
    // when a generation is already running); errors propagate.
    bool generate();
    // As a device: shows that report and generates it (the viewer processes
    // events and reports progress of its own; the handler is not called).
    bool generate(Report& report, const ProgressHandler& progress) override;
    bool isBusy() const { return busy_; }
    void cancelGeneration() { cancelRequested_ = true; }

    // Hands the report to a printer device on the default printer target,
    // which shows the print dialog first. False while generating, without a
    // report, or when the print dialog was cancelled.
    bool print();

    // ---- pages (numbers are 1-based; out-of-range numbers go to the nearest page)
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int absolutePageNo);
    int absolutePageNo() const { return pages_.empty() ? 0 : current_ + 1; }
    // The pages generated so far.
    int pageCount() const;
    const std::vector<Page>& pages() const { return pages_; }
    QString statusText() const { return status_; }

    // ---- zoom
    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting);
    // The zoom in percent of the page's real size; setting it selects Percentage.
    int zoomPercentage() const;
    void setZoomPercentage(int percent);

    // ---- scroll box: positions in pixels, steps are the scroll bars' single steps
    int clientHeight() const;
    int clientWidth() const;
    int verticalPosition() const;
    void setVerticalPosition(int position);
    // The largest vertical position: the bottom of the page is in view.
    int verticalMaximum() const;
    int horizontalPosition() const;
    void setHorizontalPosition(int position);
    int scrollStep() const { return step_; }

    bool handleNavigationKey(int key, Qt::KeyboardModifiers modifiers);

    // ---- finding text
    // Searches the pages for the text (case and accents ignored) and makes
    // the first hit at or after the top of the page shown the current one;
    // returns the number of hits. An empty text ends the search.
    int find(const QString& text);
    void clearFind() { find(QString()); }
    QString findText() const { return finder_.pattern(); }
    // To the next or previous hit, round the ends; false without hits.
    bool findNext();
    bool findPrevious();
    const std::vector<TextHit>& hits() const { return hits_; }
    int hitCount() const { return int(hits_.size()); }
    // 1-based; 0 when there is no hit.
    int currentHit() const { return hits_.empty() ? 0 : currentHit_ + 1; }

    // ---- links (see above)
    // The links of the page shown, in reading order; none without a handler.
    std::vector<const DisplayItem*> links() const;
    // The selected link of the page shown, or null.
    const DisplayItem* selectedLink() const;
    // Selects a link of the page shown (-1: none); the view stays where it is.
    void selectLink(int indexOnPage);
    // Ctrl+Down / Ctrl+Up: the next or previous link, across pages, scrolled
    // into view.
    bool selectNextLink(int direction);
    // Emits linkActivated for the selected link; false when none is selected.
    bool activateSelectedLink();
    // Where a point of the viewport lies on the page shown, in points.
    QPointF pagePoint(const QPoint& viewportPos) const;
    // And back: a point of the page (points) in viewport pixels.
    QPointF viewportPoint(const QPointF& pagePoint) const;
    // What a picture says of a viewport point (empty when nothing).
    QString toolTipAt(const QPoint& viewportPos) const;

    // ---- appearance
    int deadSpace() const { return deadSpace_; }
    void setDeadSpace(int pixels);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    QColor pageColor() const { return pageColor_; }
    void setPageColor(const QColor& color);

    // Where the current page is drawn in the viewport, in pixels.
    QRectF pageRect() const;

signals:
    void pageChanged(int absolutePageNo);
    void statusChanged(const QString& text);
    // The hits or the current hit changed (a new search, a step, new pages).
    void findChanged();
    void linkActivated(const QString& target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Sink;
    friend class Sink;

    void pageArrived(Page&& page);
    void pageCountArrived();
    void showPage(int index);
    void setStatus(const QString& text);
    void updatePageStatus();
    void updateScrollBars();
    qreal pixelsPerPoint() const;
    qreal pixelsPerPointAtFullSize() const;
    QSizeF pageSizeInPoints() const;
    Language language() const;
    const QImage& pageImage();
    void clearPages();
    void showHit(int index);
    // Scrolls so that a rectangle of the page (points) is in view.
    void ensureVisible(const QRectF& pageArea);
    int linkIndexAt(const QPoint& viewportPos) const;
    // The find hits and the selected link over the page shown.
    void paintMarks(QPainter& painter);
    void paintPendingPage(QPainter& painter);

    Report* report_ = nullptr;
    std::vector<Page> pages_;
    int current_ = 0;
    bool busy_ = false;
    // A report is bound or generating and its first page is not there yet.
    bool awaitingPages_ = false;
    bool cancelRequested_ = false;
    std::shared_ptr<bool> alive_;
    QString status_;

    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercent_ = 100;
    int deadSpace_ = 30;
    int step_ = 20;
    QColor background_;
    QColor pageColor_;

    QImage cache_;
    int cachePage_ = -1;
    qreal cacheScale_ = 0;

    TextFinder finder_;
    std::vector<TextHit> hits_; // in page order, reading order on each page
    int currentHit_ = 0;

    int selectedLink_ = -1; // on the page shown
};

} // namespace veska::report
