/*
 * Each database function builds a local TempQuery, sets its SQL, binds parameters by name, then
 * either opens it and reads one field or executes it. No result is kept between calls, so each
 * call asks the database again. GravaClausulaIn only adds a row: a caller that reuses a key runs
 * LimpaClausulaIn first, or the key's earlier values stay in the selection.
 */
#include "shareddb.h"

#include "platform/data/query.h"
#include "platform/error.h"

namespace veska::session {

namespace {

// A temporary query on Data_Base; freed when it goes out of scope, whatever
// happened.
struct TempQuery : data::Query {
    TempQuery() { setDatabaseName(QStringLiteral("Data_Base")); }
};

} // namespace

QString upperAsciiOnly(const QString& text) {
    QString out = text;
    // The range check leaves accented letters as they are: "São" becomes "SãO".
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

QVariant EmpresaAtual() {
    TempQuery q;
    q.setSql(QStringLiteral("select VESKA.PKG_VESKA.Get_Empresa EMPRESA from dual"));
    q.open();
    const data::Field& f = q.fieldByName(QStringLiteral("EMPRESA"));
    return QVariant(static_cast<qint32>(f.isNull() ? 0 : f.asInteger()));
}

QString NomeEmpresa(double codigo) {
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    TempQuery q;
    q.setSql(QStringLiteral(
        "select RAZAO_SOCIAL NOME from VESKA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo);
    q.open();
    const QString name = upperAsciiOnly(q.fieldByName(QStringLiteral("NOME")).asString());
    q.close();
    return name;
}

QDateTime DataHoraServidor() {
    TempQuery q;
    // The quotes keep the alias in mixed case on Oracle, and the two lookups below spell it the
    // same way.
    q.setSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q.setFieldType(QStringLiteral("Data"), data::FieldType::DateTime);
    q.open();
    const QDateTime value = q.fieldByName(QStringLiteral("Data")).asDateTime();
    q.close();
    return value;
}

void LimpaClausulaIn(int chave) {
    TempQuery q;
    q.setSql(QStringLiteral("DELETE VESKA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q.execSQL();
}

void GravaClausulaIn(int chave, const Variant& valor) {
    using K = Variant::Kind;
    QString columnLine;
    // The kind picks the one column that is filled. Kinds not listed, such as Int64, Boolean and
    // Null, end in the exception.
    switch (valor.kind()) {
    case K::Smallint:
    case K::Integer:
    case K::Single:
    case K::Double:
    case K::Currency:
    case K::Byte:
        columnLine = QStringLiteral("NUMERO ) ");
        break;
    case K::Date:
        columnLine = QStringLiteral("DATA )");
        break;
    case K::String:
    case K::UString:
        columnLine = QStringLiteral("CARACTER ) ");
        break;
    default:
        throw Error(QStringLiteral("Tipo de dado inválido!"));
    }
    TempQuery q;
    // columnLine closes the column list: an Integer 15 fills NUMERO, with :DADOS bound to "15".
    q.setSql(QStringList{QStringLiteral("INSERT INTO VESKA.CLAUSULA_IN ( CHAVE , "), columnLine,
                         QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    // The value is bound as text for all three columns, so for NUMERO and DATA the database must
    // accept the decimal mark and date format that toText() writes.
    q.paramByName(QStringLiteral("DADOS")).setAsString(valor.toText());
    q.execSQL();
}

} // namespace veska::session
