#pragma once
// What the synthetic and the analytic layout share: display formats, the
// "Previsões" line of their page headers and the line of a report without
// movement.
#include "cashflow/request.h"
#include "platform/report/report.h"

namespace veska::cashflow::layout {

inline const QString kAmount = QStringLiteral("#,0.00;-#,0.00");
inline const QString kPayment = QStringLiteral("-#,0.00;-#,0.00"); // every payment with a minus
inline const QString kDate = QStringLiteral("dd/mm/yyyy");

// A new layout over rows on A4, in two passes (the page count is known on the
// first page) and keeping its pages for the preview. Margins left, top,
// right, bottom in the layout's units.
std::unique_ptr<report::Report> a4Layout(report::DataPipeline& rows, report::Units units,
                                         report::Orientation orientation, const QMarginsF& margins,
                                         const QString& spoolName);

// The check boxes of the forecasts the report includes.
struct ForecastBoxes {
    report::CheckBox* supplies;
    report::CheckBox* cattle;
};

// "Previsões: [ ] Compras Suprimentos [ ] Compras Gado", starting with the
// label at labelAt, in the layout's units.
ForecastBoxes forecastLine(report::Band& header, const QRectF& labelAt, qreal boxSize, qreal gap);

// Ticks the boxes of the forecasts the run includes.
void showForecasts(const ForecastBoxes& boxes, const StatementParameters& parameters);

// "Nenhum movimento no período" in the report's language.
QString noMovementText(report::Language language);

// The line a report without movement prints where its rows would be, in the
// language the report prints in, centred across `width` (layout units).
void noMovementLine(report::Report& report, qreal width, qreal height, qreal textHeight);

// The footer of the landscape layouts (analytic, documents), `width` inches
// wide: the rule, "Veska - Sistemas Corporativos", when it was printed and the
// page. The user who printed it goes at userAt in userStyle; the caller adds it.
struct FooterUser {
    QRectF userAt;
    report::TextStyle userStyle;
};
FooterUser landscapePageFooter(report::Band& footer, qreal width);

} // namespace veska::cashflow::layout
