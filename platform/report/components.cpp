/*
 * Turns report components into display items for the page. A component is first bound to a
 * pipeline, which resolves its field name to a column index; layout() then reads the current row
 * through that index, converts the geometry with the context and adds items to the band's output,
 * each with an anchor that says how it follows a band that grows. Most text components share one
 * layout() and differ in text(); Memo replaces that layout, while Variable and SystemVariable wrap
 * it. DBCalc also needs accumulate() to run for the rows before its text is read.
 */
#include "platform/report/components.h"

#include "platform/data/displayformat.h"
#include "platform/report/pagepainter.h"
#include "platform/report/reporterror.h"

#include <algorithm>
#include <limits>

namespace veska::report {

using data::formatCurrency;
using data::formatDateTime;
using data::formatValue;
using data::isZeroValue;

// ---------------------------------------------------------------- Component

Component::Component(Band& band, QString name, const QRectF& geometry)
    : band_(band), name_(std::move(name)), geometry_(geometry) {}

Component::~Component() = default;

// Does nothing, for components that read no field; those with a field override it.
void Component::bind(DataPipeline*) {}

// Stretching wins when both flags are set.
Anchor Component::anchor() const {
    if (stretchWithParent_)
        return Anchor::Stretch;
    if (shiftWithParent_)
        return Anchor::Shift;
    return Anchor::Fixed;
}

// Returns -1 for an empty field name or a null pipeline, which callers treat as nothing to read. A
// name the pipeline does not know throws instead, so a misspelt field stops the report at binding
// rather than printing blanks.
int Component::resolveField(DataPipeline* pipeline, const QString& field) {
    if (field.isEmpty() || !pipeline)
        return -1;
    const int index = pipeline->fieldIndex(field);
    if (index < 0)
        throw ReportError(text(Text::FieldNotFound).arg(field));
    return index;
}

// ---------------------------------------------------------------- TextComponent

TextComponent::TextComponent(Band& band, QString name, const QRectF& geometry)
    : Component(band, std::move(name), geometry), font_(reportFont(QStringLiteral("Arial"), 10)) {}

// Builds a new font, so styles left out of the call are off afterwards, whatever was set before.
void TextComponent::setFont(const QString& family, qreal pointSize, FontStyles styles) {
    font_ = reportFont(family, pointSize, styles.testFlag(FontStyle::Bold),
                       styles.testFlag(FontStyle::Italic), styles.testFlag(FontStyle::Underline));
}

// Replaces font, alignment and text colour together. Background, display format and blankWhenZero
// keep their values.
void TextComponent::setStyle(const TextStyle& style) {
    setFont(style.family, style.pointSize, style.styles);
    setAlignment(style.alignment);
    setTextColor(style.color);
}

void TextComponent::setFontSize(qreal pointSize) {
    font_.setPointSizeF(pointSize);
}

void TextComponent::setFontStyles(FontStyles styles) {
    font_.setBold(styles.testFlag(FontStyle::Bold));
    font_.setItalic(styles.testFlag(FontStyle::Italic));
    font_.setUnderline(styles.testFlag(FontStyle::Underline));
}

// The zero test comes before formatting, so a blanked value ignores both formats. The component's
// own format wins over the fallback, which is usually the one the pipeline gives for the field.
QString TextComponent::formatted(const QVariant& value, const QString& fallbackFormat,
                                 const LayoutContext& context) const {
    if (blankWhenZero_ && isZeroValue(value))
        return {};
    const QString format = displayFormat_.isEmpty() ? fallbackFormat : displayFormat_;
    return formatValue(value, format, context.locale);
}

DisplayItem TextComponent::textItem(const QRectF& rect, const QString& text) const {
    DisplayItem item;
    item.kind = DisplayItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font_;
    item.alignment = alignment_;
    item.color = textColor_;
    item.component = name();
    return item;
}

// The background goes in before the text so that the text lies on top of it. An invalid colour on
// the box means it has no outline.
void TextComponent::layout(LayoutContext& context, BandItems& out) const {
    const QRectF rect = context.points(geometry());
    if (background_.isValid()) {
        DisplayItem box;
        box.kind = DisplayItem::Kind::Rectangle;
        box.rect = rect;
        box.fill = background_;
        box.color = QColor();
        box.component = name();
        out.add(std::move(box), anchor());
    }
    // Only the background may stretch with the band. The text keeps its rectangle, as stretching
    // it would move text that is aligned to the middle or the bottom.
    out.add(textItem(rect, text(context)),
            anchor() == Anchor::Shift ? Anchor::Shift : Anchor::Fixed);
}

// ---------------------------------------------------------------- Label

Label::Label(Band& band, QString name, const QRectF& geometry, QString caption)
    : TextComponent(band, std::move(name), geometry), caption_(std::move(caption)) {}

QString Label::text(const LayoutContext&) const {
    return caption_;
}

// ---------------------------------------------------------------- DBText

DBText::DBText(Band& band, QString name, const QRectF& geometry, QString field)
    : TextComponent(band, std::move(name), geometry), field_(std::move(field)) {}

// The index is looked up once and reused for every row, so the component must be bound again if
// the pipeline's columns change.
void DBText::bind(DataPipeline* pipeline) {
    pipeline_ = pipeline;
    index_ = resolveField(pipeline, field_);
}

// Reads whatever row the pipeline is on, so the pipeline must already stand on the row to be
// printed.
QString DBText::text(const LayoutContext& context) const {
    if (!pipeline_ || index_ < 0)
        return {};
    return formatted(pipeline_->value(index_), pipeline_->displayFormat(index_), context);
}

// ---------------------------------------------------------------- DBCalc

DBCalc::DBCalc(Band& band, QString name, const QRectF& geometry, QString field)
    : TextComponent(band, std::move(name), geometry), field_(std::move(field)) {}

// A count without a field needs no column: index -1 makes accumulate() count rows.
void DBCalc::bind(DataPipeline* pipeline) {
    pipeline_ = pipeline;
    index_ = type_ == CalcType::Count && field_.isEmpty() ? -1 : resolveField(pipeline, field_);
}

// Takes in the pipeline's current row, so it must run once per row. A count without a field counts
// every row; with a field it counts the rows where the field is not NULL. Other types without a
// field add nothing, because the missing value reads as NULL.
void DBCalc::accumulate() {
    if (!pipeline_)
        return;
    if (type_ == CalcType::Count && index_ < 0) {
        ++state_.count;
        return;
    }
    const QVariant v = index_ >= 0 ? pipeline_->value(index_) : QVariant();
    if (v.isNull())
        return; // NULL adds nothing, as in SQL
    const double number = v.toDouble();
    // The first value sets both ends, so the starting contents of the state cannot win: for 5 and
    // 8 the minimum is 5, not a leftover 0.
    if (state_.count == 0) {
        state_.minimum = number;
        state_.maximum = number;
    } else {
        state_.minimum = std::min(state_.minimum, number);
        state_.maximum = std::max(state_.maximum, number);
    }
    // Integers are added as integers, since a double holds whole numbers exactly only up to 2^53:
    // 9007199254740993 would arrive as 9007199254740992.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        state_.sum.add(static_cast<std::int64_t>(v.toLongLong()));
    else
        state_.sum.add(number);
    ++state_.count;
}

QVariant DBCalc::value() const {
    switch (type_) {
    case CalcType::Sum:
        return state_.sum.value();
    case CalcType::Count:
        return state_.count;
    case CalcType::Average:
        // Divides by the number of values that were not NULL: 10, NULL and 20 give 30 / 2 = 15.
        // The test for zero keeps an empty set from dividing by zero.
        return state_.count ? state_.sum.value() / double(state_.count) : 0.0;
    case CalcType::Minimum:
        return state_.minimum;
    case CalcType::Maximum:
        return state_.maximum;
    }
    return {};
}

QString DBCalc::text(const LayoutContext& context) const {
    // A count does not take over the field's format, or three amounts could be counted as "3,00".
    const QString fallback = pipeline_ && index_ >= 0 && type_ != CalcType::Count
                                 ? pipeline_->displayFormat(index_)
                                 : QString();
    const QVariant v = value();
    // A sum prints its exact decimal: a total of amounts that each keep
    // their cents keeps them too, also beyond what its double can hold.
    if (type_ != CalcType::Sum || v.typeId() != QMetaType::Double || isZeroValue(v))
        return formatted(v, fallback, context);
    // This path bypasses formatted(), so it chooses between own format and fallback itself. Zero
    // sums never get here; they went through formatted(), where blankWhenZero is applied.
    const QString format = displayFormat().isEmpty() ? fallback : displayFormat();
    return data::formatDecimal(state_.sum.decimal(), format,
                               data::NumberSymbols::fromLocale(context.locale));
}

// ---------------------------------------------------------------- Variable

Variable::Variable(Band& band, QString name, const QRectF& geometry)
    : TextComponent(band, std::move(name), geometry) {}

// The handler runs before the text is made, so the value it leaves is the one printed. It runs at
// every layout of the component, which matters to a handler that adds up or counts.
void Variable::layout(LayoutContext& context, BandItems& out) const {
    if (onCalc)
        onCalc(value_);
    TextComponent::layout(context, out);
}

QString Variable::text(const LayoutContext& context) const {
    // Currency without a format of its own goes straight to formatCurrency(), so the null and
    // blankWhenZero cases have to be handled here.
    if (dataType_ == DataType::Currency && displayFormat().isEmpty()) {
        if (value_.isNull() || (blankWhenZero() && isZeroValue(value_)))
            return {};
        return formatCurrency(value_.toDouble(), context.locale);
    }
    // Converts to the declared type first, so that a string "12" is formatted as the number 12.
    // Null values stay null, as converting them would print a 0 that nobody supplied.
    QVariant typed = value_;
    switch (dataType_) {
    case DataType::Integer:
        if (!typed.isNull())
            typed = typed.toLongLong();
        break;
    case DataType::Float:
    case DataType::Currency:
        if (!typed.isNull())
            typed = typed.toDouble();
        break;
    case DataType::Date:
        // Drops the time of day from a date-time. Other values pass through unchanged.
        if (typed.typeId() == QMetaType::QDateTime)
            typed = typed.toDateTime().date();
        break;
    default:
        break;
    }
    return formatted(typed, {}, context);
}

// ---------------------------------------------------------------- SystemVariable

namespace {

// Text that waits for the number of pages, which is known only after the last page is laid out. It
// holds its own copies of kind, language and page number, so it does not depend on the component
// or the context later.
class PageTotalText final : public PageCountText {
public:
    PageTotalText(SystemVariableKind variable, Language language, int page)
        : variable_(variable), language_(language), page_(page) {}
    QString text(int pageCount) const override {
        if (variable_ == SystemVariableKind::PageCount)
            return QString::number(pageCount);
        return pageOfText(language_, page_, pageCount);
    }

private:
    SystemVariableKind variable_;
    Language language_;
    int page_;
};

} // namespace

// Lets the common layout add its items, then attaches the deferred total to the text among them.
// Starting at the old item count leaves the items of other components alone, and the kind test
// skips the background box. Variables without a total, or a context that does not count pages,
// need no second step.
void SystemVariable::layout(LayoutContext& context, BandItems& out) const {
    const std::size_t before = out.items.size();
    TextComponent::layout(context, out);
    if (!context.countsPages || (variable_ != SystemVariableKind::PageCount &&
                                 variable_ != SystemVariableKind::PageSetDesc))
        return;
    auto total =
        std::make_shared<const PageTotalText>(variable_, context.language, context.pageNumber);
    for (std::size_t i = before; i < out.items.size(); ++i)
        if (out.items[i].kind == DisplayItem::Kind::Text)
            out.items[i].pageCountText = total;
}

SystemVariable::SystemVariable(Band& band, QString name, const QRectF& geometry,
                               SystemVariableKind variable)
    : TextComponent(band, std::move(name), geometry), variable_(variable) {}

QString SystemVariable::text(const LayoutContext& context) const {
    const QString format = displayFormat();
    // The component's display format replaces the fallback. Formats write minutes as nn because mm
    // is the month.
    auto dateText = [&](const QDateTime& moment, const char* fallback) {
        return formatDateTime(moment, format.isEmpty() ? QString::fromLatin1(fallback) : format,
                              context.locale);
    };
    switch (variable_) {
    case SystemVariableKind::PageNumber:
        return QString::number(context.pageNumber);
    case SystemVariableKind::PageCount:
        // While pages are being counted this is only a placeholder; the total attached in layout()
        // supplies the final text. Without counting, nothing is printed.
        return context.countsPages ? pageCountPending() : QString();
    case SystemVariableKind::PageSetDesc:
        // Without page counting this makes the same call as PageNumberDesc, with a total of 0, so
        // both print the same text.
        return context.countsPages ? pageOfPendingText(context.language, context.pageNumber)
                                   : pageOfText(context.language, context.pageNumber, 0);
    case SystemVariableKind::PageNumberDesc:
        return pageOfText(context.language, context.pageNumber, 0);
    // The Print variants use the moment held in the context, while Date and Time read the clock at
    // each layout and can differ from one page to the next.
    case SystemVariableKind::PrintDate:
        return dateText(context.printDateTime, "dd/mm/yyyy");
    case SystemVariableKind::PrintTime:
        return dateText(context.printDateTime, "hh:nn:ss");
    case SystemVariableKind::PrintDateTime:
        return dateText(context.printDateTime, "dd/mm/yyyy hh:nn:ss");
    case SystemVariableKind::Date:
        return dateText(QDateTime::currentDateTime(), "dd/mm/yyyy");
    case SystemVariableKind::Time:
        return dateText(QDateTime::currentDateTime(), "hh:nn:ss");
    }
    return {};
}

// ---------------------------------------------------------------- Memo

Memo::Memo(Band& band, QString name, const QRectF& geometry)
    : TextComponent(band, std::move(name), geometry) {}

void Memo::bind(DataPipeline* pipeline) {
    pipeline_ = pipeline;
    index_ = resolveField(pipeline, field_);
}

// A memo with a field name never falls back to its fixed lines: unbound, it is empty. The value is
// printed as plain text, without a display format.
QString Memo::text(const LayoutContext&) const {
    if (!field_.isEmpty())
        return pipeline_ && index_ >= 0 ? pipeline_->value(index_).toString() : QString();
    return lines_;
}

// Adds one item per line, so that a band taller than a page can be divided between lines. A
// stretching memo takes the height of its content and reports its bottom edge to the band; a fixed
// one cuts off the lines that do not fit.
void Memo::layout(LayoutContext& context, BandItems& out) const {
    const QRectF rect = context.points(geometry());
    QString content = text(context);
    // For a memo, blankWhenZero means that text made only of white space counts as empty, so it
    // takes up no lines and does not make the band grow.
    if (blankWhenZero() && content.trimmed().isEmpty())
        content.clear();
    QStringList lines;
    if (!content.isEmpty()) {
        if (wordWrap_) {
            lines = context.metrics->wrap(font(), content, rect.width());
        } else {
            // The pair "\r\n" must be replaced before the single "\r"; the other way round, each
            // such line end would become two breaks and leave an empty line between.
            content.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            lines = content.split(u'\n');
        }
    }
    const qreal lineHeight = context.metrics->lineSpacing(font());
    int printable = int(lines.size());
    // Whole lines only, but at least one: a height of 30 with lines of 12 gives 2.5, so 2 lines
    // print. The small addition keeps a height of exactly three lines from dropping to two through
    // rounding.
    if (!stretch_) // a fixed memo shows what fits in its height
        printable = std::min(printable, std::max(1, int(rect.height() / lineHeight + 1e-6)));
    const qreal contentHeight = printable * lineHeight;
    // The designed height is the least a stretching memo takes: five lines of 12 need 60 and
    // enlarge a memo of 40, while two lines leave it at 40.
    const qreal height = stretch_ ? std::max(rect.height(), contentHeight) : rect.height();
    const Anchor own = anchor() == Anchor::Shift ? Anchor::Shift : Anchor::Fixed;
    if (backgroundColor().isValid()) {
        DisplayItem box;
        box.kind = DisplayItem::Kind::Rectangle;
        box.rect = QRectF(rect.left(), rect.top(), rect.width(), height);
        box.fill = backgroundColor();
        box.color = QColor();
        box.component = name();
        // The box of a stretching memo already has the height of its content, so it must not
        // stretch with the band a second time. A fixed memo's box may.
        out.add(std::move(box), stretch_ ? own : anchor());
    }
    for (int i = 0; i < printable; ++i) {
        // An empty line needs no item, but it keeps its space because the top of each line is
        // computed from its index.
        if (lines[i].isEmpty())
            continue;
        const QRectF lineRect(rect.left(), rect.top() + i * lineHeight, rect.width(), lineHeight);
        out.add(textItem(lineRect, lines[i]), own);
    }
    // The maximum keeps the lowest edge of all stretching components in the band. A memo at top 5
    // with height 60 reports 65.
    if (stretch_)
        out.contentBottom = std::max(out.contentBottom, rect.top() + height);
}

// ---------------------------------------------------------------- Shape

Shape::Shape(Band& band, QString name, const QRectF& geometry)
    : Component(band, std::move(name), geometry) {}

void Shape::layout(LayoutContext& context, BandItems& out) const {
    DisplayItem item;
    item.kind = shapeType_ == ShapeType::Ellipse ? DisplayItem::Kind::Ellipse
                                                 : DisplayItem::Kind::Rectangle;
    item.rect = context.points(geometry());
    item.fill = fill_;
    // Without weight the outline gets an invalid colour rather than a thin pen, since a Qt pen of
    // width 0 can still draw a hairline.
    item.color = outlineWeight_ > 0 ? outline_ : QColor();
    item.penWidth = outlineWeight_;
    // The corner radius is an eighth of the shorter side: 5 for a shape of 80 by 40.
    if (shapeType_ == ShapeType::RoundedRectangle)
        item.radius = std::min(item.rect.width(), item.rect.height()) / 8;
    item.component = name();
    out.add(std::move(item), anchor());
}

// ---------------------------------------------------------------- Line

Line::Line(Band& band, QString name, const QRectF& geometry)
    : Component(band, std::move(name), geometry) {}

// The item's rectangle holds the two end points of the stroke, so its width or height is zero.
// With weight 1 and a top edge at 10, the stroke runs at 10.5 and covers 10 to 11.
void Line::layout(LayoutContext& context, BandItems& out) const {
    const QRectF r = context.points(geometry());
    DisplayItem item;
    item.kind = DisplayItem::Kind::Line;
    // Half the weight inside the geometry, so a rule at the top edge does not
    // reach above its component.
    const qreal half = weight_ / 2;
    switch (position_) {
    case LinePosition::Top:
        item.rect = QRectF(QPointF(r.left(), r.top() + half), QPointF(r.right(), r.top() + half));
        break;
    case LinePosition::Bottom:
        item.rect =
            QRectF(QPointF(r.left(), r.bottom() - half), QPointF(r.right(), r.bottom() - half));
        break;
    case LinePosition::Left:
        item.rect = QRectF(QPointF(r.left() + half, r.top()), QPointF(r.left() + half, r.bottom()));
        break;
    case LinePosition::Right:
        item.rect =
            QRectF(QPointF(r.right() - half, r.top()), QPointF(r.right() - half, r.bottom()));
        break;
    }
    item.color = color_;
    item.penWidth = weight_;
    item.penStyle = style_;
    item.component = name();
    // A horizontal rule does not grow with its band; it moves when it shifts.
    const bool horizontal = position_ == LinePosition::Top || position_ == LinePosition::Bottom;
    Anchor how = anchor();
    // A bottom rule set to stretch shifts instead, to stay with the lower edge of the band, and a
    // top rule stays where it is. Vertical rules keep Stretch and become longer.
    if (horizontal && how == Anchor::Stretch)
        how = position_ == LinePosition::Bottom ? Anchor::Shift : Anchor::Fixed;
    out.add(std::move(item), how);
}

// Leaves the pen style as it was, because only weight, position and colour are taken from the pen.
void Line::setPen(const RulePen& pen) {
    weight_ = pen.weight;
    position_ = pen.position;
    color_ = pen.color;
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(Band& band, QString name, const QRectF& geometry)
    : Component(band, std::move(name), geometry) {}

void CheckBox::bind(DataPipeline* pipeline) {
    pipeline_ = pipeline;
    index_ = resolveField(pipeline, field_);
}

// A bound field decides over the fixed checked state. Without one, the fixed state is used.
void CheckBox::layout(LayoutContext& context, BandItems& out) const {
    bool checked = checked_;
    if (pipeline_ && index_ >= 0) {
        const QVariant v = pipeline_->value(index_);
        const QString t = v.toString().trimmed().toUpper();
        // Text is compared trimmed and in upper case, so " s" is checked. Other text counts by its
        // number: "1" is checked, while "N", "0" and NULL read as 0 and are not.
        checked = v.typeId() == QMetaType::Bool ? v.toBool()
                                                : (t == u"S" || t == u"Y" || t == u"T" ||
                                                   t == u"TRUE" || (v.toDouble() != 0));
    }
    const QRectF r = context.points(geometry());
    // The box is a square on the shorter side, at the left and centred vertically: a geometry of
    // 10 wide and 20 high gives a box of 10 that starts 5 below the top.
    const qreal side = std::min(r.width(), r.height());
    const QRectF box(r.left(), r.top() + (r.height() - side) / 2, side, side);
    // The stroke grows with the box, 1 for a side of 14, but does not go below 0.5, so small boxes
    // stay visible.
    const qreal weight = std::max<qreal>(0.5, side / 14);

    DisplayItem frame;
    frame.kind = DisplayItem::Kind::Rectangle;
    frame.rect = box;
    frame.fill = Qt::white;
    frame.color = color_;
    frame.penWidth = weight;
    frame.component = name();
    out.add(std::move(frame), Anchor::Fixed);
    if (!checked)
        return;
    const qreal inset = side * 0.22;
    const QRectF cross = box.adjusted(inset, inset, -inset, -inset);
    // The second stroke runs upwards, so its rectangle has a negative height. It must not be
    // normalized, or it would become the first diagonal again.
    for (const auto& [from, to] : {std::pair{cross.topLeft(), cross.bottomRight()},
                                   std::pair{cross.bottomLeft(), cross.topRight()}}) {
        DisplayItem stroke;
        stroke.kind = DisplayItem::Kind::Line;
        stroke.rect = QRectF(from, to);
        stroke.color = color_;
        stroke.penWidth = weight * 1.4;
        stroke.component = name();
        out.add(std::move(stroke), Anchor::Fixed);
    }
}

// Windows keeps red in the lowest byte and blue in the third, the reverse of the usual RGB order:
// 0xFF8000 gives red 0, green 128, blue 255. The highest byte is ignored.
QColor colorFromWindowsValue(quint32 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// ---------------------------------------------------------------- Hotspot

Hotspot::Hotspot(Band& band, QString name, const QRectF& geometry)
    : Component(band, std::move(name), geometry) {}

// The target is asked for at each layout, so a link can depend on the current row. No handler or
// an empty answer adds no link.
void Hotspot::layout(LayoutContext& context, BandItems& out) const {
    const QString where = target ? target() : QString();
    if (where.isEmpty())
        return;
    DisplayItem item;
    item.kind = DisplayItem::Kind::Link;
    item.rect = context.points(geometry());
    item.text = where;
    item.color = QColor();
    item.component = name();
    out.add(std::move(item), anchor());
}

// ---------------------------------------------------------------- PaintBox

PaintBox::PaintBox(Band& band, QString name, const QRectF& geometry)
    : Component(band, std::move(name), geometry) {}

void PaintBox::layout(LayoutContext& context, BandItems& out) const {
    DisplayItem item;
    item.kind = DisplayItem::Kind::Picture;
    item.rect = context.points(geometry());
    // The handler gets the converted rectangle, the same one the item carries. If it returns null,
    // or there is no handler, the box leaves no item at all.
    item.picture = picture ? picture(context, item.rect) : nullptr;
    if (!item.picture)
        return;
    item.color = QColor();
    item.component = name();
    out.add(std::move(item), anchor());
}

} // namespace veska::report
