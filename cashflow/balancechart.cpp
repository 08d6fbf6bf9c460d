/*
 * Draws the balance of a period as a Qt Charts scene and hands it out as a picture a report page
 * can paint. `paint()` builds a scene for the size it is given and renders it; `toolTip()` builds
 * one just to learn where the plot lies, and keeps that area until the size changes. Both go
 * through `build()`, which puts the opening balance at 0 on the horizontal axis and day i at i +
 * 1. Bars, lines, shading, labels and the tooltip's arithmetic share that numbering, so a change
 * to one of them has to be made in the others.
 */
#include "cashflow/balancechart.h"

#include "cashflow/layoutparts.h"
#include "platform/i18n/wordtable.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <vector>

namespace veska::cashflow {

namespace {

// The columns are Portuguese, Spanish and English. `%1` in the Overdue row is the place `build()`
// puts the amount, so a new wording must keep it or the amount is lost from the title.
constexpr i18n::WordTable<ChartText, 15> kWords{{{
    {ChartText::Title, "Saldo por dia", "Saldo por día", "Balance per day"},
    {ChartText::Balance, "Saldo", "Saldo", "Balance"},
    {ChartText::Receipts, "Recebimentos", "Cobros", "Receipts"},
    {ChartText::Payments, "Pagamentos", "Pagos", "Payments"},
    {ChartText::BelowZero, "Saldo negativo", "Saldo negativo", "Balance below zero"},
    {ChartText::Day, "Dia", "Día", "Day"},
    {ChartText::Amount, "Valor", "Importe", "Amount"},
    {ChartText::Opening, "Inicial", "Inicial", "Opening"},
    {ChartText::Overdue, "Atrasados (fora do saldo): %1", "Atrasados (fuera del saldo): %1",
     "Overdue (not in the balance): %1"},
    {ChartText::BelowMinimum, "Abaixo do mínimo", "Por debajo del mínimo", "Below the minimum"},
    {ChartText::Minimum, "Saldo mínimo", "Saldo mínimo", "Minimum balance"},
    {ChartText::TitleWeekly, "Saldo por semana", "Saldo por semana", "Balance per week"},
    {ChartText::TitleMonthly, "Saldo por mês", "Saldo por mes", "Balance per month"},
    {ChartText::Week, "Semana", "Semana", "Week"},
    {ChartText::Month, "Mês", "Mes", "Month"},
}}};
static_assert(kWords.followsTheEnum(), "the rows of the chart's words must follow ChartText");
static_assert(kWords.complete(), "every word of the chart has its three languages");

// The scene is laid out in quarter points, so that fonts (whole pixels in a
// scene) can have quarter-point sizes; the render scales it to the page.
constexpr qreal kSceneUnitsPerPoint = 4;

// The shade for low days has an alpha of 45 out of 255, so the grid stays visible through it.
// `addLegend()` also looks at that alpha to decide whether a marker gets an outline.
const QColor kReceipts(46, 139, 87);
const QColor kPayments(200, 70, 50);
const QColor kBalance(20, 60, 160);
const QColor kBelowZero(230, 0, 0, 45);
const QColor kMinimum(200, 0, 0);

// Sizes come in points and become whole scene pixels: 8.5 points are 34 pixels, 6.5 points are 26.
// The floor of 1 is there because Qt rejects a pixel size of zero. Hinting is off since the glyphs
// are scaled again when the scene is rendered.
QFont chartFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, int(std::lround(points * kSceneUnitsPerPoint))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The width is in points too, and the pen is not cosmetic, so it shrinks and grows with the
// render; a cosmetic pen would keep its width in device pixels whatever the scale.
QPen chartPen(const QColor& color, qreal points, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(color, points * kSceneUnitsPerPoint, style);
    pen.setCosmetic(false);
    return pen;
}

// Round numbers for the value axis: the range widened to steps of 1, 2, 2.5
// or 5 times a power of ten, so that every tick (zero among them) is a round
// amount. Returns the low and high ends and the number of ticks.
struct AxisRange {
    double low;
    double high;
    int ticks;
};

// `ticks` is a target, not a promise. For -300 to 1150 and 9 ticks the rough step is 1450 / 8 =
// 181.25, the power of ten 100 and the first factor that reaches it 2, so the step is 200; the
// ends become -400 and 1200, with 9 ticks. For -10 to 1590 the step is also 200, but the ends -200
// and 1600 need 10.
AxisRange niceRange(double low, double high, int ticks) {
    // A flat range would make the rough step zero, whose logarithm has no finite value; one unit
    // on either side avoids that.
    if (high - low < 1e-9) {
        low -= 1;
        high += 1;
    }
    const double rough = (high - low) / std::max(1, ticks - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    // The rough step lies between one and ten times `power`, so the factor 10 at the end catches
    // what 5 does not reach.
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough)
            break;
    }
    // Both ends are whole multiples of the step, which is what makes zero a tick when the range
    // spans it.
    const double from = std::floor(low / step) * step;
    const double to = std::ceil(high / step) * step;
    return {from, to, int(std::lround((to - from) / step)) + 1};
}

// One entry of the legend: a filled square, or a line with a point.
struct LegendEntry {
    QString name;
    QColor colour;
    bool line = false;
};

// Qt's legend sizes its markers and the gaps between entries in scene pixels,
// which here are quarter points: it drew 2-point markers with no room between
// the entries. The legend is drawn here instead, centred in the band under the
// chart: 7-point markers, 3 points to the name, 16 points between entries.
void addLegend(QGraphicsScene& scene, const QRectF& band, const std::vector<LegendEntry>& entries) {
    const qreal u = kSceneUnitsPerPoint;
    const QFont font = chartFont(8.5);
    const qreal marker = 7 * u, lineWidth = 16 * u, toName = 3 * u, between = 16 * u;
    // Two passes: the first creates the texts to measure them, because the row can be centred only
    // once its whole width is known; the second places them. `names[i]` belongs to `entries[i]`.
    std::vector<QGraphicsSimpleTextItem*> names;
    qreal width = 0;
    for (const LegendEntry& e : entries) {
        auto* name = scene.addSimpleText(e.name, font);
        names.push_back(name);
        width += (e.line ? lineWidth : marker) + toName + name->boundingRect().width();
    }
    // There is one gap fewer than there are entries, so four entries have three. The maximum keeps
    // the unsigned subtraction from wrapping round when the list is empty.
    width += between * qreal(std::max<std::size_t>(1, entries.size()) - 1);
    qreal x = band.center().x() - width / 2;
    const qreal middle = band.center().y();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry& e = entries[i];
        if (e.line) {
            scene.addLine(x, middle, x + lineWidth, middle, chartPen(e.colour, 1.6));
            const qreal dot = 3.2 * u;
            scene.addEllipse(x + lineWidth / 2 - dot / 2, middle - dot / 2, dot, dot, Qt::NoPen,
                             e.colour);
            x += lineWidth;
        } else {
            // An opaque square gets a darker outline of its own colour; a translucent one gets
            // none, so that it looks like the shading in the plot.
            scene.addRect(x, middle - marker / 2, marker, marker,
                          QPen(e.colour.alpha() == 255 ? e.colour.darker(120) : Qt::transparent),
                          e.colour);
            x += marker;
        }
        x += toName;
        QGraphicsSimpleTextItem* name = names[i];
        name->setPos(x, middle - name->boundingRect().height() / 2);
        x += name->boundingRect().width() + between;
    }
}

class BalanceChart final : public report::PagePicture {
public:
    explicit BalanceChart(BalanceChartData data) : data_(std::move(data)) {}

    // The source rectangle has the same proportions as the target, both coming from the same size,
    // so ignoring the aspect ratio distorts nothing. A picture of 500 by 300 points is drawn from
    // a scene of 2000 by 1200 units.
    void paint(QPainter& painter, const QRectF& rect) const override {
        Built built = build(rect.size());
        const QRectF source(QPointF(0, 0), rect.size() * kSceneUnitsPerPoint);
        built.scene->render(&painter, rect, source, Qt::IgnoreAspectRatio);
    }

    QString toolTip(const QRectF& rect, const QPointF& at) const override {
        // The plot's place depends on the size alone, as the data does not change after
        // construction. Keeping it spares building a whole scene for each movement of the mouse.
        if (plotSize_ != rect.size()) {
            Built built = build(rect.size());
            plot_ = built.chart->plotArea();
            plotSize_ = rect.size();
        }
        const QPointF scene = (at - rect.topLeft()) * kSceneUnitsPerPoint;
        if (!plot_.contains(scene))
            return {};
        // This inverts the horizontal axis, which runs from -0.5 to count - 0.5. With four days
        // `count` is 5, and the middle of the plot gives -0.5 + 2.5 = 2, the second day. At the
        // very edges rounding gives -1 or 5, hence the clamp.
        const int count = int(data_.days.size()) + 1;
        const double x = -0.5 + (scene.x() - plot_.left()) / plot_.width() * count;
        const int index = std::clamp(int(std::lround(x)), 0, count - 1);
        const QLocale& locale = data_.locale;
        const auto amount = [&locale](double v) { return locale.toString(v, 'f', 2); };
        if (index == 0)
            return QStringLiteral("%1: %2").arg(word(ChartText::Opening),
                                                amount(data_.openingBalance));
        const BalanceDay& day = data_.days[index - 1];
        // All seven values go in with one call of `arg`, so a percent sign inside a value is not
        // taken for a place to fill. Payments are shown here as positive amounts, though their
        // bars point down.
        return QStringLiteral("%1\n%2: %3\n%4: %5\n%6: %7")
            .arg(day.day.toString(QStringLiteral("dd/MM/yyyy")), word(ChartText::Receipts),
                 amount(day.receipts), word(ChartText::Payments), amount(day.payments),
                 word(ChartText::Balance), amount(day.balance));
    }

private:
    // `chart` is valid as long as `scene` lives; moving the struct moves the ownership and leaves
    // the chart where it is.
    struct Built {
        std::unique_ptr<QGraphicsScene> scene;
        QChart* chart = nullptr; // owned by the scene
    };

    QString word(ChartText id) const { return chartText(data_.language, id); }

    // `points` is the size on the page; the scene is four times as large. The order matters: the
    // range is settled first because the shading needs the axis ends, series are added from back
    // to front, and the layout is run last so that the plot area can be read by whoever gets the
    // result.
    Built build(const QSizeF& points) const {
        Built built;
        built.scene = std::make_unique<QGraphicsScene>();
        auto* chart = new QChart;
        built.chart = chart;
        built.scene->addItem(chart);
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setTheme(QChart::ChartThemeLight);
        chart->setBackgroundRoundness(0);
        chart->setDropShadowEnabled(false);
        chart->setBackgroundBrush(Qt::white);
        chart->setBackgroundPen(Qt::NoPen);
        chart->setLocalizeNumbers(true);
        chart->setLocale(data_.locale);
        chart->setMargins(QMargins(0, 0, 0, 0));
        chart->setTitle(word(chartTitle(data_.periodicity)) + QStringLiteral("  —  ") +
                        word(ChartText::Overdue).arg(data_.locale.toString(data_.overdue, 'f', 2)));
        chart->setTitleFont(chartFont(10, true));
        chart->legend()->hide();
        std::vector<LegendEntry> legend;

        const int count = int(data_.days.size()) + 1; // the opening balance, then each day
        // Days are shaded below the minimum when one is kept, else below zero.
        const double floor = data_.minimum.value_or(0);
        // Zero, the limit and the opening balance are always inside the range, so their lines
        // cannot fall outside the plot. Payments enter negated because their bars go down: a
        // payment of 300 pulls the low end to -300 even if the balance stays positive.
        double low = std::min({0.0, floor, data_.openingBalance});
        double high = std::max({0.0, floor, data_.openingBalance});
        for (const BalanceDay& d : data_.days) {
            low = std::min({low, d.balance, -d.payments});
            high = std::max({high, d.balance, d.receipts});
        }
        const auto [axisLow, axisHigh, axisTicks] = niceRange(low, high, 9);

        // Days below zero (or the minimum), shaded over the whole height of the plot.
        const QString belowWord =
            word(data_.minimum ? ChartText::BelowMinimum : ChartText::BelowZero);
        bool legendShown = false;
        // Neighbouring low days are joined into one area, as separate ones could show seams. If
        // the third to fifth days are low, i is 2 and j is 4, and the area runs from 2.5 to 5.5,
        // the outer edges of their slots. A balance equal to the limit is not shaded.
        for (int i = 0; i < int(data_.days.size());) {
            if (data_.days[i].balance >= floor) {
                ++i;
                continue;
            }
            int j = i;
            while (j + 1 < int(data_.days.size()) && data_.days[j + 1].balance < floor)
                ++j;
            auto* upper = new QLineSeries;
            auto* lower = new QLineSeries;
            upper->append(i + 1 - 0.5, axisHigh);
            upper->append(j + 1 + 0.5, axisHigh);
            lower->append(i + 1 - 0.5, axisLow);
            lower->append(j + 1 + 0.5, axisLow);
            auto* shade = new QAreaSeries(upper, lower);
            // An area series does not own its boundary lines; as its children they are deleted
            // with it, and the chart owns the area.
            upper->setParent(shade);
            lower->setParent(shade);
            shade->setName(belowWord);
            shade->setBrush(kBelowZero);
            shade->setPen(Qt::NoPen);
            chart->addSeries(shade);
            // Several shaded stretches share a single legend entry.
            if (!legendShown)
                legend.push_back({belowWord, kBelowZero});
            legendShown = true;
            i = j + 1;
        }

        auto* receipts = new QBarSet(word(ChartText::Receipts));
        auto* payments = new QBarSet(word(ChartText::Payments));
        receipts->setColor(kReceipts);
        receipts->setBorderColor(kReceipts.darker(120));
        payments->setColor(kPayments);
        payments->setBorderColor(kPayments.darker(120));
        *receipts << 0;
        *payments << 0;
        // The zero put into both sets beforehand fills the slot of the opening balance. Without it
        // each day's bars would stand one place to the left of its label and its point on the
        // line.
        for (const BalanceDay& d : data_.days) {
            *receipts << d.receipts;
            *payments << -d.payments;
        }
        auto* bars = new QBarSeries;
        bars->append(receipts);
        bars->append(payments);
        // The 0.8 is the width of the pair, so each bar takes 0.4 of a day's slot.
        bars->setBarWidth(0.8);
        chart->addSeries(bars);

        auto* zero = new QLineSeries;
        zero->append(-0.5, 0);
        zero->append(count - 0.5, 0);
        zero->setPen(chartPen(Qt::black, 0.6));
        chart->addSeries(zero);
        if (data_.minimum) {
            auto* minimum = new QLineSeries;
            minimum->setName(word(ChartText::Minimum));
            minimum->append(-0.5, *data_.minimum);
            minimum->append(count - 0.5, *data_.minimum);
            minimum->setPen(chartPen(kMinimum, 1.0, Qt::DashLine));
            chart->addSeries(minimum);
            legend.push_back({word(ChartText::Minimum), kMinimum, true});
        }

        // Added after the bars so that the line is drawn over them.
        auto* balance = new QLineSeries;
        balance->setName(word(ChartText::Balance));
        balance->append(0, data_.openingBalance);
        for (int i = 0; i < int(data_.days.size()); ++i)
            balance->append(i + 1, data_.days[i].balance);
        balance->setPen(chartPen(kBalance, 1.6));
        // Points are marked for up to 61 days plus the opening balance; a longer period shows the
        // bare line.
        balance->setPointsVisible(count <= 62);
        chart->addSeries(balance);

        // Days as labels under their bars; a long period labels fewer days.
        auto* days = new QCategoryAxis;
        // Half a slot more at either end leaves room for the whole of the first and last bars.
        days->setRange(-0.5, count - 0.5);
        days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // For 90 days `count` is 91 and 91 / 32 rounds up to 3, so days 3, 6 and so on to 90 get a
        // label. For exactly 32 days this gives 2, but the second condition below still labels
        // them all.
        const int every = std::max(1, int(std::ceil(count / 32.0)));
        days->append(word(ChartText::Opening), 0);
        // `QCategoryAxis` refuses a label it already has, and 04/03 could come twice in a period
        // that crosses a year's end; the year then becomes part of the label. Comparing the first
        // and last day relies on the date order.
        const bool years =
            !data_.days.empty() && data_.days.front().day.year() != data_.days.back().day.year();
        for (int i = 0; i < int(data_.days.size()); ++i)
            if ((i + 1) % every == 0 || int(data_.days.size()) <= 32)
                days->append(data_.days[i].day.toString(years ? QStringLiteral("dd/MM/yy")
                                                              : QStringLiteral("dd/MM")),
                             i + 1);
        days->setLabelsAngle(-90);
        days->setLabelsFont(chartFont(6.5));
        days->setTitleText(word(chartAxis(data_.periodicity)));
        days->setTitleFont(chartFont(8, true));
        days->setGridLineVisible(false);
        auto* amounts = new QValueAxis;
        // Range and tick count come from the same `niceRange()` result; changing one alone would
        // put the ticks on uneven amounts.
        amounts->setRange(axisLow, axisHigh);
        amounts->setTickCount(axisTicks);
        amounts->setLabelFormat(QStringLiteral("%.0f"));
        amounts->setLabelsFont(chartFont(7));
        amounts->setTitleText(word(ChartText::Amount));
        amounts->setTitleFont(chartFont(8, true));
        amounts->setGridLinePen(chartPen(QColor(215, 215, 215), 0.4));
        chart->addAxis(days, Qt::AlignBottom);
        chart->addAxis(amounts, Qt::AlignLeft);
        // Axes must belong to the chart before a series can be attached to them. Attaching all
        // series to the same pair is what gives them a common scale.
        for (QAbstractSeries* series : chart->series()) {
            series->attachAxis(days);
            series->attachAxis(amounts);
        }
        // Inserted in front, so the legend reads receipts, payments, balance, then the shading and
        // the minimum where there are any.
        legend.insert(legend.begin(), {{word(ChartText::Receipts), kReceipts},
                                       {word(ChartText::Payments), kPayments},
                                       {word(ChartText::Balance), kBalance, true}});
        const QRectF whole(QPointF(0, 0), points * kSceneUnitsPerPoint);
        // The band takes 18 points, that is 72 units, but at most a quarter of the height: a
        // picture 50 points high gives it 50 of its 200 units.
        const qreal legendHeight = std::min(18 * kSceneUnitsPerPoint, whole.height() / 4);
        chart->setGeometry(whole.adjusted(0, 0, 0, -legendHeight));
        built.scene->setSceneRect(whole);
        addLegend(*built.scene, whole.adjusted(0, whole.height() - legendHeight, 0, 0), legend);
        // Layouts are normally worked out when the event loop runs. Here the plot area is read and
        // the scene rendered at once, so the layout is forced and its pending requests are
        // delivered now.
        chart->layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A period without movement: the opening balance alone, and the
        // plot says why.
        if (data_.days.empty()) {
            auto* note = built.scene->addSimpleText(layout::noMovementText(data_.language),
                                                    chartFont(12, true));
            note->setBrush(QColor(90, 90, 90));
            const QRectF plot = chart->plotArea();
            const QRectF box = note->boundingRect();
            note->setPos(plot.center().x() - box.width() / 2, plot.top() + plot.height() / 4);
        }
        return built;
    }

    BalanceChartData data_;
    // A default `QSizeF` is invalid, so the first tooltip over a real rectangle finds a difference
    // and fills both fields.
    mutable QSizeF plotSize_;
    mutable QRectF plot_;
};

} // namespace

QString chartText(report::Language language, ChartText id) {
    return kWords.text(id, language);
}

namespace {

// What one bar stands for, in the order of Periodicity: the title and the
// axis of the bars.
struct PeriodWords {
    ChartText title;
    ChartText axis;
};
// The value of `Periodicity` is used directly as the index, so a new value needs its row here, in
// the same position.
constexpr PeriodWords kPeriodWords[] = {
    {ChartText::Title, ChartText::Day},
    {ChartText::TitleWeekly, ChartText::Week},
    {ChartText::TitleMonthly, ChartText::Month},
};
static_assert(int(Periodicity::Daily) == 0 && int(Periodicity::Weekly) == 1 &&
              int(Periodicity::Monthly) == 2);

} // namespace

ChartText chartTitle(Periodicity periodicity) {
    return kPeriodWords[int(periodicity)].title;
}

ChartText chartAxis(Periodicity periodicity) {
    return kPeriodWords[int(periodicity)].axis;
}

// Nothing is drawn here; the data is moved in and stays unchanged behind the const pointer.
std::shared_ptr<const report::PagePicture> balanceChart(BalanceChartData data) {
    return std::make_shared<BalanceChart>(std::move(data));
}

} // namespace veska::cashflow
