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
// What is shown (the pages, the page shown, the zoom chosen, the find hits
// and the selected link) is held by a ReportBrowser; the viewer paints it,
// scrolls where the browser asks and hands it the reader's keys and clicks.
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
#include "platform/report/reportbrowser.h"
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
    using ZoomSetting = ReportBrowser::ZoomSetting;

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // The report the viewer shows (null: none). The pages shown so far are
    // dropped; nothing is generated yet.
    Report* report() const { return report_; }
    void setReport(Report* report);

    // Generates the report's pages into the viewer. False when cancelled (or
    // when a generation is already running); errors propagate.
    bool generate();
    // As a device: shows that report and generates it. The viewer processes
    // events and shows its progress as always; `progress` is asked after it
    // at each page and stops the generation by answering false.
    bool generate(Report& report, const ProgressHandler& progress) override;
    bool isBusy() const { return busy_; }
    void cancelGeneration() { cancelRequested_ = true; }

    // Hands the report to a printer device on the default printer target,
    // which shows the print dialog first. False while generating, without a
    // report, or when the print dialog was cancelled.
    bool print();

    // What the viewer shows. Change it through the viewer's own steps below,
    // which also move the view.
    const ReportBrowser& browser() const { return browser_; }

    // ---- pages (numbers are 1-based; out-of-range numbers go to the nearest page)
    void firstPage() { browser_.firstPage(); }
    void priorPage() { browser_.priorPage(); }
    void nextPage() { browser_.nextPage(); }
    void lastPage() { browser_.lastPage(); }
    void gotoPage(int absolutePageNo) { browser_.gotoPage(absolutePageNo); }
    int absolutePageNo() const { return browser_.absolutePageNo(); }
    // The pages generated so far.
    int pageCount() const { return browser_.pageCount(); }
    const std::vector<Page>& pages() const { return browser_.pages(); }
    QString statusText() const { return status_; }

    // ---- zoom
    ZoomSetting zoomSetting() const { return browser_.zoomSetting(); }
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

    // ---- finding text (ReportBrowser::find and the steps after it)
    int find(const QString& text) { return browser_.find(text); }
    void clearFind() { find(QString()); }
    QString findText() const { return browser_.findText(); }
    bool findNext() { return browser_.findNext(); }
    bool findPrevious() { return browser_.findPrevious(); }
    const std::vector<TextHit>& hits() const { return browser_.hits(); }
    int hitCount() const { return browser_.hitCount(); }
    int currentHit() const { return browser_.currentHit(); }

    // ---- links (see above and ReportBrowser)
    std::vector<const DisplayItem*> links() const { return browser_.links(); }
    const DisplayItem* selectedLink() const { return browser_.selectedLink(); }
    void selectLink(int indexOnPage) { browser_.selectLink(indexOnPage); }
    // Ctrl+Down / Ctrl+Up.
    bool selectNextLink(int direction) { return browser_.selectNextLink(direction); }
    // Emits linkActivated for the selected link; false when none is selected.
    bool activateSelectedLink() { return browser_.openSelectedLink(); }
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
    bool generateWith(const ProgressHandler& caller);
    class Sink;
    friend class Sink;

    void pageCountArrived();
    // The browser shows another page: the view starts at its top.
    void showPage(int index);
    // The browser's links open through linkActivated while the report has
    // a handler.
    void bindLinks();
    void setStatus(const QString& text);
    void updatePageStatus();
    void updateScrollBars();
    qreal pixelsPerPoint() const;
    qreal pixelsPerPointAtFullSize() const;
    QSizeF pageSizeInPoints() const;
    Language language() const;
    const QImage& pageImage();
    void clearPages();
    // Scrolls so that a rectangle of the page (points) is in view.
    void ensureVisible(const QRectF& pageArea);
    int linkIndexAt(const QPoint& viewportPos) const;
    // The find hits and the selected link over the page shown.
    void paintMarks(QPainter& painter);
    void paintPendingPage(QPainter& painter);

    Report* report_ = nullptr;
    ReportBrowser browser_;
    bool busy_ = false;
    // A report is bound or generating and its first page is not there yet.
    bool awaitingPages_ = false;
    bool cancelRequested_ = false;
    std::shared_ptr<bool> alive_;
    QString status_;

    int deadSpace_ = 30;
    int step_ = 20;
    QColor background_;
    QColor pageColor_;

    QImage cache_;
    int cachePage_ = -1;
    qreal cacheScale_ = 0;
};

} // namespace veska::report
