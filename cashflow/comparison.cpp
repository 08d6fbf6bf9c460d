#include "cashflow/comparison.h"

#include "platform/sql/decimal.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <iterator>

#include <map>
#include <set>

namespace veska::cashflow {

namespace {

// A document as a run counted it: its rows with one key (a payable split by
// its cost shares has several) summed, on the day of its first row.
struct Counted {
    SnapshotDocument document;
    sql::DecimalSum sum;
    double amount = 0;
};

// Hashed: a run has tens of thousands of documents, and an ordered map spent
// most of a comparison comparing keys.
QHash<QString, Counted> byKey(const std::vector<SnapshotDocument>& documents) {
    QHash<QString, Counted> found;
    found.reserve(qsizetype(documents.size()));
    for (const SnapshotDocument& d : documents) {
        auto at = found.find(d.key);
        if (at == found.end())
            at = found.insert(d.key, Counted{d, {}, 0});
        else if (d.dataFluxo < at->document.dataFluxo)
            at->document.dataFluxo = d.dataFluxo;
        at->sum.add(d.valor);
    }
    for (Counted& counted : found)
        counted.amount = counted.sum.value();
    return found;
}

// What a document adds to the balance of the day it counts on.
double contribution(const QString& tipo, const QString& approval, double amount) {
    if (tipo == QLatin1String("D"))
        return approval == QLatin1String("N") ? 0 : -amount;
    return amount;
}

bool sameAmount(double a, double b) {
    return std::abs(a - b) < 0.005;
}

double exact(double value) {
    sql::DecimalSum s;
    s.add(value);
    return s.value();
}

} // namespace

QString changeCode(Change change) {
    // In the order of Change.
    static constexpr const char* kCodes[] = {"NOVO",       "QUITADO",    "PARCIAL",
                                             "PRORROGADO", "REAVALIADO", "SAIU"};
    static_assert(std::size(kCodes) == int(Change::Gone) + 1, "a code for every Change");
    return QString::fromLatin1(kCodes[int(change)]);
}

Comparison compareSnapshots(const Snapshot& then, const Snapshot& now,
                            const FateOfGone& fateOfGone) {
    return compareSnapshots(then, now, ErpFacts{fateOfGone, {}});
}

Comparison compareSnapshots(const Snapshot& then, const Snapshot& now, const ErpFacts& facts) {
    const FateOfGone& fateOfGone = facts.fateOfGone;
    Comparison c;
    c.then = then;
    c.now = now;
    c.openingEffect = exact(now.openingBalance - then.openingBalance);
    c.closingThen = then.lines.empty() ? then.openingBalance : then.lines.back().saldoFinal;
    c.closingNow = now.lines.empty() ? now.openingBalance : now.lines.back().saldoFinal;

    const QHash<QString, Counted> before = byKey(then.documents);
    const QHash<QString, Counted> after = byKey(now.documents);
    // In the order of their keys, so that changes of the same effect keep one order.
    std::vector<QString> keys;
    keys.reserve(size_t(before.size() + after.size()));
    for (auto k = before.keyBegin(); k != before.keyEnd(); ++k)
        keys.push_back(*k);
    for (auto k = after.keyBegin(); k != after.keyEnd(); ++k)
        if (!before.contains(*k))
            keys.push_back(*k);
    std::sort(keys.begin(), keys.end());
    // The effect of the changes on each day they touch.
    std::map<QDate, sql::DecimalSum> dayEffect;
    for (const QString& key : keys) {
        const auto was = before.find(key);
        const auto is = after.find(key);
        DocumentChange change;
        change.key = key;
        const SnapshotDocument& any = is != after.end() ? is->document : was->document;
        change.tipo = any.tipo;
        change.documento = any.documento;
        change.entidade = any.entidade;
        double contributionThen = 0, contributionNow = 0;
        if (was != before.end()) {
            change.dayThen = was->document.dataFluxo;
            change.amountThen = was->amount;
            change.approvalThen = was->document.aprovacao;
            contributionThen = contribution(change.tipo, change.approvalThen, change.amountThen);
        }
        if (is != after.end()) {
            change.dayNow = is->document.dataFluxo;
            change.amountNow = is->amount;
            change.approvalNow = is->document.aprovacao;
            contributionNow = contribution(change.tipo, change.approvalNow, change.amountNow);
        }
        if (was == before.end()) {
            change.change = Change::New;
        } else if (is == after.end()) {
            change.change =
                !fateOfGone || fateOfGone(was->document) ? Change::Settled : Change::Gone;
        } else if (change.approvalThen != change.approvalNow) {
            change.change = Change::Gone; // counted otherwise: the approval changed
        } else if (change.dayThen != change.dayNow) {
            change.change = Change::Redated;
        } else if (!sameAmount(change.amountThen, change.amountNow)) {
            // A smaller amount is a part paid only where something was paid:
            // a payable in a foreign currency also shrinks when its rate falls.
            change.change = change.amountNow < change.amountThen &&
                                    (!facts.paidInPart || facts.paidInPart(was->document))
                                ? Change::Partial
                                : Change::Revalued;
        } else {
            continue; // unchanged
        }
        change.effect = exact(contributionNow - contributionThen);
        if (contributionThen != 0)
            dayEffect[change.dayThen].add(-contributionThen);
        if (contributionNow != 0)
            dayEffect[change.dayNow].add(contributionNow);
        c.changes.push_back(change);
    }
    std::stable_sort(c.changes.begin(), c.changes.end(),
                     [](const DocumentChange& a, const DocumentChange& b) {
                         return std::abs(a.effect) > std::abs(b.effect);
                     });

    // Per day: each run's line, or the balance it carried into the day.
    std::set<QDate> days;
    for (const FlowLine& l : then.lines)
        days.insert(l.first);
    for (const FlowLine& l : now.lines)
        days.insert(l.first);
    for (const auto& [day, _] : dayEffect)
        days.insert(day);
    const auto balanceOn = [](const Snapshot& s, const QDate& day, const FlowLine** line) {
        double balance = s.openingBalance;
        *line = nullptr;
        for (const FlowLine& l : s.lines) {
            if (l.first > day)
                break;
            balance = l.saldoFinal;
            if (l.first == day)
                *line = &l;
        }
        return balance;
    };
    for (const QDate& day : days) {
        DayComparison d;
        d.day = day;
        const FlowLine* lineThen = nullptr;
        const FlowLine* lineNow = nullptr;
        d.balanceThen = balanceOn(then, day, &lineThen);
        d.balanceNow = balanceOn(now, day, &lineNow);
        if (lineThen) {
            d.receiptsThen = lineThen->receita;
            d.paymentsThen = lineThen->despesa;
        }
        if (lineNow) {
            d.receiptsNow = lineNow->receita;
            d.paymentsNow = lineNow->despesa;
        }
        const auto effect = dayEffect.find(day);
        d.effect = effect == dayEffect.end() ? 0 : effect->second.value();
        c.days.push_back(d);
    }
    return c;
}

} // namespace veska::cashflow
