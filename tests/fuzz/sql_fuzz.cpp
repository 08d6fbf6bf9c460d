// The Oracle-SQL tokenizer and the rewriter for SQLite and PostgreSQL: any
// text either fails with the adapter's own error or comes out rewritten; the
// tokens always give back the input exactly.
#include "platform/sql/dialect.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace veska::sql;
    const QString sql = veska::fuzz::text(data, size);
    try {
        const std::vector<Token> tokens = tokenize(sql);
        if (joinTokens(tokens) != sql)
            veska::fuzz::fail("the tokens do not give back the text", sql);
        parameterNames(sql);
    } catch (const SqlSyntaxError&) {
    }
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        try {
            translate(sql, engine);
        } catch (const SqlSyntaxError&) {
        }
    }
    return 0;
}
