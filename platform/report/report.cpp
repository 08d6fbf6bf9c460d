/*
 * Keeps the model of a report: its page setup, its groups and the index of its named components.
 * Lengths are stored in the report's own units and turned into points when asked for, so units_
 * and the stored numbers must change together. Names of groups and components are matched without
 * regard to case and are unique within their kind, while empty names are exempt. Printing hands
 * the whole model to a device, whose result is the caller's answer.
 */
#include "platform/report/report.h"

#include "platform/report/devices.h"

#include <stdexcept>

namespace veska::report {

// The bands receive a reference to a report still under construction: groups_ and components_ are
// declared after them and do not exist yet, so a Band constructor must not register components.
Report::Report()
    : pageHeader_(new Band(*this, BandKind::PageHeader, nullptr, 0)),
      detail_(new Band(*this, BandKind::Detail, nullptr, 0)),
      noData_(new Band(*this, BandKind::NoData, nullptr, 0)),
      summary_(new Band(*this, BandKind::Summary, nullptr, 0)),
      appendix_(new Band(*this, BandKind::Appendix, nullptr, 0)),
      pageFooter_(new Band(*this, BandKind::PageFooter, nullptr, 0)),
      margins_(6.35, 6.35, 6.35, 6.35) {}

Report::~Report() = default;

void Report::setUnits(Units units) {
    // Margins and paper keep their physical size; band heights and component
    // geometries are read in the new units.
    auto convert = [&](qreal v) { return fromPoints(toPoints(v, units_), units); };
    margins_ = QMarginsF(convert(margins_.left()), convert(margins_.top()),
                         convert(margins_.right()), convert(margins_.bottom()));
    customPaper_ = QSizeF(convert(customPaper_.width()), convert(customPaper_.height()));
    // Assigned last because convert reads units_ as the old unit; set earlier, 25.4 mm would stay
    // 25.4 instead of becoming 1 inch.
    units_ = units;
}

void Report::setPaperSize(PaperSize paper) {
    // customPaper_ is left alone, so a later switch back to Custom finds the last custom size.
    paper_ = paper;
}

void Report::setPaperSize(const QSizeF& portraitSize) {
    paper_ = PaperSize::Custom;
    customPaper_ = portraitSize;
}

void Report::setMargins(qreal left, qreal top, qreal right, qreal bottom) {
    margins_ = QMarginsF(left, top, right, bottom);
}

QMarginsF Report::margins() const {
    return margins_;
}

QMarginsF Report::marginsInPoints() const {
    return QMarginsF(toPoints(margins_.left(), units_), toPoints(margins_.top(), units_),
                     toPoints(margins_.right(), units_), toPoints(margins_.bottom(), units_));
}

QSizeF Report::pageSizeInPoints() const {
    QSizeF portrait;
    switch (paper_) {
    case PaperSize::A4:
        portrait = QSizeF(toPoints(210, Units::Millimetres), toPoints(297, Units::Millimetres));
        break;
    case PaperSize::Letter:
        portrait = QSizeF(toPoints(8.5, Units::Inches), toPoints(11, Units::Inches));
        break;
    case PaperSize::Legal:
        portrait = QSizeF(toPoints(8.5, Units::Inches), toPoints(14, Units::Inches));
        break;
    case PaperSize::Custom:
        portrait =
            QSizeF(toPoints(customPaper_.width(), units_), toPoints(customPaper_.height(), units_));
        break;
    }
    // Sizes are described as portrait up to here, so landscape A4 comes out 297 mm wide and 210 mm
    // high.
    return orientation_ == Orientation::Portrait ? portrait : portrait.transposed();
}

Group& Report::addGroup(const QString& name, const QString& breakField) {
    // The empty name is let through first; otherwise a second unnamed group would be refused as a
    // duplicate of the first.
    if (!name.isEmpty() && group(name))
        throw std::invalid_argument("a report group named " + name.toStdString() +
                                    " exists already");
    groups_.push_back(std::unique_ptr<Group>(new Group(*this, name, breakField)));
    // The vector holds pointers, so this reference stays valid when later groups make it grow.
    return *groups_.back();
}

Group* Report::group(const QString& name) const {
    for (const auto& g : groups_)
        if (g->name().compare(name, Qt::CaseInsensitive) == 0)
            return g.get();
    return nullptr;
}

Component* Report::component(const QString& name) const {
    return components_.value(name.toLower(), nullptr);
}

void Report::registerComponent(Component* component) {
    // Components without a name stay out of the index: any number may exist, and component() does
    // not find them.
    if (component->name().isEmpty())
        return;
    const QString key = component->name().toLower();
    // Checked before inserting, since QHash::insert would silently replace the earlier component
    // under the same key.
    if (components_.contains(key))
        throw std::invalid_argument("a report component named " + component->name().toStdString() +
                                    " exists already");
    components_.insert(key, component);
}

bool Report::print(ReportDevice& device, const ProgressHandler& progress) {
    if (generating_)
        return false;
    return device.generate(*this, progress);
}

} // namespace veska::report
