#pragma once
// What a cash-flow request may not ask, checked before the report runs, so
// that the window and the batch mode refuse the same things:
//
//   - every date between 01/01/1900 and 31/12/9999;
//   - the period's first day not after its last;
//   - an opening balance that is a finite number within ±1e13;
//   - every company code, and the local company unless it is 0 (all), a
//     company that exists and that the session's user may see.
//
//   const CompanyAccess companies = companiesOfTheUser();   // one statement
//   if (const auto refusal = checkRequest(request, companies))
//       throw veska::Error(refusalText(*refusal, 1));
//       // "A empresa 99 não existe."
//
// checkRequest runs no statement itself: a caller that knows the companies
// already (the batch mode reads them once) hands them in.
#include "cashflow/request.h"

#include <QHash>
#include <QString>

#include <optional>

namespace veska::cashflow {

// The largest opening balance either way: ten trillion. The report's
// amounts are doubles on their way from the engine to the page, and a double
// holds every cent exactly only below about 7e13 (2^46 hundredths); this
// leaves the running balance room to grow and every cent printed exact.
inline constexpr double kLargestOpeningBalance = 1e13;

// The request's part that a refusal is about.
enum class RequestField { From, To, BaseDate, OpeningBalance, Companies, LocalCompany };

enum class RequestProblem {
    ImpossibleDate,     // a date typed that no calendar has (31/02/2024); `typed` says it
    DateOutOfRange,     // before 01/01/1900 or after 31/12/9999, or no date at all
    PeriodReversed,     // from > to; `from` and `to` say them
    BalanceOutOfRange,  // not finite, or beyond ±1e13
    CompanyMissing,     // `company` is no company of the ERP
    CompanyNotPermitted // the user may not see `company`
};

struct RequestRefusal {
    RequestProblem problem;
    RequestField field;
    int company = 0;
    QString typed;
    QDate from, to;
};

// The companies of the ERP as the session's user sees them: code → whether
// the user may see it (veska.permissao_empresa), from veska_fis.empresa on
// Data_Base.
using CompanyAccess = QHash<int, bool>;
CompanyAccess companiesOfTheUser();

// Whether any company of the request needs companiesOfTheUser() to be checked.
bool namesCompanies(const CashFlowRequest& request);

// The first thing the request may not ask, in the order of the list above,
// or nothing.
std::optional<RequestRefusal> checkRequest(const CashFlowRequest& request,
                                           const CompanyAccess& companies);

// The refusal in the user's words. Dates print as dd/mm/yyyy, amounts with
// the workstation's separators.
QString refusalText(const RequestRefusal& refusal, i18n::Language language);

} // namespace veska::cashflow
