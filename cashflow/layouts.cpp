/*
 * Turns a day, or a range of days, and the balance before it into a text link and back, and builds
 * the parts the report layouts have in common. A link is plain text split by colons, and its
 * reader hands out values only when the whole text makes sense. The layout helpers add items to a
 * band or report the caller owns. Some of that work waits for the run: the boxes forecastLine
 * returns are ticked later by showForecasts, and the line for an empty report picks its language
 * as it prints.
 */
#include "layouts.h"

#include "cashflow/layoutparts.h"
#include "platform/sql/decimal.h"

using namespace veska::report;

namespace veska::cashflow {

QString dayLink(const QDate& day, double balanceBefore) {
    return QStringLiteral("dia:%1:%2")
        .arg(day.toString(Qt::ISODate), sql::decimalDigits(balanceBefore));
}

// The outputs are written only after every check has passed, so on false the caller's day and
// balance keep their old values.
bool readDayLink(const QString& link, QDate* day, double* balanceBefore) {
    const QStringList parts = link.split(u':');
    if (parts.size() != 3 || parts[0] != QLatin1String("dia"))
        return false;
    const QDate date = QDate::fromString(parts[1], Qt::ISODate);
    bool ok = false;
    const double balance = parts[2].toDouble(&ok);
    if (!date.isValid() || !ok)
        return false;
    *day = date;
    *balanceBefore = balance;
    return true;
}

QString daysLink(const QDate& first, const QDate& last, double balanceBefore) {
    return QStringLiteral("dias:%1:%2:%3")
        .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate),
             sql::decimalDigits(balanceBefore));
}

// Takes four parts and the word "dias" in full, so a single day's "dia" link is refused here, just
// as readDayLink refuses this one. A range of one day passes; one that ends before it starts does
// not.
bool readDaysLink(const QString& link, QDate* first, QDate* last, double* balanceBefore) {
    const QStringList parts = link.split(u':');
    if (parts.size() != 4 || parts[0] != QLatin1String("dias"))
        return false;
    const QDate from = QDate::fromString(parts[1], Qt::ISODate);
    const QDate to = QDate::fromString(parts[2], Qt::ISODate);
    bool ok = false;
    const double balance = parts[3].toDouble(&ok);
    if (!from.isValid() || !to.isValid() || from > to || !ok)
        return false;
    *first = from;
    *last = to;
    *balanceBefore = balance;
    return true;
}

namespace layout {

std::unique_ptr<Report> a4Layout(DataPipeline& rows, Units units, Orientation orientation,
                                 const QMarginsF& margins, const QString& spoolName) {
    auto report = std::make_unique<Report>();
    report->setUnits(units);
    report->setPaperSize(PaperSize::A4);
    report->setOrientation(orientation);
    report->setMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
    report->setSpoolName(spoolName);
    report->setTwoPasses(true);
    report->setCachePages(true);
    // The report gets the address of the rows, not a copy, so the caller keeps them alive for as
    // long as the report is used.
    report->setPipeline(&rows);
    return report;
}

ForecastBoxes forecastLine(Band& header, const QRectF& labelAt, qreal boxSize, qreal gap) {
    const TextStyle italic8 = TextStyle::arial(8).italic();
    header.addLabel(QStringLiteral("ppLbPrevisoes"), QStringLiteral("Previsões:"), labelAt,
                    italic8);
    // Centres the boxes on the label's height: a label 4 high with a box of 3 puts the box 0.5
    // below the label's top.
    const qreal top = labelAt.top() + (labelAt.height() - boxSize) / 2;
    qreal x = labelAt.right();
    CheckBox* supplies =
        header.addCheckBox(QStringLiteral("ppCheckSuprimentos"), {x, top, boxSize, boxSize});
    // From here x walks right in steps of the box size and the gap. With both at 3, the first text
    // starts 4 after the first box's left edge and is 24 wide, and the second box comes 31 after
    // the first.
    x += boxSize + gap / 3;
    header.addLabel(QStringLiteral("ppLbSuprimentos"), QStringLiteral("Compras Suprimentos"),
                    {x, labelAt.top(), gap * 8, labelAt.height()}, italic8);
    x += gap * 8 + gap;
    CheckBox* cattle =
        header.addCheckBox(QStringLiteral("ppCheckGado"), {x, top, boxSize, boxSize});
    x += boxSize + gap / 3;
    header.addLabel(QStringLiteral("ppLbGado"), QStringLiteral("Compras Gado"),
                    {x, labelAt.top(), gap * 6, labelAt.height()}, italic8);
    return {supplies, cattle};
}

// Sets both boxes each time, so a tick from an earlier run is cleared; anything but exactly "S"
// leaves a box empty.
void showForecasts(const ForecastBoxes& boxes, const StatementParameters& parameters) {
    boxes.supplies->setChecked(parameters.previsaoCompras == QLatin1String("S"));
    boxes.cattle->setChecked(parameters.previsaoGado == QLatin1String("S"));
}

QString noMovementText(Language language) {
    switch (language) {
    case Language::Spanish:
        return QStringLiteral("Sin movimientos en el período");
    case Language::English:
        return QStringLiteral("No movements in the period");
    case Language::Portuguese:
        break;
    }
    return QStringLiteral("Nenhum movimento no período");
}

void noMovementLine(Report& report, qreal width, qreal height, qreal textHeight) {
    Band& band = report.noData();
    band.setHeight(height);
    Label* line =
        band.addLabel(QStringLiteral("ppSemMovimento"), noMovementText(Language::Portuguese),
                      {0, (height - textHeight) / 2, width, textHeight},
                      TextStyle::arial(10).bold().italic().aligned(Qt::AlignHCenter));
    // The language is asked for at print time, so the Portuguese caption above is only a starting
    // value. The callback holds a reference to the report and a pointer to the label, so it must
    // not outlive them.
    band.beforePrint = [&report, line] { line->setCaption(noMovementText(report.language())); };
}

// Only the rule follows the width. The texts stand at fixed inches, the page number ending at
// 11.19, and the returned place for the user, 2.6 to 4.1, lies between the first label's end at
// 2.5 and the print date's label at 7.2.
FooterUser landscapePageFooter(Band& footer, qreal width) {
    const TextStyle text9 = TextStyle::arial(9);
    const TextStyle text10 = TextStyle::arial(10);
    footer.setHeight(0.25);
    footer.addRule("ppRegraRodape", {0, 0, width, 0.02});
    footer.addLabel("ppLbVeska", "Veska - Sistemas Corporativos", {0, 0.05, 2.5, 0.17}, text9);
    footer.addLabel("ppLbEmissao", "Emissão:", {7.2, 0.05, 0.7, 0.17}, text10);
    footer
        .addSystemVariable("ppEmissao", SystemVariableKind::PrintDateTime, {7.9, 0.05, 1.8, 0.17})
        ->setStyle(text10);
    footer.addLabel("ppLbPagina", "Pag.:", {10.3, 0.05, 0.45, 0.17}, text10);
    footer.addSystemVariable("ppPagina", SystemVariableKind::PageNumber, {10.75, 0.05, 0.44, 0.17})
        ->setStyle(text10.aligned(Qt::AlignRight));
    return {{2.6, 0.05, 1.5, 0.17}, text9};
}

} // namespace layout

} // namespace veska::cashflow
