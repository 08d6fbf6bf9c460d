#pragma once
// Driving the cash-flow report window in a test, as a user would, and reading
// back what it wrote: shared by the window's own suite and the fault table.
#include "cashflow/rfluxocaixadorvel.h"
#include "platform/data/query.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace veska::test {

// The company codes under selection key 2, in the order they were written.
inline QStringList selectionKeyTwo() {
    data::Query q;
    q.setSql("select numero from veska.clausula_in where chave = 2 order by rowid");
    q.open();
    QStringList codes;
    for (q.first(); !q.eof(); q.next())
        codes << q.field(0).asString();
    return codes;
}

// Moves the focus off `w` to the next control of the window, as Tab does.
inline void leaveControl(TF_RFluxoCaixaDorvel& form, QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    form.DBLookupComboBox2->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

} // namespace veska::test
