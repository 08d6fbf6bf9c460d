// What a cash-flow request may not ask: the checks the window and the batch
// mode share, at their edges, and their words in the three languages.
#include "cashflow/requestcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace veska::cashflow;
using veska::i18n::Language;
using veska::i18n::languageOf;

namespace {

CashFlowRequest march() {
    CashFlowRequest r;
    r.from = QDate(2024, 3, 4);
    r.to = QDate(2024, 3, 31);
    r.baseDate = QDate(2024, 3, 4);
    return r;
}

// Company 1 and 2 may be seen, 3 exists but may not.
const CompanyAccess kCompanies{{1, true}, {2, true}, {3, false}};

TEST(RequestCheck, RefusesAtTheEdges) {
    struct Case {
        const char* name;
        std::function<void(CashFlowRequest&)> change;
        std::optional<RequestProblem> problem;
        RequestField field = RequestField::From;
        int company = 0;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"as it is", [](CashFlowRequest&) {}, std::nullopt},
        {"a period of one day", [](CashFlowRequest& r) { r.to = r.from; }, std::nullopt},
        {"the first possible day",
         [](CashFlowRequest& r) { r.from = r.baseDate = QDate(1900, 1, 1); }, std::nullopt},
        {"the last possible day", [](CashFlowRequest& r) { r.to = QDate(9999, 12, 31); },
         std::nullopt},
        {"the day before the first", [](CashFlowRequest& r) { r.from = QDate(1899, 12, 31); },
         RequestProblem::DateOutOfRange, RequestField::From},
        {"no last day", [](CashFlowRequest& r) { r.to = QDate(); }, RequestProblem::DateOutOfRange,
         RequestField::To},
        {"no base date", [](CashFlowRequest& r) { r.baseDate = QDate(); },
         RequestProblem::DateOutOfRange, RequestField::BaseDate},
        {"a reversed period", [](CashFlowRequest& r) { r.to = r.from.addDays(-1); },
         RequestProblem::PeriodReversed, RequestField::From},
        {"a balance of exactly 1e13", [](CashFlowRequest& r) { r.openingBalance = -1e13; },
         std::nullopt},
        {"a balance just beyond", [](CashFlowRequest& r) { r.openingBalance = 1.0000001e13; },
         RequestProblem::BalanceOutOfRange, RequestField::OpeningBalance},
        {"26 nines", [](CashFlowRequest& r) { r.openingBalance = 99999999999999999999999999.0; },
         RequestProblem::BalanceOutOfRange, RequestField::OpeningBalance},
        {"not a number", [nan](CashFlowRequest& r) { r.openingBalance = nan; },
         RequestProblem::BalanceOutOfRange, RequestField::OpeningBalance},
        {"infinite", [inf](CashFlowRequest& r) { r.openingBalance = -inf; },
         RequestProblem::BalanceOutOfRange, RequestField::OpeningBalance},
        {"companies the user may see",
         [](CashFlowRequest& r) {
             r.companies = {2, 1};
         },
         std::nullopt},
        {"a company that does not exist",
         [](CashFlowRequest& r) {
             r.companies = {1, 99};
         },
         RequestProblem::CompanyMissing, RequestField::Companies, 99},
        {"a company the user may not see", [](CashFlowRequest& r) { r.companies = {3}; },
         RequestProblem::CompanyNotPermitted, RequestField::Companies, 3},
        {"a local company that does not exist", [](CashFlowRequest& r) { r.localCompany = 8; },
         RequestProblem::CompanyMissing, RequestField::LocalCompany, 8},
        {"the local company the user may not see", [](CashFlowRequest& r) { r.localCompany = 3; },
         RequestProblem::CompanyNotPermitted, RequestField::LocalCompany, 3},
        {"the dates come before the companies",
         [](CashFlowRequest& r) {
             r.companies = {99};
             r.to = r.from.addDays(-1);
         },
         RequestProblem::PeriodReversed, RequestField::From},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashFlowRequest r = march();
        c.change(r);
        const std::optional<RequestRefusal> refusal = checkRequest(r, kCompanies);
        ASSERT_EQ(refusal.has_value(), c.problem.has_value());
        if (!refusal)
            continue;
        EXPECT_EQ(refusal->problem, *c.problem);
        EXPECT_EQ(refusal->field, c.field);
        EXPECT_EQ(refusal->company, c.company);
    }
}

TEST(RequestCheck, OnlyCompaniesNamedNeedTheDatabase) {
    CashFlowRequest r = march();
    EXPECT_FALSE(namesCompanies(r));
    r.localCompany = 1;
    EXPECT_TRUE(namesCompanies(r));
    r.localCompany = 0;
    r.companies = {1};
    EXPECT_TRUE(namesCompanies(r));
}

TEST(RequestCheck, SpeaksTheSessionsLanguage) {
    struct Case {
        RequestRefusal refusal;
        Language language;
        const char* text;
    };
    const Case cases[] = {
        {{.problem = RequestProblem::ImpossibleDate,
          .field = RequestField::To,
          .typed = "31/02/2024"},
         Language::Portuguese,
         "'31/02/2024' não é uma data válida."},
        {{.problem = RequestProblem::ImpossibleDate,
          .field = RequestField::To,
          .typed = "31/02/2024"},
         Language::English,
         "'31/02/2024' is not a valid date."},
        {{.problem = RequestProblem::DateOutOfRange, .field = RequestField::BaseDate},
         Language::Spanish,
         "La fecha base debe estar entre 01/01/1900 y 31/12/9999."},
        {{.problem = RequestProblem::PeriodReversed,
          .field = RequestField::From,
          .from = QDate(2024, 3, 10),
          .to = QDate(2024, 3, 5)},
         Language::English,
         "The period starts on 10/03/2024, after its last day, 05/03/2024."},
        {{.problem = RequestProblem::CompanyMissing,
          .field = RequestField::LocalCompany,
          .company = 8},
         Language::Spanish,
         "La empresa local 8 no existe."},
        {{.problem = RequestProblem::CompanyNotPermitted,
          .field = RequestField::Companies,
          .company = 3},
         languageOf(7),
         "A empresa 3 não está entre as permitidas ao usuário."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusalText(c.refusal, c.language), QString::fromUtf8(c.text));
    }
}

} // namespace
