/*
 * Shows a report's pages in a scroll area and runs the engine to produce them. generate() gives
 * the engine a Sink that stores each page, and its progress handler lets the event loop run now
 * and then, so the user can browse, cancel or close the window meanwhile. The viewer may therefore
 * be destroyed before generate() returns, which is why the alive flag is shared and checked before
 * members are touched. Painting draws the current page from a cached image, placed by the zoom
 * setting and the scroll bars.
 */
#include "platform/report/reportviewer.h"

#include "platform/report/pagepainter.h"
#include "platform/report/reportengine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace veska::report {

// Receives the engine's pages for the viewer, and ignores them once the
// viewer is gone.
class ReportViewer::Sink final : public PageSink {
public:
    // Holds a share of the flag, since the viewer pointer may be dangling by the time a page
    // arrives.
    Sink(ReportViewer* viewer, std::shared_ptr<bool> alive)
        : viewer_(viewer), alive_(std::move(alive)) {}

    void beginDocument(const DocumentInfo& info) override {
        if (!*alive_)
            return;
        viewer_->knownPageCount_ = info.pageCount;
        viewer_->setStatus(text(viewer_->language(), Text::Generating).arg(1));
    }
    void addPage(Page&& page) override {
        if (*alive_)
            viewer_->pageArrived(std::move(page));
    }
    // Nothing to do: generate() sets the final status once the engine has returned.
    void endDocument() override {}

private:
    ReportViewer* viewer_;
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
    // paintEvent() fills the whole viewport itself, so a background fill by Qt would be wasted.
    viewport()->setAutoFillBackground(false);
}

ReportViewer::~ReportViewer() {
    *alive_ = false;
    cancelRequested_ = true;
    // Only when the report still points here, as another viewer may have become its screen device.
    if (report_ && report_->screenDevice() == this)
        report_->setScreenDevice(nullptr);
}

void ReportViewer::setReport(Report* report) {
    if (report_ == report)
        return;
    // The running generate() is further up the call stack and ends later, when its progress
    // handler returns.
    if (busy_)
        cancelGeneration();
    if (report_ && report_->screenDevice() == this)
        report_->setScreenDevice(nullptr);
    report_ = report;
    if (report_)
        report_->setScreenDevice(this);
    clearPages();
}

void ReportViewer::clearPages() {
    pages_.clear();
    current_ = 0;
    knownPageCount_ = 0;
    cache_ = QImage();
    cachePage_ = -1;
    // Called once pages_ is empty, so that the ranges follow the report's own page size again.
    updateScrollBars();
    viewport()->update();
}

Language ReportViewer::language() const {
    return report_ ? report_->language() : activeLanguage();
}

int ReportViewer::pageCount() const {
    // While generating, the announced total counts if it is larger: 3 pages of a known 12 give 12.
    // Afterwards only the pages that arrived count.
    return std::max(int(pages_.size()), busy_ ? knownPageCount_ : 0);
}

// ---------------------------------------------------------------- generation

bool ReportViewer::generate() {
    if (!report_ || busy_)
        return false;
    // This copy outlives the viewer, so it can still be asked when the engine returns or throws.
    const std::shared_ptr<bool> alive = alive_;
    busy_ = true;
    cancelRequested_ = false;
    clearPages();
    Sink sink(this, alive);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const Language words = language();
    setStatus(text(words, report_->twoPasses() ? Text::Calculating : Text::Generating).arg(1));
    const ProgressHandler progress = [this, alive, &sinceEvents,
                                      words](const GenerationProgress& p) {
        if (!*alive)
            return false;
        const bool counting = p.pass < p.passCount;
        // p.page is the page just finished, so the text names the next one: after page 4 it says
        // 5.
        setStatus(text(words, counting ? Text::Calculating : Text::Generating).arg(p.page + 1));
        // Keep the window responsive, without paying for it on every page.
        if (p.page == 1 || sinceEvents.elapsed() >= 40) {
            // Any event may be handled in here, even one that sets another report or destroys the
            // viewer, so the flags are read again below.
            QCoreApplication::processEvents();
            // Restarted after the events, so the time they took does not count towards the next 40
            // ms.
            sinceEvents.restart();
        }
        return *alive && !cancelRequested_;
    };
    ReportEngine::Outcome outcome;
    try {
        outcome = ReportEngine(*report_).generate(sink, progress);
    } catch (...) {
        // The members are reset only while the viewer exists; the exception reaches the caller
        // either way.
        if (*alive) {
            busy_ = false;
            clearPages();
            setStatus(text(words, Text::Failed));
        }
        throw;
    }
    if (!*alive)
        return false;
    // Cleared first, because updatePageStatus() does nothing while busy_ is set.
    busy_ = false;
    if (outcome == ReportEngine::Outcome::Cancelled) {
        clearPages();
        setStatus(text(words, Text::Cancelled));
        return false;
    }
    updatePageStatus();
    return true;
}

// The first page is shown as soon as it arrives; later ones only join the list, so readers keep
// their place.
void ReportViewer::pageArrived(Page&& page) {
    pages_.push_back(std::move(page));
    if (pages_.size() == 1)
        showPage(0);
}

bool ReportViewer::print() {
    if (!report_ || busy_)
        return false;
    const DeviceType previous = report_->deviceType();
    report_->setDeviceType(DeviceType::Printer);
    // Puts the old device back when print() returns or throws. It keeps its own report pointer and
    // so does not depend on the viewer's members.
    struct RestoreDevice {
        Report* report;
        DeviceType device;
        ~RestoreDevice() { report->setDeviceType(device); }
    } restore{report_, previous};
    return report_->print();
}

// ---------------------------------------------------------------- pages

void ReportViewer::showPage(int index) {
    current_ = index;
    // Makes pageImage() draw again even when the index is the same, as for page 0 of a new run.
    cachePage_ = -1;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    updatePageStatus();
    emit pageChanged(current_ + 1);
}

void ReportViewer::gotoPage(int absolutePageNo) {
    if (pages_.empty())
        return;
    // Numbers out of range stop at the ends: with 12 pages, 0 gives page 1 and 13 gives page 12.
    // priorPage() and nextPage() rely on this.
    const int index = std::clamp(absolutePageNo, 1, int(pages_.size())) - 1;
    // Asking for the page already on show keeps its scroll position.
    if (index != current_)
        showPage(index);
}

void ReportViewer::firstPage() {
    gotoPage(1);
}
void ReportViewer::priorPage() {
    gotoPage(absolutePageNo() - 1);
}
void ReportViewer::nextPage() {
    gotoPage(absolutePageNo() + 1);
}
void ReportViewer::lastPage() {
    gotoPage(int(pages_.size()));
}

void ReportViewer::setStatus(const QString& text) {
    if (text == status_)
        return;
    status_ = text;
    emit statusChanged(status_);
}

void ReportViewer::updatePageStatus() {
    // During generation the status line belongs to the progress text, even when the user turns
    // pages.
    if (busy_ || pages_.empty())
        return;
    setStatus(pageOfText(language(), absolutePageNo(), int(pages_.size())));
}

// ---------------------------------------------------------------- zoom and scrolling

QSizeF ReportViewer::pageSizeInPoints() const {
    // An arrived page keeps the size it was laid out with, even if the report's setup changes
    // later.
    if (!pages_.empty())
        return pages_[current_].size;
    return report_ ? report_->pageSizeInPoints() : QSizeF(595, 842);
}

qreal ReportViewer::pixelsPerPointAtFullSize() const {
    // A point is 1/72 inch, so a 96 dpi screen has 1.33 pixels to the point.
    return logicalDpiX() / 72.0;
}

qreal ReportViewer::pixelsPerPoint() const {
    const QSizeF page = pageSizeInPoints();
    // The dead space is left free on both sides: a view 800 wide with 10 on each side leaves 780,
    // which gives a 595 point page a scale of 1.31. The lower limit of 1 keeps a tiny view from
    // giving zero or a negative width.
    const qreal width = std::max(1, viewport()->width() - 2 * deadSpace_);
    const qreal height = std::max(1, viewport()->height() - 2 * deadSpace_);
    qreal scale = 1;
    switch (zoomSetting_) {
    case ZoomSetting::PageWidth:
        scale = width / page.width();
        break;
    case ZoomSetting::WholePage:
        scale = std::min(width / page.width(), height / page.height());
        break;
    case ZoomSetting::Percentage:
        scale = pixelsPerPointAtFullSize() * zoomPercent_ / 100.0;
        break;
    }
    return std::max<qreal>(scale, 0.01);
}

void ReportViewer::setZoomSetting(ZoomSetting setting) {
    zoomSetting_ = setting;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percent) {
    zoomPercent_ = std::clamp(percent, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

int ReportViewer::zoomPercentage() const {
    // Worked back from the scale in use, so it also answers for the fitted settings: 1.311 over
    // 1.333 gives 98.
    return int(std::lround(pixelsPerPoint() / pixelsPerPointAtFullSize() * 100));
}

void ReportViewer::updateScrollBars() {
    const QSizeF page = pageSizeInPoints() * pixelsPerPoint();
    const int contentWidth = int(std::ceil(page.width())) + 2 * deadSpace_;
    const int contentHeight = int(std::ceil(page.height())) + 2 * deadSpace_;
    const QSize client = viewport()->size();
    // A page 1000 pixels high with 10 of dead space above and below needs 1020; a view of 600 can
    // then scroll by 420. A page that fits gets a range of 0.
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

bool ReportViewer::handleNavigationKey(int key, Qt::KeyboardModifiers modifiers) {
    // Other modifier bits, such as the keypad one, are dropped, so Ctrl with the keypad's End
    // still counts as Ctrl alone.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrlAlone = held == Qt::ControlModifier;
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    switch (key) {
    case Qt::Key_PageUp:
        // The page turns only from its very top; until then the key scrolls ten steps. A page that
        // fits the view has both value and maximum at 0, so each press turns a page.
        if (vertical->value() == 0) {
            if (absolutePageNo() > 1) { // on the first page there is nothing above
                priorPage();
                // priorPage() starts at the top, so the bar is moved afterwards to go on reading
                // upwards from the page's foot.
                vertical->setValue(vertical->maximum());
            }
        } else {
            vertical->setValue(vertical->value() - 10 * step_);
        }
        // Handled even when nothing moved, so the key is not passed on at the first page.
        return true;
    case Qt::Key_PageDown:
        if (vertical->value() == vertical->maximum()) {
            if (absolutePageNo() < int(pages_.size())) { // nor below the last page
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
        vertical->setValue(vertical->value() - step_);
        return true;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + step_);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- appearance

void ReportViewer::setDeadSpace(int pixels) {
    deadSpace_ = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setBackgroundColor(const QColor& color) {
    // The background is not part of the cached page image, so a repaint is enough.
    background_ = color;
    viewport()->update();
}

void ReportViewer::setPageColor(const QColor& color) {
    pageColor_ = color;
    // The page colour is painted into the cached image, which has to be drawn again.
    cachePage_ = -1;
    viewport()->update();
}

QRectF ReportViewer::pageRect() const {
    const QSizeF page = pageSizeInPoints() * pixelsPerPoint();
    const int contentWidth = int(std::ceil(page.width())) + 2 * deadSpace_;
    qreal left = deadSpace_ - horizontalScrollBar()->value();
    // A page 600 wide in a view of 1000 starts at 200. Vertically a short page stays at the top.
    if (contentWidth < viewport()->width()) // narrower than the view: centred
        left = (viewport()->width() - page.width()) / 2;
    const qreal top = deadSpace_ - verticalScrollBar()->value();
    // Whole pixels keep the cached image sharp.
    return QRectF(QPointF(std::round(left), std::round(top)), page);
}

// Needs at least one page, which paintEvent() checks first. The image is kept for one page at one
// scale, so scrolling only copies it, while a new zoom or page draws it again.
const QImage& ReportViewer::pageImage() {
    const qreal scale = pixelsPerPoint();
    if (cachePage_ == current_ && qFuzzyCompare(cacheScale_, scale) && !cache_.isNull())
        return cache_;
    const qreal ratio = devicePixelRatioF();
    const QSizeF size = pages_[current_].size * scale * ratio;
    cache_ = QImage(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))),
                    QImage::Format_ARGB32_Premultiplied);
    // The image holds device pixels, twice as many each way at a ratio of 2, but the painter goes
    // on working in logical ones.
    cache_.setDevicePixelRatio(ratio);
    cache_.fill(pageColor_);
    QPainter painter(&cache_);
    paintPage(painter, pages_[current_], scale);
    painter.end();
    cachePage_ = current_;
    cacheScale_ = scale;
    return cache_;
}

void ReportViewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), background_);
    if (pages_.empty())
        return;
    const QRectF page = pageRect();
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 90)); // the page's shadow
    painter.drawImage(page.topLeft(), pageImage());
    painter.setPen(QColor(0, 0, 0, 120));
    // The outline is drawn one pixel past the rectangle's width and height, so it is shrunk by one
    // to stay on the page.
    painter.drawRect(page.adjusted(0, 0, -1, -1));
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The fitted zoom settings take their scale from the viewport, so the ranges change with its
    // size.
    updateScrollBars();
}

void ReportViewer::scrollContentsBy(int, int) {
    // pageRect() reads the scroll bars while painting, so a repaint is all that scrolling needs.
    viewport()->update();
}

void ReportViewer::keyPressEvent(QKeyEvent* event) {
    // Keys the viewer does not use go on to the base class.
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
