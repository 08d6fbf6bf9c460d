#include "platform/report/band.h"

#include "platform/report/report.h"

namespace veska::report {

Band::Band(Report& report, BandKind kind, Group* group, qreal height)
    : report_(report), kind_(kind), group_(group), height_(height) {}

Band::~Band() = default;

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

Group::Group(Report& report, QString name, QString breakField)
    : name_(std::move(name)), breakField_(std::move(breakField)),
      header_(new Band(report, BandKind::GroupHeader, this, 0)),
      footer_(new Band(report, BandKind::GroupFooter, this, 0)) {}

Group::~Group() = default;

} // namespace veska::report
