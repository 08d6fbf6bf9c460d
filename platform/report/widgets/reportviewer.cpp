/*
 * Shows a report's pages in a scroll area and drives their generation. generateWith runs the
 * engine with a Sink that feeds browser_, and lets the event loop run between pages, so the viewer
 * can be used, cancelled or even deleted meanwhile; busy_, cancelRequested_ and the shared alive_
 * flag guard against that. browser_ holds the pages and answers for zoom, links and hits, and its
 * signals bring scroll bars and painting up to date. Painting and mouse lookups share the geometry
 * of pixelsPerPoint and pageRect. The shown page is kept as an image, which setting cachePage_ to
 * -1 makes stale.
 */
#include "platform/report/widgets/reportviewer.h"

#include "platform/report/pagepainter.h"
#include "platform/report/reportengine.h"
#include "platform/report/widgets/printerdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace veska::report {

// Receives the engine's pages for the viewer, and ignores them once the
// viewer is gone.
class ReportViewer::Sink final : public PageSink {
public:
    Sink(ReportViewer* viewer, std::shared_ptr<bool> alive)
        : viewer_(viewer), alive_(std::move(alive)) {}

    void beginDocument(const DocumentInfo&) override {
        if (*alive_)
            viewer_->setStatus(text(viewer_->language(), Text::Generating).arg(1));
    }
    void addPage(Page&& page) override {
        if (*alive_)
            viewer_->browser_.addPage(std::move(page));
    }
    void endDocument() override {
        if (*alive_)
            viewer_->pageCountArrived();
    }

private:
    ReportViewer* viewer_;
    // Shared with the viewer, so it can still be read after the viewer is deleted; viewer_ may be
    // followed only while it holds true.
    std::shared_ptr<bool> alive_;
};

ReportViewer::ReportViewer(QWidget* parent)
    : QAbstractScrollArea(parent), alive_(std::make_shared<bool>(true)),
      background_(palette().color(QPalette::Dark)), pageColor_(palette().color(QPalette::Base)) {
    setFocusPolicy(Qt::StrongFocus);
    // The vertical bar stays, so that fitting the page width does not change
    // the width it fits into.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent fills the whole viewport itself, so a fill by Qt beforehand would be wasted.
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true); // links and pictures answer the hovering mouse
    connect(&browser_, &ReportBrowser::pageShown, this, &ReportViewer::showPage);
    connect(&browser_, &ReportBrowser::reveal, this, &ReportViewer::ensureVisible);
    connect(&browser_, &ReportBrowser::marksChanged, this, [this] { viewport()->update(); });
    connect(&browser_, &ReportBrowser::findChanged, this, &ReportViewer::findChanged);
}

// A generation may still be on the call stack when the viewer is deleted from an event it let
// through. Its copies of alive_ then read false, and it ends without touching the viewer again.
ReportViewer::~ReportViewer() {
    *alive_ = false;
    cancelRequested_ = true;
}

// Binding the report already bound changes nothing and keeps its pages. Another report, or null,
// drops them and asks a running generation to stop.
void ReportViewer::setReport(Report* report) {
    if (report_ == report)
        return;
    if (busy_)
        cancelGeneration();
    report_ = report;
    bindLinks();
    clearPages();
    // A bound report is about to be generated: from the first moment the
    // viewer shows a blank page and says so, never an empty grey area.
    awaitingPages_ = report_ != nullptr;
    if (report_)
        setStatus(text(language(), Text::Generating).arg(1));
    viewport()->update();
}

void ReportViewer::clearPages() {
    cache_ = QImage();
    cachePage_ = -1;
    // Emptied before the scroll bars are set: without a current page their ranges come from the
    // page size of the report.
    browser_.clear();
    updateScrollBars();
    viewport()->update();
}

// Runs on binding and again at each generation, so an onLink set on the report in between is taken
// up. Without one the browser gets an empty handler.
void ReportViewer::bindLinks() {
    if (report_ && report_->onLink)
        browser_.setLinkHandler([this](const QString& target) { emit linkActivated(target); });
    else
        browser_.setLinkHandler({});
}

Language ReportViewer::language() const {
    return report_ ? report_->language() : activeLanguage();
}

// ---------------------------------------------------------------- generation

bool ReportViewer::generate(Report& report, const ProgressHandler& progress) {
    setReport(&report);
    return generateWith(progress);
}

bool ReportViewer::generate() {
    return generateWith({});
}

// Returns true only when the report ran to its end; false when no report is bound, one is already
// generating, the run was cancelled or the viewer was deleted during it. An exception of the
// engine is passed on after the viewer's state is reset.
bool ReportViewer::generateWith(const ProgressHandler& caller) {
    if (!report_ || busy_)
        return false;
    // A local copy keeps the flag alive past the viewer, since the code after the engine's run
    // still has to read it.
    const std::shared_ptr<bool> alive = alive_;
    // Events handled during the run may call generate() or print() again; this flag makes them
    // return false.
    busy_ = true;
    awaitingPages_ = true;
    cancelRequested_ = false;
    bindLinks();
    clearPages();
    Sink sink(this, alive);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // Kept in a local because the bound report, and with it language(), can change while events
    // are handled.
    const Language words = language();
    setStatus(text(words, Text::Generating).arg(1));
    const ProgressHandler progress = [this, alive, &sinceEvents, &caller,
                                      words](const GenerationProgress& p) {
        if (!*alive)
            return false;
        // The caller's refusal and cancelGeneration() end in the same flag, so both stop the run
        // at the return below.
        if (caller && !caller(p))
            cancelRequested_ = true;
        // The page named is the one now being made: after page 4 is done the status speaks of page
        // 5.
        setStatus(text(words, Text::Generating).arg(p.page + 1));
        // Keep the window responsive, without paying for it on every page.
        if (p.page == 1 || sinceEvents.elapsed() >= 40) {
            // Whatever is waiting runs here, a click that cancels or a close that deletes the
            // viewer included. The first page lets events through at once, so that it shows
            // without waiting for the 40 ms to pass.
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        // The flag is tested first: with the viewer deleted, cancelRequested_ no longer exists.
        return *alive && !cancelRequested_;
    };
    ReportEngine::Outcome outcome;
    try {
        outcome = ReportEngine(*report_).generate(sink, progress);
    } catch (...) {
        // The pages that did arrive are dropped, so a report that failed halfway is not shown as
        // if it were complete.
        if (*alive) {
            busy_ = false;
            awaitingPages_ = false;
            clearPages();
            setStatus(text(words, Text::Failed));
        }
        throw;
    }
    if (!*alive)
        return false;
    busy_ = false;
    awaitingPages_ = false;
    if (outcome == ReportEngine::Outcome::Cancelled) {
        clearPages();
        setStatus(text(words, Text::Cancelled));
        return false;
    }
    // Must follow the reset of busy_, because updatePageStatus does nothing during a generation.
    updatePageStatus();
    return true;
}

// The last page is there: the texts that name the page count get it, and
// the page shown is painted again with it.
void ReportViewer::pageCountArrived() {
    // When finishPages reports a change, the cached image still holds the old texts although page
    // and scale are the same, so it has to be marked stale by hand.
    if (browser_.finishPages()) {
        cachePage_ = -1;
        viewport()->update();
    }
}

// Goes to the default printer target, always through the dialog. The report is laid out anew by
// the printer device; the pages on screen are not reused.
bool ReportViewer::print() {
    if (!report_ || busy_)
        return false;
    PrinterDevice printer(defaultPrinterTarget(), PrintDialog::Shown);
    return report_->print(printer);
}

// ---------------------------------------------------------------- pages

void ReportViewer::showPage(int index) {
    cachePage_ = -1;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    updatePageStatus();
    emit pageChanged(index + 1);
}

// A text equal to the present one is dropped, so statusChanged is emitted only for real changes.
void ReportViewer::setStatus(const QString& text) {
    if (text == status_)
        return;
    status_ = text;
    if (awaitingPages_ && browser_.pageCount() == 0)
        viewport()->update(); // the blank page shows the progress
    emit statusChanged(status_);
}

// Stays silent during a generation, where the status line belongs to the progress text.
void ReportViewer::updatePageStatus() {
    if (busy_ || browser_.pageCount() == 0)
        return;
    setStatus(pageOfText(language(), absolutePageNo(), pageCount()));
}

// ---------------------------------------------------------------- zoom and scrolling

QSizeF ReportViewer::pageSizeInPoints() const {
    if (const Page* page = browser_.currentPage())
        return page->size;
    return report_ ? report_->pageSizeInPoints() : QSizeF(595, 842);
}

// A point is 1/72 inch: at 96 logical dots per inch, 100% zoom is 96 / 72 = 1.333 pixels per
// point.
qreal ReportViewer::pixelsPerPointAtFullSize() const {
    return logicalDpiX() / 72.0;
}

qreal ReportViewer::pixelsPerPoint() const {
    // At least one pixel each way, so that a viewport smaller than its margins cannot give a zero
    // or negative scale when the page is fitted.
    const QSizeF room(std::max(1, viewport()->width() - 2 * deadSpace_),
                      std::max(1, viewport()->height() - 2 * deadSpace_));
    return browser_.scale(pageSizeInPoints(), room, pixelsPerPointAtFullSize());
}

void ReportViewer::setZoomSetting(ZoomSetting setting) {
    browser_.setZoomSetting(setting);
    updateScrollBars();
    viewport()->update();
}

// Stores the percentage first, then switches to the percentage setting, which also refreshes the
// scroll bars and the view.
void ReportViewer::setZoomPercentage(int percent) {
    browser_.setZoomPercentage(percent);
    setZoomSetting(ZoomSetting::Percentage);
}

int ReportViewer::zoomPercentage() const {
    return int(std::lround(pixelsPerPoint() / pixelsPerPointAtFullSize() * 100));
}

// The range is what the page and its margins exceed the view by. A page 1122.7 pixels high with
// margins of 10 needs 1123 + 20 = 1143; in a view of 800 the bar runs from 0 to 343. Must be
// called after any change of page, zoom, margin or window size.
void ReportViewer::updateScrollBars() {
    const QSizeF page = pageSizeInPoints() * pixelsPerPoint();
    const int contentWidth = int(std::ceil(page.width())) + 2 * deadSpace_;
    const int contentHeight = int(std::ceil(page.height())) + 2 * deadSpace_;
    const QSize client = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setSingleStep(step_);
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    horizontalScrollBar()->setSingleStep(step_);
}

int ReportViewer::clientHeight() const {
    return viewport()->height();
}
int ReportViewer::clientWidth() const {
    return viewport()->width();
}
int ReportViewer::verticalPosition() const {
    return verticalScrollBar()->value();
}
void ReportViewer::setVerticalPosition(int position) {
    verticalScrollBar()->setValue(position);
}
int ReportViewer::verticalMaximum() const {
    return verticalScrollBar()->maximum();
}
int ReportViewer::horizontalPosition() const {
    return horizontalScrollBar()->value();
}
void ReportViewer::setHorizontalPosition(int position) {
    horizontalScrollBar()->setValue(position);
}

// Returns true for each key it knows, even when nothing could move, such as Page Up at the top of
// the first page; false leaves the key to the base class.
bool ReportViewer::handleNavigationKey(int key, Qt::KeyboardModifiers modifiers) {
    // Drops the keypad flag, which Qt sets for keys of the numeric pad; with it, Ctrl+End typed
    // there would not count as Ctrl alone.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrlAlone = held == Qt::ControlModifier;
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    switch (key) {
    case Qt::Key_PageUp:
        if (vertical->value() == 0) {
            if (absolutePageNo() > 1) { // on the first page there is nothing above
                priorPage();
                // Paging back goes on at the foot of the page before. It has to come after the
                // page change, since showPage puts the bar at 0.
                vertical->setValue(vertical->maximum());
            }
        } else {
            vertical->setValue(vertical->value() - 10 * step_);
        }
        return true;
    case Qt::Key_PageDown:
        if (vertical->value() == vertical->maximum()) {
            if (absolutePageNo() < pageCount()) { // nor below the last page
                nextPage();
                vertical->setValue(0);
            }
        } else {
            vertical->setValue(vertical->value() + 10 * step_);
        }
        return true;
    case Qt::Key_End:
        if (ctrlAlone)
            lastPage();
        else
            vertical->setValue(vertical->maximum());
        return true;
    case Qt::Key_Home:
        if (ctrlAlone)
            firstPage();
        else
            vertical->setValue(0);
        return true;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - step_);
        return true;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + step_);
        return true;
    case Qt::Key_Up:
        if (ctrlAlone && browser_.showsLinks()) {
            selectNextLink(-1);
            return true;
        }
        vertical->setValue(vertical->value() - step_);
        return true;
    case Qt::Key_Down:
        if (ctrlAlone && browser_.showsLinks()) {
            selectNextLink(1);
            return true;
        }
        vertical->setValue(vertical->value() + step_);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- links, hits and pictures

void ReportViewer::ensureVisible(const QRectF& area) {
    const qreal scale = pixelsPerPoint();
    const int margin = 2 * step_;
    QScrollBar* vertical = verticalScrollBar();
    const int top = deadSpace_ + int(std::floor(area.top() * scale));
    const int bottom = deadSpace_ + int(std::ceil(area.bottom() * scale));
    if (top < vertical->value() + margin || bottom > vertical->value() + clientHeight() - margin)
        vertical->setValue(top - clientHeight() / 3);
    QScrollBar* horizontal = horizontalScrollBar();
    if (horizontal->maximum() > 0) {
        const int left = deadSpace_ + int(std::floor(area.left() * scale));
        const int right = deadSpace_ + int(std::ceil(area.right() * scale));
        if (left < horizontal->value() || right > horizontal->value() + clientWidth())
            horizontal->setValue(left - clientWidth() / 3);
    }
}

// The inverse of viewportPoint: takes off the page's corner, which already includes scrolling and
// centring, then divides by the scale.
QPointF ReportViewer::pagePoint(const QPoint& viewportPos) const {
    return (QPointF(viewportPos) - pageRect().topLeft()) / pixelsPerPoint();
}

QPointF ReportViewer::viewportPoint(const QPointF& pagePoint) const {
    return pageRect().topLeft() + pagePoint * pixelsPerPoint();
}

int ReportViewer::linkIndexAt(const QPoint& viewportPos) const {
    return browser_.linkAt(pagePoint(viewportPos));
}

QString ReportViewer::toolTipAt(const QPoint& viewportPos) const {
    return browser_.toolTipAt(pagePoint(viewportPos));
}

void ReportViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        selectLink(linkIndexAt(event->position().toPoint()));
    QAbstractScrollArea::mousePressEvent(event);
}

void ReportViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index =
        event->button() == Qt::LeftButton ? linkIndexAt(event->position().toPoint()) : -1;
    // Off the links, or with another button, the event keeps its usual handling.
    if (index < 0) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    selectLink(index);
    activateSelectedLink();
    event->accept();
}

void ReportViewer::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    viewport()->setCursor(linkIndexAt(pos) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A chart answers at once, as the mouse moves over its days.
    const QString tip = toolTipAt(pos);
    if (tip.isEmpty())
        QToolTip::hideText();
    else if (tip != QToolTip::text() || !QToolTip::isVisible())
        QToolTip::showText(event->globalPosition().toPoint(), tip, viewport());
    QAbstractScrollArea::mouseMoveEvent(event);
}

// Answers Qt's delayed tooltip request from the page's contents and reports it as handled, so the
// base class shows no tip of its own.
bool ReportViewer::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---------------------------------------------------------------- appearance

void ReportViewer::setDeadSpace(int pixels) {
    deadSpace_ = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setBackgroundColor(const QColor& color) {
    background_ = color;
    viewport()->update();
}

void ReportViewer::setPageColor(const QColor& color) {
    pageColor_ = color;
    // The page colour is painted into the cached image, unlike the background, so the image must
    // be made again.
    cachePage_ = -1;
    viewport()->update();
}

// The page in viewport pixels, scrolling included: a margin of 10 with the bar at 50 puts the top
// at -40. A page 800 wide in a view of 1000 starts at 100. The corner is rounded to whole pixels
// so that the cached image is not drawn between two.
QRectF ReportViewer::pageRect() const {
    const QSizeF page = pageSizeInPoints() * pixelsPerPoint();
    const int contentWidth = int(std::ceil(page.width())) + 2 * deadSpace_;
    qreal left = deadSpace_ - horizontalScrollBar()->value();
    if (contentWidth < viewport()->width()) // narrower than the view: centred
        left = (viewport()->width() - page.width()) / 2;
    const qreal top = deadSpace_ - verticalScrollBar()->value();
    return QRectF(QPointF(std::round(left), std::round(top)), page);
}

// Needs a current page; paintEvent calls it only once the browser has one. Page index and scale
// are the key of the cache, so scrolling and new marks reuse the image.
const QImage& ReportViewer::pageImage() {
    const qreal scale = pixelsPerPoint();
    const int shown = browser_.absolutePageNo() - 1;
    if (cachePage_ == shown && qFuzzyCompare(cacheScale_, scale) && !cache_.isNull())
        return cache_;
    const qreal ratio = devicePixelRatioF();
    const Page& page = *browser_.currentPage();
    // Sized in device pixels to stay sharp on dense screens: 595 points at 1.333 with a ratio of 2
    // give 1587 pixels. With the ratio set on the image, painting still works in logical pixels.
    const QSizeF size = page.size * scale * ratio;
    cache_ = QImage(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))),
                    QImage::Format_ARGB32_Premultiplied);
    cache_.setDevicePixelRatio(ratio);
    cache_.fill(pageColor_);
    QPainter painter(&cache_);
    paintPage(painter, page, scale);
    painter.end();
    cachePage_ = shown;
    cacheScale_ = scale;
    return cache_;
}

void ReportViewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), background_);
    if (browser_.pageCount() == 0) {
        if (awaitingPages_)
            paintPendingPage(painter);
        return;
    }
    const QRectF page = pageRect();
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 90)); // the page's shadow
    painter.drawImage(page.topLeft(), pageImage());
    painter.setPen(QColor(0, 0, 0, 120));
    // A one-pixel outline reaches one pixel past its rectangle at the right and bottom, so the
    // rectangle is drawn that much smaller.
    painter.drawRect(page.adjusted(0, 0, -1, -1));
    // Hits and the selected link go over the image and not into it, so a changed mark costs no new
    // painting of the page.
    paintMarks(painter);
}

// The first page while it is being made: a blank sheet of the report's size
// with the progress written on it.
void ReportViewer::paintPendingPage(QPainter& painter) {
    const QRectF page = pageRect();
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 90));
    painter.fillRect(page, pageColor_);
    painter.setPen(QColor(0, 0, 0, 120));
    painter.drawRect(page.adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    // The text grows with the zoom but stays readable on a small sheet: a page 800 pixels wide
    // gives 16 points, one of 300 gets the minimum of 9.
    font.setPointSizeF(std::max<qreal>(9, page.width() / 50));
    painter.setFont(font);
    painter.setPen(QColor(120, 120, 120));
    const QRectF line(page.left(), page.top() + std::min(page.height() / 4, 160.0), page.width(),
                      QFontMetricsF(font).height() * 2);
    painter.drawText(line, Qt::AlignCenter, status_);
}

void ReportViewer::paintMarks(QPainter& painter) {
    const qreal scale = pixelsPerPoint();
    const QPointF origin = pageRect().topLeft();
    const auto onScreen = [&](const QRectF& area) {
        return QRectF(origin + area.topLeft() * scale, area.size() * scale);
    };
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The hits of the page: all in yellow, the current one in orange.
    for (const ReportBrowser::HitMark& hit : browser_.hitMarks()) {
        const QRectF box = onScreen(hit.area).adjusted(-1, -1, 1, 1);
        painter.setPen(hit.current ? QPen(QColor(230, 110, 0), 1.5) : QPen(Qt::NoPen));
        painter.setBrush(hit.current ? QColor(255, 150, 0, 110) : QColor(255, 225, 0, 110));
        painter.drawRect(box);
    }
    if (const DisplayItem* link = selectedLink()) {
        painter.setPen(QPen(QColor(0, 90, 200), 1.5));
        painter.setBrush(QColor(0, 90, 200, 40));
        painter.drawRect(onScreen(link->rect));
    }
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The size of the view enters both the scroll ranges and the fitted scales.
    updateScrollBars();
}

// Nothing is shifted on screen: pageRect reads the bars at the next paint, so a repaint of the
// viewport is enough.
void ReportViewer::scrollContentsBy(int, int) {
    viewport()->update();
}

void ReportViewer::keyPressEvent(QKeyEvent* event) {
    // Enter is taken only when a selected link was activated; otherwise it goes on as an ordinary
    // key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        activateSelectedLink()) {
        event->accept();
        return;
    }
    if (handleNavigationKey(event->key(), event->modifiers()))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void ReportViewer::hideEvent(QHideEvent* event) {
    // A window closed while its report generates stops the generation; a
    // minimised one (a spontaneous hide) goes on.
    if (busy_ && !event->spontaneous())
        cancelGeneration();
    QAbstractScrollArea::hideEvent(event);
}

} // namespace veska::report
