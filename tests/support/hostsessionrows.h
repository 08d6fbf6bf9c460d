#pragma once
// The host's session rows (veska.veska_session), which DBSync reads and
// deletes: written and counted through the host's database component
// "VESKA_HOST".
#include "platform/data/query.h"

#include <QString>

namespace veska::test {

inline void addHostSessionRow(const QString& name, const QString& value, int order) {
    data::Query q;
    q.setDatabaseName("VESKA_HOST");
    q.setSql("insert into veska.veska_session(name, c_value, n_value) values (:n, :v, :o)");
    q.paramByName("n").setAsString(name);
    q.paramByName("v").setAsString(value);
    q.paramByName("o").setAsInteger(order);
    q.execSQL();
}

inline int hostSessionRows() {
    data::Query q;
    q.setDatabaseName("VESKA_HOST");
    q.setSql("select count(*) from veska.veska_session");
    q.open();
    return static_cast<int>(q.field(0).asInteger());
}

} // namespace veska::test
