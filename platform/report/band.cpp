/*
 * Fills bands with components and gives groups their header and footer bands. The adding methods
 * all come down to one template, which builds the component, registers it with the report and
 * stores it in the band; the caller gets a plain pointer to something the band owns. The styled
 * forms create through the plain forms and then set properties, so a component is registered
 * before it has its style.
 */
#include "platform/report/band.h"

#include "platform/report/report.h"

namespace veska::report {

Band::Band(Report& report, BandKind kind, Group* group, qreal height)
    : report_(report), kind_(kind), group_(group), height_(height) {}

Band::~Band() = default;

// A unique_ptr holds the component while the report registers it, so if that throws, the component
// is destroyed and the band's list is unchanged. The list stores pointers, so the returned address
// stays the same as the list grows.
template <class T, class... Args> T* Band::add(const QString& name, Args&&... args) {
    auto component = std::make_unique<T>(*this, name, std::forward<Args>(args)...);
    T* raw = component.get();
    report_.registerComponent(raw);
    components_.push_back(std::move(component));
    return raw;
}

Label* Band::addLabel(const QString& name, const QString& caption, const QRectF& geometry) {
    return add<Label>(name, geometry, caption);
}

DBText* Band::addDBText(const QString& name, const QString& field, const QRectF& geometry) {
    return add<DBText>(name, geometry, field);
}

DBCalc* Band::addDBCalc(const QString& name, const QString& field, const QRectF& geometry) {
    return add<DBCalc>(name, geometry, field);
}

Variable* Band::addVariable(const QString& name, const QRectF& geometry) {
    return add<Variable>(name, geometry);
}

Memo* Band::addMemo(const QString& name, const QRectF& geometry) {
    return add<Memo>(name, geometry);
}

Shape* Band::addShape(const QString& name, const QRectF& geometry) {
    return add<Shape>(name, geometry);
}

Line* Band::addLine(const QString& name, const QRectF& geometry) {
    return add<Line>(name, geometry);
}

Label* Band::addLabel(const QString& name, const QString& caption, const QRectF& geometry,
                      const TextStyle& style) {
    Label* label = addLabel(name, caption, geometry);
    label->setStyle(style);
    return label;
}

// An empty displayFormat makes the text fall back to the pipeline's format for the field.
DBText* Band::addField(const QString& name, const QString& field, const QRectF& geometry,
                       const TextStyle& style, const QString& displayFormat) {
    DBText* text = addDBText(name, field, geometry);
    text->setStyle(style);
    text->setDisplayFormat(displayFormat);
    return text;
}

// No calculation type is set here: the result relies on the type a new DBCalc starts with.
DBCalc* Band::addSum(const QString& name, const QString& field, const QRectF& geometry,
                     const TextStyle& style, const QString& displayFormat, Group* resetGroup) {
    DBCalc* sum = addDBCalc(name, field, geometry);
    sum->setStyle(style);
    sum->setDisplayFormat(displayFormat);
    sum->setResetGroup(resetGroup);
    return sum;
}

// setPen() replaces weight, position and colour but leaves the line's pen style alone.
Line* Band::addRule(const QString& name, const QRectF& geometry, const RulePen& pen) {
    Line* line = addLine(name, geometry);
    line->setPen(pen);
    return line;
}

SystemVariable* Band::addSystemVariable(const QString& name, SystemVariableKind variable,
                                        const QRectF& geometry) {
    return add<SystemVariable>(name, geometry, variable);
}

CheckBox* Band::addCheckBox(const QString& name, const QRectF& geometry) {
    return add<CheckBox>(name, geometry);
}

Hotspot* Band::addHotspot(const QString& name, const QRectF& geometry) {
    return add<Hotspot>(name, geometry);
}

PaintBox* Band::addPaintBox(const QString& name, const QRectF& geometry) {
    return add<PaintBox>(name, geometry);
}

// Both bands start at height 0 and take space only once given a height or growing content. They
// are made with new because Band's constructor is private, open to Group as a friend but not to
// std::make_unique.
Group::Group(Report& report, QString name, QString breakField)
    : name_(std::move(name)), breakField_(std::move(breakField)),
      header_(new Band(report, BandKind::GroupHeader, this, 0)),
      footer_(new Band(report, BandKind::GroupFooter, this, 0)) {}

Group::~Group() = default;

} // namespace veska::report
