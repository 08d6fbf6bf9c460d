#pragma once
// How texts and rules print. A layout names the few styles it uses once and
// hands them to its bands (Band::addLabel, addField, addSum, addRule), so
// that a line of the layout says what prints where and in which style:
//
//   const TextStyle text8 = TextStyle::arial(8);
//   const TextStyle amount = text8.bold().aligned(Qt::AlignRight);
//   header.addLabel("ppLbSaldo", "Saldo Disponível:", {119, 27, 30, 4}, text8.bold());
//   header.addField("ppSaldo", "P_SALDO_INICIAL", {149, 27, 44.6, 4}, amount, "#,0.00;-#,0.00");
//   header.addRule("ppRegraForte", {0, 23.5, 195.6, 1}, RulePen(1.5));
//   detail.addRule("ppColuna0", {0, 0, 0.2, 4.2}, RulePen(0.75, LinePosition::Left));
#include <QColor>
#include <QFlags>
#include <QString>

namespace veska::report {

enum class FontStyle { Bold = 1, Italic = 2, Underline = 4 };
Q_DECLARE_FLAGS(FontStyles, FontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles)

// The font, alignment and colour of a text component.
struct TextStyle {
    TextStyle(QString family, qreal pointSize, FontStyles styles = {},
              Qt::Alignment alignment = Qt::AlignLeft, QColor color = Qt::black)
        : family(std::move(family)), pointSize(pointSize), styles(styles), alignment(alignment),
          color(std::move(color)) {}

    // Arial, the font the reports name, at a size.
    static TextStyle arial(qreal pointSize) {
        return TextStyle(QStringLiteral("Arial"), pointSize);
    }

    // The same style with one thing changed.
    TextStyle bold() const { return withStyles(styles | FontStyle::Bold); }
    TextStyle italic() const { return withStyles(styles | FontStyle::Italic); }
    TextStyle withStyles(FontStyles changed) const {
        TextStyle s = *this;
        s.styles = changed;
        return s;
    }
    TextStyle sized(qreal changed) const {
        TextStyle s = *this;
        s.pointSize = changed;
        return s;
    }
    TextStyle aligned(Qt::Alignment changed) const {
        TextStyle s = *this;
        s.alignment = changed;
        return s;
    }
    TextStyle coloured(const QColor& changed) const {
        TextStyle s = *this;
        s.color = changed;
        return s;
    }

    QString family;
    qreal pointSize;
    FontStyles styles;
    Qt::Alignment alignment;
    QColor color;
};

// The edge of its geometry a rule runs along: horizontal at the top or
// bottom, vertical at the left or right.
enum class LinePosition { Top, Bottom, Left, Right };

// How a rule is drawn: its weight in points, its edge and its colour.
struct RulePen {
    RulePen(qreal weight = 0.75, LinePosition position = LinePosition::Top,
            QColor color = Qt::black)
        : weight(weight), position(position), color(std::move(color)) {}

    qreal weight;
    LinePosition position;
    QColor color;
};

} // namespace veska::report
