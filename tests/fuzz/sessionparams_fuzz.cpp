// The session parameter text that DBSync builds from the host's rows: any
// NAME=VALUE text fills the parameter list, every name can be looked up, and
// the language reads as a number or falls back.
//
// Input: parameter text NUL a name to look up.
#include "platform/data/database.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList in = veska::fuzz::pieces(data, size, 2);
    veska::data::Session session(QStringLiteral("fuzz"));
    veska::data::Database db(nullptr, session);
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setParamsText(in[0]);
    for (const QString& line : db.params()) {
        const QString name = line.section(u'=', 0, 0);
        if (!name.isEmpty() && db.paramValue(name).isNull())
            veska::fuzz::fail("a listed parameter is not found", in[0] + u'\n' + name);
    }
    db.paramValue(in[1]);
    bool ok = false;
    db.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    return 0;
}
