// PostgreSQL: dates travel as dates, each placeholder is typed by the value
// bound to it, and a column's type is the type of the values the server sends.
#include "enginebinding.h"

#include "database.h"
#include "platform/sql/dateserial.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <charconv>
#include <cstring>
#include <dlfcn.h>

namespace veska::data {

namespace {

// PostgreSQL types each parameter of a prepared statement from where it
// stands, and a parameter that stands alone (":data_base p_data_base", or
// "case when :e = 0") would have no type or the wrong one. Oracle takes the
// type of the bound value; so does this: each ? becomes CAST(? AS type) by the
// value bound to it. Text and NULL stay untyped, so the server converts them to
// the type the place asks for, as Oracle converts text implicitly. A double
// travels as its shortest text, so 0.1 reaches a numeric as 0.1 exactly.
// textCast: a text or NULL value is cast to text as well, for a place that
// gives the server nothing to go by (":v is null").
QString typedPlaceholders(const QString& sql, QVariantList& values, bool textCast) {
    std::vector<sql::Token> tokens = sql::tokenize(sql);
    qsizetype n = 0;
    for (sql::Token& tok : tokens) {
        if (!tok.isPunct("?") || n >= values.size())
            continue;
        QVariant& v = values[n++];
        const char* type = nullptr;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
            type = "integer";
            break;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            type = "bigint";
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            type = "numeric";
            v = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
            break;
        case QMetaType::QDate:
            type = "date";
            break;
        case QMetaType::QDateTime:
            type = "timestamp";
            break;
        default:
            if (textCast)
                type = "text";
            break;
        }
        if (type)
            tok.text = QStringLiteral("CAST(? AS %1)").arg(QLatin1String(type));
    }
    return sql::joinTokens(tokens);
}

// Reading a result. Qt's driver turns every timestamp into a local QDateTime
// from its text, and each of those asks the C library for the zone's offset,
// which reads the zone file's status from disk; on a report of 45,000 rows
// that was a third of the time spent reading. The common types are therefore
// read here from the driver's own result, with the same outcome as the
// driver's (the driver stays the judge of any value read here that it would
// read differently: those types and shapes are left to it). The client
// library comes from Qt's driver, which has loaded it; the data layer does
// not link it.
struct PgResult; // libpq's PGresult, opaque here
using Oid = unsigned int;

struct ClientLibrary {
    int (*ntuples)(const PgResult*) = nullptr;
    int (*nfields)(const PgResult*) = nullptr;
    char* (*getvalue)(const PgResult*, int, int) = nullptr;
    int (*getlength)(const PgResult*, int, int) = nullptr;
    int (*getisnull)(const PgResult*, int, int) = nullptr;
    Oid (*ftype)(const PgResult*, int) = nullptr;

    // The library the driver loaded, or nullptr when there is none to find.
    static const ClientLibrary* loaded() {
        static const ClientLibrary* library = []() -> const ClientLibrary* {
            void* handle = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
            if (!handle)
                return nullptr;
            static ClientLibrary l;
            const auto bind = [&](auto& fn, const char* name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
                return fn != nullptr;
            };
            const bool all = bind(l.ntuples, "PQntuples") && bind(l.nfields, "PQnfields") &&
                             bind(l.getvalue, "PQgetvalue") && bind(l.getlength, "PQgetlength") &&
                             bind(l.getisnull, "PQgetisnull") && bind(l.ftype, "PQftype");
            return all ? &l : nullptr;
        }();
        return library;
    }
};

// The server's type numbers (pg_type.oid) of the types read here.
enum : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kNumeric = 1700,
};

bool readDigits(const char* text, int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// "2024-03-05" (DateStyle ISO); false for any other shape (BC, infinity).
bool readDate(const char* text, int length, QDate& out) {
    int y = 0, m = 0, d = 0;
    if (length != 10 || text[4] != '-' || text[7] != '-' || !readDigits(text, 4, y) ||
        !readDigits(text + 5, 2, m) || !readDigits(text + 8, 2, d))
        return false;
    out = QDate(y, m, d);
    return out.isValid();
}

// "2024-03-05 13:45:10", whole seconds; false for any other shape.
bool readTimestamp(const char* text, int length, QDateTime& out) {
    QDate date;
    int h = 0, mi = 0, s = 0;
    if (length != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
        !readDate(text, 10, date) || !readDigits(text + 11, 2, h) ||
        !readDigits(text + 14, 2, mi) || !readDigits(text + 17, 2, s))
        return false;
    const QTime time(h, mi, s);
    if (!time.isValid())
        return false;
    out = sql::localDateTime(date, time);
    return out.isValid();
}

// A number in the server's text, the whole text read; false for NaN and the
// infinities (a double) or a text that is not an integer.
template <typename Number> bool readNumber(const char* text, int length, Number& out) {
    const auto [end, error] = std::from_chars(text, text + length, out);
    return error == std::errc() && end == text + length;
}

// The value `read` finds in the text, as a T in out; false leaves out as it was.
template <typename T, typename Read>
bool readAs(Read read, const char* text, int length, QVariant& out) {
    T value{};
    if (!read(text, length, value))
        return false;
    out = value;
    return true;
}

// One value of the current row as the driver would give it; false leaves the
// value to the driver.
bool readValue(const ClientLibrary& pq, const PgResult* result, int row, int column, Oid type,
               QVariant& out) {
    if (pq.getisnull(result, row, column))
        return false;
    const char* text = pq.getvalue(result, row, column);
    const int length = pq.getlength(result, row, column);
    switch (type) {
    case kText:
    case kVarchar:
    case kBpchar:
        out = QString::fromUtf8(text, length);
        return true;
    case kTimestamp:
        return readAs<QDateTime>(readTimestamp, text, length, out);
    case kDate:
        return readAs<QDate>(readDate, text, length, out);
    case kNumeric:
    case kFloat4:
    case kFloat8:
        return readAs<double>(readNumber<double>, text, length, out);
    case kInt8:
    case kInt4:
    case kInt2: {
        qlonglong n = 0;
        if (!readNumber(text, length, n))
            return false;
        out = type == kInt8 ? QVariant(n) : QVariant(static_cast<int>(n));
        return true;
    }
    case kBool:
        out = QVariant(text[0] == 't');
        return true;
    default:
        return false;
    }
}

// The driver's result of the current row: the whole result, or the row alone
// when the driver fetches a forward-only result one row at a time.
const PgResult* currentResult(const QSqlQuery& query) {
    const QVariant h = query.result()->handle();
    // The driver names the type after libpq's struct (pg_result*).
    if (!h.isValid() ||
        (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return nullptr;
    return *static_cast<const PgResult* const*>(h.constData());
}

class PostgresBinding final : public EngineBinding {
public:
    void prepare(QSqlQuery& query, const QString& sql, const QVariantList& values) const override {
        QVariantList typed = values;
        const QString text = typedPlaceholders(sql, typed, false);
        if (!query.prepare(text)) {
            // A text or NULL in a place with no type of its own: try again
            // with those typed as text.
            if (!query.lastError().databaseText().contains(
                    QLatin1String("could not determine data type of parameter")))
                throw engineError(query.lastError(), query.driver());
            typed = values;
            prepareAndBind(query, typedPlaceholders(sql, typed, true), typed);
            return;
        }
        for (const QVariant& v : typed)
            query.addBindValue(v);
    }

    FieldType declaredType(const QSqlQuery& query, int column) const override {
        return fieldTypeOf(query.record().field(column).metaType().id());
    }

    bool readRows(QSqlQuery& query, int columns, std::size_t most,
                  std::vector<QVariantList>& rows) const override {
        const ClientLibrary* pq = ClientLibrary::loaded();
        if (!pq || query.numericalPrecisionPolicy() != QSql::LowPrecisionDouble)
            return EngineBinding::readRows(query, columns, most, rows);
        const std::size_t start = rows.size();
        std::vector<Oid> types;
        bool more = true;
        while (rows.size() - start < most && (more = query.next())) {
            const PgResult* result = currentResult(query);
            const int count = result ? pq->ntuples(result) : 0;
            const int row = count == 1 ? 0 : query.at();
            const bool readable = result && row < count && pq->nfields(result) == columns;
            if (readable && types.empty())
                for (int c = 0; c < columns; ++c)
                    types.push_back(pq->ftype(result, c));
            QVariantList values;
            values.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                QVariant v;
                if (!readable || !readValue(*pq, result, row, c, types[c], v))
                    v = query.value(c);
                // A report's rows repeat their section, the parameters and
                // the names of the row above: the same text shares its copy.
                if (!rows.empty() && v.typeId() == QMetaType::QString && !v.isNull()) {
                    const QVariant& above = rows.back()[c];
                    if (above.typeId() == QMetaType::QString && !above.isNull() &&
                        *static_cast<const QString*>(above.constData()) ==
                            *static_cast<const QString*>(v.constData()))
                        v = above;
                }
                values << std::move(v);
            }
            rows.push_back(std::move(values));
        }
        if (query.lastError().isValid())
            throw engineError(query.lastError(), query.driver());
        return more;
    }
};

} // namespace

const EngineBinding& postgresBinding() {
    static const PostgresBinding binding;
    return binding;
}

} // namespace veska::data
