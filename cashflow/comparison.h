#pragma once
// What changed between two runs of the synthetic report, document by
// document, and how each change moved the balance of the days it touches.
//
//   Comparison c = compareSnapshots(then, now);
//   c.days       per day of the period: balance then and now, receipts and
//                payments then and now
//   c.changes    per changed document: what happened (new, settled in full
//                or in part, re-dated, re-valued, gone) and its effect
//   c.openingEffect + Σ change.effect == closing now − closing then
//
// A document is known across runs by its key. Its contribution to the
// balance is its amount for a receipt, minus its amount for an approved
// payment, nothing for a payment awaiting approval; a change's effect is
// its contribution now less its contribution then, counted on the days it
// moved from and to, so that per day
//   balance then + openingEffect + Σ effects up to the day == balance now.
//
// What a gone document was (settled in full, or cancelled and the like)
// only the ERP knows: the caller says it through `fateOfGone`; without it a
// document that is gone counts as settled.
#include "cashflow/snapshots.h"

#include <functional>

namespace veska::cashflow {

enum class Change {
    New,      // NOVO: not there then
    Settled,  // QUITADO: gone, settled in full
    Partial,  // PARCIAL: a smaller amount now, settled in part
    Redated,  // PRORROGADO: counts on another day
    Revalued, // REAVALIADO: another amount, not by a settlement
    Gone,     // SAIU: gone for another reason (cancelled, approval changed)
};

// The code the comparison's CSV writes (NOVO, QUITADO, ...).
QString changeCode(Change change);

struct DocumentChange {
    Change change = Change::New;
    QString key, tipo, documento, entidade;
    QDate dayThen, dayNow; // the day it counted on; invalid where it was not there
    double amountThen = 0, amountNow = 0;
    QString approvalThen, approvalNow;
    double effect = 0; // on the balance at the end of the period
};

struct DayComparison {
    QDate day;
    double balanceThen = 0, balanceNow = 0;
    double receiptsThen = 0, receiptsNow = 0;
    double paymentsThen = 0, paymentsNow = 0;
    double effect = 0; // of the changes that touch this day
};

struct Comparison {
    Snapshot then, now;
    double openingEffect = 0; // the opening balance now less then
    double closingThen = 0, closingNow = 0;
    std::vector<DayComparison> days;     // every day with a line then or now
    std::vector<DocumentChange> changes; // by the size of their effect, largest first
};

// Whether a document gone since then was settled in full (true) or left for
// another reason, such as a cancellation (false).
using FateOfGone = std::function<bool(const SnapshotDocument& then)>;

// Whether a document whose amount went down was paid in part (true), or only
// re-valued (false), such as a payable in a foreign currency whose rate fell.
using PaidInPart = std::function<bool(const SnapshotDocument& then)>;

// What the ERP says of the changed documents; either may be empty: a gone
// document then counts as settled, a smaller amount as paid in part.
struct ErpFacts {
    FateOfGone fateOfGone;
    PaidInPart paidInPart;
};

Comparison compareSnapshots(const Snapshot& then, const Snapshot& now,
                            const FateOfGone& fateOfGone = {});
Comparison compareSnapshots(const Snapshot& then, const Snapshot& now, const ErpFacts& facts);

} // namespace veska::cashflow
