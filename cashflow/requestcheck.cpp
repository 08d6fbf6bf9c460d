/*
 * Decides whether a cash-flow request may run and words the refusal when it may not. checkRequest
 * stops at the first failed test and fills in just the details that refusalText needs for that
 * problem. Company codes are checked against a map the caller passes in, normally read once by
 * companiesOfTheUser, so the check itself needs no database. Texts come in three languages, picked
 * by the language's code.
 */
#include "requestcheck.h"

#include "platform/data/query.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace veska::cashflow {

namespace {

// The days a report may ask for, as the batch mode accepts them.
const QDate kFirstDay{1900, 1, 1};
const QDate kLastDay{9999, 12, 31};

// An unset date is not valid, so it is refused as out of range rather than getting a problem of
// its own.
bool possibleDay(const QDate& d) {
    return d.isValid() && d >= kFirstDay && d <= kLastDay;
}

// company stays 0 when the refusal is not about one. The days of a reversed period are filled in
// by the caller.
RequestRefusal refusalOf(RequestProblem problem, RequestField field, int company = 0) {
    RequestRefusal refusal{};
    refusal.problem = problem;
    refusal.field = field;
    refusal.company = company;
    return refusal;
}

QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Portuguese, Spanish, English.
using Words = std::array<const char*, 3>;

// Language codes count from 1 and the array from 0, so code 1 takes words[0], the Portuguese text.
// A further language needs one more text in every Words, or the index runs past the end.
QString pick(const Words& words, i18n::Language language) {
    return QString::fromUtf8(words[static_cast<std::size_t>(i18n::languageCode(language) - 1)]);
}

Words dateName(RequestField field) {
    switch (field) {
    case RequestField::From:
        return {"A data inicial do período", "La fecha inicial del período",
                "The first day of the period"};
    case RequestField::To:
        return {"A data final do período", "La fecha final del período",
                "The last day of the period"};
    // Stands for BaseDate. checkRequest raises DateOutOfRange for no fields but From, To and
    // BaseDate, so the others do not get here.
    default:
        return {"A data base", "La fecha base", "The base date"};
    }
}

} // namespace

CompanyAccess companiesOfTheUser() {
    data::Query q;
    q.setSql(QStringLiteral("select e.codigo_empresa, "
                            "veska.permissao_empresa(e.codigo_empresa) permitida "
                            "from veska_fis.empresa e"));
    q.open();
    CompanyAccess companies;
    // Companies the user may not see are entered too, with false. That is how checkRequest tells a
    // company that is not permitted from one that does not exist.
    for (q.first(); !q.eof(); q.next())
        companies.insert(static_cast<int>(q.field(0).asInteger()), q.field(1).asInteger() == 1);
    return companies;
}

// When this is false, checkRequest never looks into the map, so the caller can skip the statement
// and pass an empty one.
bool namesCompanies(const CashFlowRequest& r) {
    return !r.companies.isEmpty() || r.localCompany != 0;
}

std::optional<RequestRefusal> checkRequest(const CashFlowRequest& r,
                                           const CompanyAccess& companies) {
    const std::pair<RequestField, QDate> dates[] = {{RequestField::From, r.from},
                                                    {RequestField::To, r.to},
                                                    {RequestField::BaseDate, r.baseDate}};
    for (const auto& [field, day] : dates)
        if (!possibleDay(day))
            return refusalOf(RequestProblem::DateOutOfRange, field);
    // Both days are known to be valid by now, so the comparison means something. Equal days pass:
    // a period may be a single day.
    if (r.from > r.to) {
        RequestRefusal refusal = refusalOf(RequestProblem::PeriodReversed, RequestField::From);
        refusal.from = r.from;
        refusal.to = r.to;
        return refusal;
    }
    // The finite test is needed for NaN, which compares false with everything and would slip past
    // the limit. Exactly 1e13 either way is accepted; an empty balance is not tested.
    if (r.openingBalance &&
        (!std::isfinite(*r.openingBalance) || std::abs(*r.openingBalance) > kLargestOpeningBalance))
        return refusalOf(RequestProblem::BalanceOutOfRange, RequestField::OpeningBalance);
    const auto companyRefusal = [&](int code, RequestField field) -> std::optional<RequestRefusal> {
        // This has to come first, because value() returns false for an absent code and a missing
        // company would be reported as not permitted.
        if (!companies.contains(code))
            return refusalOf(RequestProblem::CompanyMissing, field, code);
        if (!companies.value(code))
            return refusalOf(RequestProblem::CompanyNotPermitted, field, code);
        return std::nullopt;
    };
    // The first offending code ends the check: with 1 permitted and 99 and 98 unknown, the list 1,
    // 99, 98 is refused for 99 alone.
    for (int code : r.companies)
        if (auto refusal = companyRefusal(code, RequestField::Companies))
            return refusal;
    if (r.localCompany != 0)
        if (auto refusal = companyRefusal(r.localCompany, RequestField::LocalCompany))
            return refusal;
    return std::nullopt;
}

QString refusalText(const RequestRefusal& refusal, i18n::Language language) {
    switch (refusal.problem) {
    case RequestProblem::ImpossibleDate:
        return pick({"'%1' não é uma data válida.", "'%1' no es una fecha válida.",
                     "'%1' is not a valid date."},
                    language)
            .arg(refusal.typed);
    case RequestProblem::DateOutOfRange:
        return pick({"%1 deve estar entre 01/01/1900 e 31/12/9999.",
                     "%1 debe estar entre 01/01/1900 y 31/12/9999.",
                     "%1 must lie between 01/01/1900 and 31/12/9999."},
                    language)
            .arg(pick(dateName(refusal.field), language));
    case RequestProblem::PeriodReversed:
        return pick({"A data inicial do período (%1) é posterior à data final (%2).",
                     "La fecha inicial del período (%1) es posterior a la fecha final (%2).",
                     "The period starts on %1, after its last day, %2."},
                    language)
            .arg(dayText(refusal.from), dayText(refusal.to));
    case RequestProblem::BalanceOutOfRange: {
        // The default locale sets the separators, whatever language the sentence is in. Under
        // Brazilian settings the upper limit reads 10.000.000.000.000,00.
        const QLocale locale;
        return pick({"O saldo inicial deve estar entre %1 e %2.",
                     "El saldo inicial debe estar entre %1 y %2.",
                     "The opening balance must lie between %1 and %2."},
                    language)
            .arg(locale.toString(-kLargestOpeningBalance, 'f', 2),
                 locale.toString(kLargestOpeningBalance, 'f', 2));
    }
    case RequestProblem::CompanyMissing:
        // The problem is the same for a listed company and the local one; the field alone chooses
        // the sentence.
        return (refusal.field == RequestField::LocalCompany
                    ? pick({"A empresa local %1 não existe.", "La empresa local %1 no existe.",
                            "Local company %1 does not exist."},
                           language)
                    : pick({"A empresa %1 não existe.", "La empresa %1 no existe.",
                            "Company %1 does not exist."},
                           language))
            .arg(refusal.company);
    case RequestProblem::CompanyNotPermitted:
        return (refusal.field == RequestField::LocalCompany
                    ? pick({"A empresa local %1 não está entre as permitidas ao usuário.",
                            "La empresa local %1 no está entre las permitidas al usuario.",
                            "Local company %1 is not among those the user may see."},
                           language)
                    : pick({"A empresa %1 não está entre as permitidas ao usuário.",
                            "La empresa %1 no está entre las permitidas al usuario.",
                            "Company %1 is not among those the user may see."},
                           language))
            .arg(refusal.company);
    }
    // Each problem above returns its own text, so a new RequestProblem without a case would end
    // here with an empty message.
    return {};
}

} // namespace veska::cashflow
