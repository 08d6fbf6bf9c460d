#pragma once
// The printable components of a band. Each has a name (unique in its report,
// compared without regard to case), a geometry in the report's units relative
// to its band's top-left corner, and a visibility a BeforePrint handler may
// change. Bands create them:
//
//   Label* title = report.pageHeader().addLabel("ppTitulo", "Fluxo de Caixa", {120, 2, 80, 6});
//   title->setFont("Arial", 14, FontStyle::Bold);
//   title->setAlignment(Qt::AlignRight);
//   DBText* valor = report.detail().addDBText("ppValor", "VALOR", {150, 0, 25, 4});
//   valor->setDisplayFormat("#,0.00;-#,0.00");
//   valor->setBlankWhenZero(true);
//
// When a band grows (a memo stretched it), a component marked
// stretchWithParent grows by the same amount (vertical rules of a table) and
// one marked shiftWithParent moves down by it (the rule under a line).
#include "platform/report/datapipeline.h"
#include "platform/report/displaylist.h"
#include "platform/report/language.h"
#include "platform/report/styles.h"
#include "platform/report/units.h"
#include "platform/sql/decimal.h"

#include <QDateTime>
#include <QLocale>
#include <QRectF>
#include <QVariant>

#include <functional>

namespace veska::report {

class Band;
class Group;
class TextMetrics;

// What a component needs to know while its band is laid out.
struct LayoutContext {
    DataPipeline* pipeline = nullptr;
    QLocale locale;
    Language language = Language::Portuguese;
    int pageNumber = 1;
    // The report prints its page count (a report of "two passes"): page-count
    // texts wait for it; without, "Página 3" names no total.
    bool countsPages = false;
    QDateTime printDateTime;
    Units units = Units::Millimetres;
    TextMetrics* metrics = nullptr;

    qreal points(qreal value) const { return toPoints(value, units); }
    QRectF points(const QRectF& r) const {
        return {points(r.left()), points(r.top()), points(r.width()), points(r.height())};
    }
};

// How an item follows the growth of its band.
enum class Anchor : quint8 { Fixed, Stretch, Shift };

// Items in points relative to the band's top-left corner.
struct BandItems {
    std::vector<DisplayItem> items;
    std::vector<Anchor> anchors;
    qreal contentBottom = 0; // lowest point reached by content that stretched

    void add(DisplayItem item, Anchor anchor) {
        items.push_back(std::move(item));
        anchors.push_back(anchor);
    }
};

class Component {
public:
    enum class Kind {
        Label,
        DBText,
        DBCalc,
        Variable,
        Memo,
        Shape,
        Line,
        SystemVariable,
        CheckBox,
        Hotspot,
        PaintBox
    };

    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual Kind kind() const = 0;
    QString name() const { return name_; }
    Band& band() const { return band_; }

    QRectF geometry() const { return geometry_; }
    void setGeometry(const QRectF& geometry) { geometry_ = geometry; }
    void setLeft(qreal left) { geometry_.moveLeft(left); }
    void setTop(qreal top) { geometry_.moveTop(top); }
    void setWidth(qreal width) { geometry_.setWidth(width); }
    void setHeight(qreal height) { geometry_.setHeight(height); }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool stretchWithParent() const { return stretchWithParent_; }
    void setStretchWithParent(bool on) { stretchWithParent_ = on; }
    bool shiftWithParent() const { return shiftWithParent_; }
    void setShiftWithParent(bool on) { shiftWithParent_ = on; }

    // Engine side: resolves field names against the pipeline (throws ReportError
    // for a field it lacks) and lays the component out at the current row.
    virtual void bind(DataPipeline* pipeline);
    virtual void layout(LayoutContext& context, BandItems& out) const = 0;

protected:
    Component(Band& band, QString name, const QRectF& geometry);
    Anchor anchor() const;
    static int resolveField(DataPipeline* pipeline, const QString& field);

private:
    Band& band_;
    QString name_;
    QRectF geometry_;
    bool visible_ = true;
    bool stretchWithParent_ = false;
    bool shiftWithParent_ = false;
};

// A component that prints one text: font, colour, alignment, an optional
// background, a display format and "blank when zero".
class TextComponent : public Component {
public:
    QFont font() const { return font_; }
    void setFont(const QString& family, qreal pointSize, FontStyles styles = {});
    void setFontSize(qreal pointSize);
    void setFontStyles(FontStyles styles);
    // Font, alignment and colour at once.
    void setStyle(const TextStyle& style);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color) { textColor_ = color; }
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) {
        alignment_ = alignment & Qt::AlignHorizontal_Mask;
    }
    // An invalid colour (the default) is transparent.
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color) { background_ = color; }
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    bool blankWhenZero() const { return blankWhenZero_; }
    void setBlankWhenZero(bool on) { blankWhenZero_ = on; }

    // The text the component prints at the current row.
    virtual QString text(const LayoutContext& context) const = 0;
    void layout(LayoutContext& context, BandItems& out) const override;

protected:
    TextComponent(Band& band, QString name, const QRectF& geometry);
    QString formatted(const QVariant& value, const QString& fallbackFormat,
                      const LayoutContext& context) const;
    DisplayItem textItem(const QRectF& rect, const QString& text) const;

private:
    QFont font_;
    QColor textColor_ = Qt::black;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QColor background_;
    QString displayFormat_;
    bool blankWhenZero_ = false;
};

class Label final : public TextComponent {
public:
    Label(Band& band, QString name, const QRectF& geometry, QString caption);
    Kind kind() const override { return Kind::Label; }
    QString caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }
    QString text(const LayoutContext& context) const override;

private:
    QString caption_;
};

// The value of a field of the report's pipeline at the current row.
class DBText final : public TextComponent {
public:
    DBText(Band& band, QString name, const QRectF& geometry, QString field);
    Kind kind() const override { return Kind::DBText; }
    QString field() const { return field_; }
    void bind(DataPipeline* pipeline) override;
    QString text(const LayoutContext& context) const override;

private:
    QString field_;
    int index_ = -1;
    DataPipeline* pipeline_ = nullptr;
};

enum class CalcType { Sum, Count, Average, Minimum, Maximum };

// A calculation over the rows the report has gone through: from the start of
// the report, or from the start of the current group of its reset group. In a
// group footer it prints the group's total.
class DBCalc final : public TextComponent {
public:
    struct State {
        sql::DecimalSum sum; // money sums in decimal, as the database does
        double minimum = 0;
        double maximum = 0;
        qint64 count = 0;
    };

    DBCalc(Band& band, QString name, const QRectF& geometry, QString field);
    Kind kind() const override { return Kind::DBCalc; }
    QString field() const { return field_; }
    CalcType calcType() const { return type_; }
    void setCalcType(CalcType type) { type_ = type; }
    Group* resetGroup() const { return resetGroup_; }
    void setResetGroup(Group* group) { resetGroup_ = group; }

    QVariant value() const;
    void bind(DataPipeline* pipeline) override;
    QString text(const LayoutContext& context) const override;

    // Engine side.
    void reset() { state_ = {}; }
    void accumulate();
    State state() const { return state_; }
    void restore(const State& state) { state_ = state; }

private:
    QString field_;
    CalcType type_ = CalcType::Sum;
    Group* resetGroup_ = nullptr;
    int index_ = -1;
    DataPipeline* pipeline_ = nullptr;
    State state_;
};

enum class DataType { String, Integer, Float, Currency, Boolean, Date, DateTime };

// A value the application sets (in a BeforePrint handler) or computes in
// onCalc, which runs every time the variable's band prints.
class Variable final : public TextComponent {
public:
    Variable(Band& band, QString name, const QRectF& geometry);
    Kind kind() const override { return Kind::Variable; }
    DataType dataType() const { return dataType_; }
    void setDataType(DataType type) { dataType_ = type; }
    QVariant value() const { return value_; }
    void setValue(const QVariant& value) { value_ = value; }
    std::function<void(QVariant& value)> onCalc;

    QString text(const LayoutContext& context) const override;
    void layout(LayoutContext& context, BandItems& out) const override;

private:
    DataType dataType_ = DataType::String;
    mutable QVariant value_;
};

enum class SystemVariableKind {
    PageNumber,     // 3
    PageCount,      // 12
    PageSetDesc,    // Página 3 de 12
    PageNumberDesc, // Página 3
    PrintDate,      // the moment the generation started
    PrintTime,
    PrintDateTime,
    Date, // the moment the band prints
    Time,
};

class SystemVariable final : public TextComponent {
public:
    SystemVariable(Band& band, QString name, const QRectF& geometry, SystemVariableKind variable);
    Kind kind() const override { return Kind::SystemVariable; }
    SystemVariableKind variable() const { return variable_; }
    void setVariable(SystemVariableKind variable) { variable_ = variable; }
    // The page count and "Página 3 de 12" are laid out before the last page
    // is known: they read "…" for the count until the sink writes it in.
    QString text(const LayoutContext& context) const override;
    void layout(LayoutContext& context, BandItems& out) const override;

private:
    SystemVariableKind variable_;
};

// Text in several lines: its own lines, or a field's value. Lines wrap at word
// boundaries within the width; line breaks and empty lines of the text stay.
// A stretching memo grows downwards with its lines and makes its band grow.
class Memo final : public TextComponent {
public:
    Memo(Band& band, QString name, const QRectF& geometry);
    Kind kind() const override { return Kind::Memo; }
    QString lines() const { return lines_; }
    void setLines(const QString& lines) { lines_ = lines; }
    QString field() const { return field_; }
    void setField(const QString& field) { field_ = field; }
    bool stretch() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on) { wordWrap_ = on; }

    void bind(DataPipeline* pipeline) override;
    QString text(const LayoutContext& context) const override;
    void layout(LayoutContext& context, BandItems& out) const override;

private:
    QString lines_;
    QString field_;
    bool stretch_ = false;
    bool wordWrap_ = true;
    int index_ = -1;
    DataPipeline* pipeline_ = nullptr;
};

enum class ShapeType { Rectangle, RoundedRectangle, Ellipse };

class Shape final : public Component {
public:
    Shape(Band& band, QString name, const QRectF& geometry);
    Kind kind() const override { return Kind::Shape; }
    ShapeType shapeType() const { return shapeType_; }
    void setShapeType(ShapeType type) { shapeType_ = type; }
    // Invalid colour: not filled.
    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& color) { fill_ = color; }
    // Invalid colour or zero weight: no outline.
    QColor outlineColor() const { return outline_; }
    void setOutlineColor(const QColor& color) { outline_ = color; }
    qreal outlineWeight() const { return outlineWeight_; }
    void setOutlineWeight(qreal points) { outlineWeight_ = points; }
    void layout(LayoutContext& context, BandItems& out) const override;

private:
    ShapeType shapeType_ = ShapeType::Rectangle;
    QColor fill_ = Qt::white;
    QColor outline_ = Qt::black;
    qreal outlineWeight_ = 0.75;
};

// A rule along one edge of its geometry: horizontal at the top or bottom,
// vertical at the left or right. Weight in points.
class Line final : public Component {
public:
    Line(Band& band, QString name, const QRectF& geometry);
    Kind kind() const override { return Kind::Line; }
    LinePosition position() const { return position_; }
    void setPosition(LinePosition position) { position_ = position; }
    qreal weight() const { return weight_; }
    void setWeight(qreal points) { weight_ = points; }
    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }
    // Weight, edge and colour at once.
    void setPen(const RulePen& pen);
    Qt::PenStyle style() const { return style_; }
    void setStyle(Qt::PenStyle style) { style_ = style; }
    void layout(LayoutContext& context, BandItems& out) const override;

private:
    LinePosition position_ = LinePosition::Top;
    qreal weight_ = 0.75;
    QColor color_ = Qt::black;
    Qt::PenStyle style_ = Qt::SolidLine;
};

// A square box at the left of its geometry with an X when checked; checked by
// the application, or by a field ("S", "Y", "T", "1", true or a non-zero number).
class CheckBox final : public Component {
public:
    CheckBox(Band& band, QString name, const QRectF& geometry);
    Kind kind() const override { return Kind::CheckBox; }
    bool isChecked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }
    QString field() const { return field_; }
    void setField(const QString& field) { field_ = field; }
    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }

    void bind(DataPipeline* pipeline) override;
    void layout(LayoutContext& context, BandItems& out) const override;

private:
    bool checked_ = false;
    QString field_;
    QColor color_ = Qt::black;
    int index_ = -1;
    DataPipeline* pipeline_ = nullptr;
};

// An area that opens something when the user double-clicks it in the
// viewer (or presses Enter on it): its target, a text the application reads,
// comes from the row being printed. An empty target leaves no link.
//
//   Hotspot* day = report.detail().addHotspot("ppAbreDia", {0, 0, 195.6, 4.2});
//   day->target = [&rows] { return rows.value("DATA").toString(); };
//   report.onLink = [](const QString& target) { openDay(target); };
class Hotspot final : public Component {
public:
    Hotspot(Band& band, QString name, const QRectF& geometry);
    Kind kind() const override { return Kind::Hotspot; }
    std::function<QString()> target;
    void layout(LayoutContext& context, BandItems& out) const override;
};

// A drawing made when the band prints (a chart over the report's rows): the
// picture callback runs at layout, with the pipeline on the band's row, and
// returns what the devices paint into the box; null leaves the box empty.
class PaintBox final : public Component {
public:
    PaintBox(Band& band, QString name, const QRectF& geometry);
    Kind kind() const override { return Kind::PaintBox; }
    std::function<std::shared_ptr<const PagePicture>(const LayoutContext& context,
                                                     const QRectF& rectInPoints)>
        picture;
    void layout(LayoutContext& context, BandItems& out) const override;
};

// Colours of layouts designed on Windows come as one number, blue in the high
// byte: 8454143 (0x80FFFF) is red 255, green 255, blue 128.
QColor colorFromWindowsValue(quint32 value);

} // namespace veska::report
