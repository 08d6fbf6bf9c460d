/*
 * Turns a report and its rows into finished pages and hands them to a sink one at a time.
 * generate() picks a pipeline and runs a Generator, whose step() takes one row: footers of the
 * groups that ended, headers of the new ones, then the detail band. Bands pass through
 * layoutBand() and printBand() onto the page being filled, and breakPage() closes it and opens the
 * next. While a save point is set, breakPage() throws instead, and run() rolls pipeline,
 * calculators and page back before it steps again.
 */
#include "platform/report/reportengine.h"

#include "platform/report/pagepainter.h"
#include "platform/report/reporterror.h"

#include <optional>

namespace veska::report {

namespace {

constexpr qreal tolerance = 0.01; // points; absorbs rounding of unit conversions

// Thrown where a page break would split a group that is being kept together.
struct KeepTogetherOverflow {};
// Thrown when the progress handler asks to stop.
struct GenerationCancelled {};

// Reports without data print their detail band once.
class SingleRowPipeline final : public DataPipeline {
public:
    void open() override {}
    bool isOpen() const override { return true; }
    // The single row is row 0; moving past it sets 1, which eof() reads as the end. Bookmarks are
    // the same number, so going back to bookmark 0 makes the row current again.
    void next() override { row_ = 1; }
    bool eof() const override { return row_ > 0; }
    // No name is found here, so prepare() rejects a group with a break field when the report has
    // no pipeline.
    int fieldIndex(const QString&) const override { return -1; }
    QVariant value(int) const override { return {}; }
    QVariant bookmark() const override { return row_; }
    void gotoBookmark(const QVariant& bookmark) override { row_ = bookmark.toInt(); }

private:
    void moveFirst() override { row_ = 0; }
    int row_ = 0;
};

// A band laid out but not yet placed: its items are measured from the band's own top. printed
// stays false for a hidden band, which callers skip; a visible band without items still takes up
// its height.
struct LaidOutBand {
    BandItems content;
    qreal height = 0;
    bool printed = false;
};

// Made for a single run(): prepare() appends to lists that are not cleared, so a second call would
// list each group twice.
class Generator {
public:
    // The context is taken by value, so changes to its pipeline or page number stay inside this
    // object. The other arguments are held by reference and must outlive it.
    Generator(Report& report, DataPipeline& pipeline, PageSink& sink,
              const ProgressHandler& progress, LayoutContext context)
        : report_(report), pipeline_(pipeline), sink_(sink), progress_(progress),
          context_(std::move(context)), pageSize_(report.pageSizeInPoints()),
          margins_(report.marginsInPoints()) {}

    int run() {
        report_.setPrintingAppendix(false);
        // Components are bound and the pipeline is put on its first row before startPage() lays
        // out the page header, which may show fields.
        prepare();
        pipeline_.first();
        if (pipeline_.eof())
            readWhatWasAskedFor();
        startPage();
        for (;;) {
            try {
                if (!step())
                    break;
            } catch (const KeepTogetherOverflow&) {
                // The step was abandoned halfway. rollBack() restores what it changed and sets
                // resumeLevel_, so the next step starts the group again.
                rollBack();
            }
        }
        finishPage();
        return pageNumber_;
    }

private:
    // Where a kept-together group started. A group that would be split first
    // tries a fresh page, holding back the page it left; when it does not fit
    // on a fresh page either, it returns to where it started and flows on.
    struct SavePoint {
        // level is the outermost group starting at this row, group the one kept together. If
        // groups 0 and 1 start at once and only 1 is kept together, level is 0 and group is 1: a
        // retry prints both headers again, but the save point ends with the footer of group 1.
        int level = 0;
        int group = 0;
        QVariant bookmark;
        QVariant previousBookmark;
        int openCount = 0;
        std::vector<QVariant> keys;
        std::vector<DBCalc::State> calcs;
        // The page the group started on, at the group's start.
        int pageNumber = 0;
        qreal y = 0;
        qreal bodyStart = 0;
        qreal bodyBottom = 0;
        // Items past this count belong to the group and are cut off when the page is held back.
        std::size_t itemCount = 0;
        bool pageHasRows = false;
        // Set while the group is tried on a fresh page: the page it left,
        // without its page footer.
        std::optional<Page> heldPage;
    };

    // ------------------------------------------------------------ setup

    void prepare() {
        for (const auto& group : report_.groups())
            groups_.push_back(group.get());
        for (Group* group : groups_) {
            const QString field = group->breakField();
            int index = -1;
            if (!field.isEmpty()) {
                index = pipeline_.fieldIndex(field);
                if (index < 0)
                    throw ReportError(text(context_.language, Text::FieldNotFound).arg(field));
            }
            // A group without a break field stores -1, so that keyFields_ stays in step with
            // groups_.
            keyFields_.push_back(index);
        }
        keys_.assign(groups_.size(), QVariant());
        std::vector<Band*> bands{&report_.pageHeader(), &report_.detail(),   &report_.noData(),
                                 &report_.summary(),    &report_.appendix(), &report_.pageFooter()};
        for (Group* group : groups_) {
            bands.push_back(&group->header());
            bands.push_back(&group->footer());
        }
        for (Band* band : bands) {
            for (const auto& component : band->components()) {
                component->bind(&pipeline_);
                if (auto* calc = dynamic_cast<DBCalc*>(component.get())) {
                    calc->reset();
                    calcs_.push_back(calc);
                    // A level of -1 means no reset group was found; such a calculator runs on over
                    // the whole report.
                    calcResetLevel_.push_back(levelOf(calc->resetGroup()));
                }
            }
        }
    }

    // A report without rows prints what was asked for from the report's
    // no-data pipeline, when it has one. Only the bands that print without
    // rows read it, so it needs only their fields.
    void readWhatWasAskedFor() {
        DataPipeline* asked = report_.noDataPipeline();
        if (!asked || asked == &pipeline_)
            return;
        asked->open();
        asked->first();
        for (Band* band : {&report_.pageHeader(), &report_.noData(), &report_.summary(),
                           &report_.appendix(), &report_.pageFooter()})
            for (const auto& component : band->components())
                component->bind(asked);
        // The context follows, so that layout and the bound components look at the same pipeline.
        context_.pipeline = asked;
    }

    int levelOf(const Group* group) const {
        for (std::size_t i = 0; i < groups_.size(); ++i)
            if (groups_[i] == group)
                return int(i);
        return -1;
    }

    // ------------------------------------------------------------ rows

    // One row (or the end of the data); false when the report is complete.
    bool step() {
        // Set after a rollback. The footers before this row are already out, so only the headers
        // and the row are printed again. No new save point is allowed: the group either still has
        // one or has already failed on a fresh page.
        if (resumeLevel_) {
            const int level = *resumeLevel_;
            resumeLevel_.reset();
            processRow(level, false);
            return true;
        }
        if (pipeline_.eof()) {
            finishReport();
            return false;
        }
        // With three open groups, a break at level 1 closes groups 2 and 1 and opens 1 and 2
        // again, while group 0 goes on. On the first row openCount_ is 0, so no footer prints.
        const int level = breakLevel();
        if (level >= 0 && openCount_ > level)
            closeGroups(level);
        processRow(level, true);
        return true;
    }

    // The outermost group whose break value changed at this row, or -1.
    int breakLevel() const {
        if (groups_.empty())
            return -1;
        if (!started_)
            return 0;
        // Searched from the outside in: a change in an outer group also ends the groups inside it,
        // even when their own values stay the same.
        for (std::size_t i = 0; i < groups_.size(); ++i)
            if (pipeline_.value(keyFields_[i]) != keys_[i])
                return int(i);
        return -1;
    }

    void processRow(int level, bool allowKeepTogether) {
        if (level >= 0)
            openGroups(level, allowKeepTogether);
        started_ = true;
        // Done before the band prints, so a running total in the detail band includes its own row.
        for (DBCalc* calc : calcs_)
            calc->accumulate();
        printBand(report_.detail(), true);
        // Taken before next(), because footers and the summary come back to this row.
        previousBookmark_ = pipeline_.bookmark();
        hasPrevious_ = true;
        pipeline_.next();
        forgetPassedRows();
    }

    // The rows the generator may still return to: from the row before a
    // kept-together group that may roll back, else from the last row read
    // (the footers of the groups that end show it).
    void forgetPassedRows() {
        if (!savePoint_) {
            pipeline_.forgetBefore(previousBookmark_);
            return;
        }
        const QVariant& start = savePoint_->previousBookmark.isValid()
                                    ? savePoint_->previousBookmark
                                    : savePoint_->bookmark;
        pipeline_.forgetBefore(start);
    }

    void openGroups(int level, bool allowKeepTogether) {
        const int count = int(groups_.size());
        for (int i = level; i < count; ++i) {
            // One new page serves all the groups starting at this row, so the search ends at the
            // first that asks for it.
            if (groups_[i]->newPage() && pageHasRows_) {
                breakPage();
                break;
            }
        }
        // Tested before anything is printed, so that no header is left behind. With headers of 20
        // and 15 points and a detail line of 12, 47 points must be free.
        if (pageHasRows_ && y_ + headersWithFirstRow(level) > bodyBottom_ + tolerance)
            breakPage();
        // Saved before calculators are reset and headers printed, since a rollback returns to this
        // state. On a page without rows there is nothing to gain from moving the group.
        if (allowKeepTogether && !savePoint_ && pageHasRows_) {
            for (int i = level; i < count; ++i) {
                if (groups_[i]->keepTogether()) {
                    savePoint_ = save(level, i);
                    break;
                }
            }
        }
        // Comes after the page breaks above, so the footer of the page left behind still shows the
        // old totals. At level 1 the calculators of group 1 and deeper restart, while those at 0
        // and -1 run on.
        for (std::size_t c = 0; c < calcs_.size(); ++c)
            if (calcResetLevel_[c] >= level)
                calcs_[c]->reset();
        for (int i = level; i < count; ++i) {
            keys_[i] = pipeline_.value(keyFields_[i]);
            printBand(groups_[i]->header(), false);
            // Raised only once the header is out: if printing it breaks the page, startPage() must
            // not reprint the same header.
            openCount_ = i + 1;
        }
    }

    // Designed height of the headers that start here and of one detail line.
    qreal headersWithFirstRow(int level) const {
        qreal height = 0;
        for (std::size_t i = level; i < groups_.size(); ++i)
            if (groups_[i]->header().isVisible())
                height += context_.points(groups_[i]->header().height());
        if (report_.detail().isVisible())
            height += context_.points(report_.detail().height());
        return height;
    }

    void closeGroups(int level) {
        // Footers show the group's last row, so the pipeline steps back to it.
        const QVariant current = pipeline_.bookmark();
        if (hasPrevious_)
            pipeline_.gotoBookmark(previousBookmark_);
        for (int i = int(groups_.size()) - 1; i >= level; --i) {
            printBand(groups_[i]->footer(), true);
            // Lowered after the footer, so a page break caused by this footer still reprints the
            // group's header, and one caused by the next footer does not.
            openCount_ = i;
            // The group is whole now, so its save point goes before an outer footer can break the
            // page and roll it back.
            if (savePoint_ && savePoint_->group == i)
                commitKeepTogether();
        }
        pipeline_.gotoBookmark(current);
    }

    void finishReport() {
        if (openCount_ > 0)
            closeGroups(0);
        // closeGroups() left the pipeline at the end of the data, but the summary and the footer
        // of its page show the last row.
        if (hasPrevious_)
            pipeline_.gotoBookmark(previousBookmark_);
        if (!started_)
            printBand(report_.noData(), true);
        printBand(report_.summary(), true);
        printAppendix();
    }

    // The appendix opens a page of its own; the page it leaves closes first,
    // so its footer still belongs to the rows.
    void printAppendix() {
        Band& appendix = report_.appendix();
        if (appendix.components().empty())
            return;
        // Laid out before the page closes, so an appendix that turns out hidden adds no page.
        LaidOutBand laid = layoutBand(appendix);
        if (!laid.printed)
            return;
        finishPage();
        report_.setPrintingAppendix(true);
        startPage();
        if (y_ + laid.height > bodyBottom_ + tolerance) {
            printAcrossPages(laid);
        } else {
            append(laid.content, y_);
            y_ += laid.height;
        }
        pageHasRows_ = true;
    }

    // ------------------------------------------------------------ keep together

    SavePoint save(int level, int group) const {
        SavePoint point;
        point.level = level;
        point.group = group;
        point.bookmark = pipeline_.bookmark();
        point.previousBookmark = previousBookmark_;
        point.openCount = openCount_;
        point.keys = keys_;
        for (DBCalc* calc : calcs_)
            point.calcs.push_back(calc->state());
        point.pageNumber = pageNumber_;
        point.y = y_;
        point.bodyStart = bodyStart_;
        point.bodyBottom = bodyBottom_;
        point.itemCount = page_.items.size();
        point.pageHasRows = pageHasRows_;
        return point;
    }

    // On the first failure the page is cut back to where the group began and held, and the group
    // is tried on a new page. On the second the trial page is dropped and the held one is current
    // again, with its old number and position. No save point is left then, so the group may flow
    // across pages.
    void rollBack() {
        SavePoint point = std::move(*savePoint_);
        savePoint_.reset();
        // Keys, calculators and pipeline go back before startPage(), which lays out the page
        // header and reprinted group headers from them.
        keys_ = point.keys;
        openCount_ = point.openCount;
        for (std::size_t c = 0; c < calcs_.size(); ++c)
            calcs_[c]->restore(point.calcs[c]);
        pipeline_.gotoBookmark(point.bookmark);
        previousBookmark_ = point.previousBookmark;
        if (!point.heldPage) {
            page_.items.resize(point.itemCount);
            point.heldPage = std::move(page_);
            startPage();
            savePoint_ = std::move(point);
        } else {
            page_ = std::move(*point.heldPage);
            pageNumber_ = point.pageNumber;
            context_.pageNumber = pageNumber_;
            y_ = point.y;
            bodyStart_ = point.bodyStart;
            bodyBottom_ = point.bodyBottom;
            pageHasRows_ = point.pageHasRows;
        }
        resumeLevel_ = point.level;
    }

    // The kept-together group ended without a page break.
    void commitKeepTogether() {
        std::optional<Page> held = std::move(savePoint_->heldPage);
        const int heldNumber = savePoint_->pageNumber;
        savePoint_.reset();
        if (!held)
            return;
        // The held page comes first in the document, so it gets its footer and reaches the sink
        // before the current one. finishPage() works on page_ and pageNumber_, hence the swap,
        // undone afterwards so that the current page can go on filling.
        Page current = std::move(page_);
        const int currentNumber = pageNumber_;
        page_ = std::move(*held);
        pageNumber_ = heldNumber;
        finishPage();
        page_ = std::move(current);
        pageNumber_ = currentNumber;
        context_.pageNumber = pageNumber_;
    }

    // ------------------------------------------------------------ pages

    void startPage() {
        ++pageNumber_;
        page_ = Page();
        page_.number = pageNumber_;
        page_.size = pageSize_;
        context_.pageNumber = pageNumber_;
        y_ = margins_.top();
        pageHasRows_ = false;
        Band& footer = report_.pageFooter();
        // On a page of 842 points with a bottom margin of 40 and a footer of 30, the body ends at
        // 772. The headers below then move y_ down to where it starts.
        bodyBottom_ = pageSize_.height() - margins_.bottom() -
                      (footer.isVisible() ? context_.points(footer.height()) : 0);
        appendFixed(report_.pageHeader());
        for (int i = 0; i < openCount_; ++i)
            if (groups_[i]->reprintHeaderOnNewPage())
                appendFixed(groups_[i]->header());
        bodyStart_ = y_;
        // Without room between header and footer no band could ever be placed.
        if (bodyBottom_ - bodyStart_ < 1)
            throw ReportError(text(context_.language, Text::NoRoomOnPage));
    }

    void finishPage() {
        // commitKeepTogether() may have put an older page in place, so the context takes its
        // number before the footer is laid out.
        context_.pageNumber = pageNumber_;
        LaidOutBand footer = layoutBand(report_.pageFooter());
        if (footer.printed)
            append(footer.content, pageSize_.height() - margins_.bottom() - footer.height);
        // page_ is moved away here; nothing may be appended until startPage() or
        // commitKeepTogether() fills it again.
        sink_.addPage(std::move(page_));
        if (progress_ && !progress_({pageNumber_}))
            throw GenerationCancelled{};
    }

    void breakPage() {
        // Thrown before any page is closed, so the sink has seen nothing of the group. Callers
        // cannot count on getting control back.
        if (savePoint_)
            throw KeepTogetherOverflow{};
        finishPage();
        startPage();
    }

    // ------------------------------------------------------------ bands

    LaidOutBand layoutBand(Band& band) {
        // Runs before the visibility test, so the hook can show or hide the band. It runs again on
        // every new layout, such as after a page break or a rollback, and so may be called more
        // often than the band prints.
        if (band.beforePrint)
            band.beforePrint();
        LaidOutBand result;
        if (!band.isVisible())
            return result;
        result.printed = true;
        context_.pageNumber = pageNumber_;
        for (const auto& component : band.components())
            if (component->isVisible())
                component->layout(context_, result.content);
        const qreal designed = context_.points(band.height());
        // A band designed 20 high with content down to 35 grows to 35, and the extra 15 stretches
        // or shifts its items by their anchors.
        result.height = designed;
        if (band.canGrow())
            result.height = std::max(designed, result.content.contentBottom);
        const qreal extra = result.height - designed;
        auto& items = result.content.items;
        if (extra > 0) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (result.content.anchors[i] == Anchor::Stretch)
                    items[i].rect.setBottom(items[i].rect.bottom() + extra);
                else if (result.content.anchors[i] == Anchor::Shift)
                    items[i].rect.translate(0, extra);
            }
        }
        if (!band.canGrow()) { // a fixed band shows what fits in it
            // After this the anchors no longer match the items by index; later steps read only the
            // items.
            std::erase_if(items, [&](const DisplayItem& item) {
                return item.kind == DisplayItem::Kind::Text && item.rect.top() >= designed;
            });
        }
        return result;
    }

    void append(const BandItems& content, qreal top) {
        for (const DisplayItem& item : content.items) {
            page_.items.push_back(item);
            page_.items.back().rect.translate(margins_.left(), top);
        }
    }

    // Page header and reprinted group headers: always where they belong.
    void appendFixed(Band& band) {
        // Space is not checked here, so a page cannot break while its own headers print;
        // startPage() tests what is left afterwards.
        LaidOutBand laid = layoutBand(band);
        if (!laid.printed)
            return;
        append(laid.content, y_);
        y_ += laid.height;
    }

    void printBand(Band& band, bool isRow) {
        LaidOutBand laid = layoutBand(band);
        if (!laid.printed)
            return;
        if (y_ + laid.height > bodyBottom_ + tolerance) {
            // A band that fits on an empty page moves there whole. A taller one starts where it
            // is, since a fresh page would not hold it either.
            if (laid.height <= bodyBottom_ - bodyStart_ + tolerance) {
                breakPage();
                laid = layoutBand(band); // page-dependent values are those of the new page
                if (!laid.printed)
                    return;
            }
            // Tested again, because reprinted headers or the second layout can change the room or
            // the height.
            if (y_ + laid.height > bodyBottom_ + tolerance) {
                printAcrossPages(laid);
                if (isRow)
                    pageHasRows_ = true;
                return;
            }
        }
        append(laid.content, y_);
        y_ += laid.height;
        if (isRow)
            pageHasRows_ = true;
    }

    // A band taller than the page: as many of its lines as fit on each page.
    void printAcrossPages(LaidOutBand& laid) {
        BandItems rest = std::move(laid.content);
        qreal height = laid.height;
        while (y_ + height > bodyBottom_ + tolerance) {
            // With y_ at 600 and the body ending at 750, 150 points are free. A text line from 145
            // to 157 moves the cut up to 145, so a band of 900 leaves 755 for the next page.
            qreal cut = cutBetweenLines(rest, bodyBottom_ - y_);
            if (cut <= tolerance) {
                // No line fits in the space left, so the band waits for a fresh page unless this
                // is one.
                if (y_ > bodyStart_ + tolerance) {
                    breakPage();
                    continue;
                }
                cut = bodyBottom_ - y_; // a line taller than a page: cut through it
            }
            BandItems piece;
            BandItems remainder;
            for (std::size_t i = 0; i < rest.items.size(); ++i) {
                DisplayItem& item = rest.items[i];
                const qreal top = std::min(item.rect.top(), item.rect.bottom());
                const qreal bottom = std::max(item.rect.top(), item.rect.bottom());
                if (bottom <= cut + tolerance) {
                    // Growth was settled in layoutBand(), so the pieces need no anchors of their
                    // own.
                    piece.add(item, Anchor::Fixed);
                } else if (top >= cut - tolerance || item.kind == DisplayItem::Kind::Text) {
                    item.rect.translate(0, -cut);
                    remainder.add(item, Anchor::Fixed);
                } else { // frames and vertical rules continue on the next page
                    // A frame from 0 to 900 cut at 145 becomes 0 to 145 here and 0 to 755 in the
                    // remainder.
                    DisplayItem upper = item;
                    upper.rect.setBottom(cut);
                    piece.add(upper, Anchor::Fixed);
                    item.rect.setTop(0);
                    item.rect.setBottom(bottom - cut);
                    remainder.add(item, Anchor::Fixed);
                }
            }
            append(piece, y_);
            y_ += cut;
            rest = std::move(remainder);
            height -= cut;
            breakPage();
        }
        append(rest, y_);
        y_ += height;
    }

    // The lowest cut at or above `available` that passes between text lines.
    static qreal cutBetweenLines(const BandItems& content, qreal available) {
        qreal cut = available;
        // Moving the cut to the top of one line can bring it into another beside it, so the search
        // repeats until a pass moves nothing. The cut only goes up, which ends the loop.
        for (bool moved = true; moved && cut > 0;) {
            moved = false;
            for (const DisplayItem& item : content.items) {
                if (item.kind != DisplayItem::Kind::Text)
                    continue;
                if (item.rect.top() < cut - tolerance && item.rect.bottom() > cut + tolerance) {
                    cut = item.rect.top();
                    moved = true;
                }
            }
        }
        return std::max<qreal>(cut, 0);
    }

    Report& report_;
    DataPipeline& pipeline_;
    PageSink& sink_;
    const ProgressHandler& progress_;
    LayoutContext context_;
    QSizeF pageSize_;
    QMarginsF margins_;

    // Index 0 is the outermost group; keyFields_ and keys_ run parallel to this list, as
    // calcResetLevel_ does to calcs_.
    std::vector<Group*> groups_;
    std::vector<int> keyFields_;
    std::vector<QVariant> keys_;
    int openCount_ = 0; // groups 0..openCount_-1 have printed their headers
    bool started_ = false;
    std::vector<DBCalc*> calcs_;
    std::vector<int> calcResetLevel_;

    Page page_;
    int pageNumber_ = 0;
    // This and the two body limits are points from the top edge of the page; the next band goes at
    // y_.
    qreal y_ = 0;
    qreal bodyStart_ = 0;
    qreal bodyBottom_ = 0;
    // Headers alone do not set this, so a group with newPage does not leave a page that has no
    // rows.
    bool pageHasRows_ = false;

    QVariant previousBookmark_;
    bool hasPrevious_ = false;
    // One group at most is kept together at a time.
    std::optional<SavePoint> savePoint_;
    std::optional<int> resumeLevel_;
};

// Clears the flag on every way out of generate(), exceptions included, so a failed run does not
// block the next.
class GeneratingFlag {
public:
    explicit GeneratingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~GeneratingFlag() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

ReportEngine::Outcome ReportEngine::generate(PageSink& sink, const ProgressHandler& progress) {
    if (report_.generating_)
        return Outcome::Cancelled;
    GeneratingFlag generating(report_.generating_);
    installFontSubstitutions();

    TextMetrics metrics;
    LayoutContext context;
    context.locale = report_.locale();
    context.language = report_.language();
    // Fixed once, so all pages carry the same moment.
    context.printDateTime = report_.printDateTime().value_or(QDateTime::currentDateTime());
    context.units = report_.units();
    context.metrics = &metrics;
    context.countsPages = report_.twoPasses();

    // Runs before the pipeline is picked and opened, so the hook can still change which one is
    // used.
    if (report_.beforePrint)
        report_.beforePrint();
    SingleRowPipeline singleRow;
    DataPipeline& pipeline = report_.pipeline() ? *report_.pipeline() : singleRow;
    pipeline.open();
    context.pipeline = &pipeline;

    // True from a successful beginDocument() until endDocument() returns. A sink that failed to
    // begin is not aborted, while one that throws in endDocument() is.
    bool begun = false;
    try {
        sink.beginDocument({report_.spoolName(), report_.pageSizeInPoints()});
        begun = true;
        Generator generator(report_, pipeline, sink, progress, context);
        const int pages = generator.run();
        sink.endDocument();
        begun = false;
        // Set for a completed run only; a cancelled or failed one keeps the earlier count.
        report_.pageCount_ = pages;
        report_.setPrintingAppendix(false);
        return Outcome::Completed;
    } catch (const GenerationCancelled&) {
        report_.setPrintingAppendix(false);
        if (begun)
            sink.abortDocument();
        return Outcome::Cancelled;
    } catch (...) {
        report_.setPrintingAppendix(false);
        if (begun)
            sink.abortDocument();
        throw;
    }
}

} // namespace veska::report
